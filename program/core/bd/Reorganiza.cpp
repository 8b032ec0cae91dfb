/*
 * Compacts the provider database in place and reopens the databases, showing progress in an
 * optional reorganisation window. ReorganizaBD closes the database, has CompactaNoLugar copy it
 * compacted and put it back, and reopens through AbreBD. A failure shows a message chosen by error
 * number and then tries to reopen, ending the program when AbreBD returns false and calling
 * DescarregaPrincipal when reopening raises.
 */
#include "program/core/bd/Reorganiza.h"

#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ArquivosBanco.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zub {
namespace {

const QString kReparando = QStringLiteral("Reparando banco de dados...");
const QString kCR = QStringLiteral("\r");

void Mostra(JanelaReorganizacao* frm, int valor, const QString& texto) {
    if (!frm)
        return;
    frm->progresso(valor);
    frm->situacao(texto);
    // Events are processed so the window repaints during the long copy.
    QCoreApplication::processEvents();
}

bool EhJanelaPropria(JanelaReorganizacao* frm) {
    // Only the reorganisation window itself, named FRMREORGANIZARBD in any letter case, gets
    // habilitaOK.
    return frm && frm->nome().toUpper() == QLatin1String("FRMREORGANIZARBD");
}

QString MensagemFalha(const Erro& e) {
    // Disk full, denied permission and a database in use get their own texts; any other error
    // shows its number.
    switch (e.numero()) {
    case erros::DiscoCheio:
        return QStringLiteral("Não foi possível reorganizar. ") + kCR + kCR +
               QStringLiteral("Causa: não há espaço em disco o suficiente. O sistema necessita de espaço "
                              "livre equivalente a "
                              "duas vezes o tamanho do Banco de Dados para realizar a reorganização.");
    case erros::PermissaoNegada:
        return kCR + kCR + kCR +
               QStringLiteral("Não foi possível copiar o banco de dados. Verifique se o sistema está sendo "
                              "usado por outro "
                              "usuário.");
    case erros::BancoEmUso:
        return kCR + kCR + kCR +
               QStringLiteral(
                   "Impossível efetuar esta operação pois o sistema está sendo usado por outro usuário.");
    default:
        return kCR + kCR + QStringLiteral("Não foi possível reaorganizar o Banco de Dados.") + kCR +
               QStringLiteral("(Erro ") + QString::number(e.numero()) + QStringLiteral(").");
    }
}

// Compaction proper: the database closed, alone (no other program has it open), copied
// compacted into the work file, checked, and put in its place.
void Compacta(JanelaReorganizacao* frm) {
    // The path is taken before closing; the database is closed before the checks, so even a
    // missing file leaves it closed for the reopen that follows.
    const QString destino = caminhoBDPrestador;
    bdPrestador.fecha();
    if (destino.isEmpty() || !QFileInfo(destino).isFile())
        LancaErro(erros::BancoNaoEncontrado, destino);
    Ampulheta(true);
    Mostra(frm, 0, kReparando);
    // Progress moves to 50 when the callback fires during compaction.
    CompactaNoLugar(destino, [frm] { Mostra(frm, 50, kReparando); });
    Mostra(frm, 100,
           QStringLiteral("A reorganização do banco de dados ") + destino +
               QStringLiteral(" foi concluída."));
    Ampulheta(false);
}

} // namespace

bool ReorganizaBD(JanelaReorganizacao* frm) {
    // No provider database (a new installation before its first provider): nothing to
    // compact, and the databases stay as they are; reopening them could only fail and end
    // the program.
    if (caminhoBDPrestador.isEmpty()) {
        MsgBox(SemPrestadorParaReorganizar, Botoes::OK, Icone::Exclamacao);
        Mostra(frm, 100, QStringLiteral("Reorganização do banco de dados foi cancelada."));
        if (EhJanelaPropria(frm))
            frm->habilitaOK();
        return false;
    }
    try {
        Compacta(frm);
    } catch (const std::exception& ex) {
        const Erro e = ComoErro(ex);
        MsgBox(MensagemFalha(e), Botoes::OK, Icone::Exclamacao);
        Mostra(frm, 100, QStringLiteral("Reorganização do banco de dados foi cancelada."));
        if (EhJanelaPropria(frm))
            frm->habilitaOK();
        Ampulheta(false);
        // Compacta closed the database, so it is reopened even after a failure; if AbreBD returns
        // false the program ends.
        try {
            if (!AbreBD()) {
                EncerraPrograma();
                return false;
            }
            if (EhJanelaPropria(frm))
                frm->habilitaOK();
            Ampulheta(false);
        } catch (const std::exception& ex2) {
            const Erro e2 = ComoErro(ex2);
            MsgBox(QStringLiteral("Não foi possível abrir o Banco de Dados (Erro ") +
                       QString::number(e2.numero()) +
                       QStringLiteral("). O sistema terá que ser reinicializado."),
                   Botoes::OK, Icone::Exclamacao);
            DescarregaPrincipal();
        }
        return false;
    }
    // After success the databases reopen the same way, and false ends the program.
    if (!AbreBD()) {
        EncerraPrograma();
        return false;
    }
    return true;
}

} // namespace zub
