/*
 * Adapts the audit and appeal lists to the generic send press. EstradaDocumentacao gives
 * TransmiteEnvio the list's checks, the transmission names, the data file and the marking of sent
 * rows. TransmiteDocumentacao maps the press's outcome to the window's outcome. The road keeps a
 * reference to the window's rows, which must outlive the transmission and are changed in place
 * when a send settles. The day is taken once, when the road is built, so every name of one send
 * uses the same date.
 */
#include "program/audit/TransmissaoDocumentacao.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"
#include "program/audit/ArquivoDados.h"
#include "program/audit/VerificacoesPDF.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/ContadorNubrixel.h"
#include "program/transmission/EnvioNubrixel.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/PonteNubrixel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zub {

namespace {

// Position of the matrícula among the shown columns: 9 in the audit (after nro_ga) and 8 in the
// appeal (after ref_nota).
int ColunaMatricula(TipoLista t) {
    return t == TipoLista::Auditoria ? 9 : 8;
}

RecusaEstrada Erro_(const QString& texto) {
    return {{texto, Icone::Critico}};
}

// The list's checks: each row's file (every one, even after a failure), then the list as a whole.
std::optional<RecusaEstrada> ConfereLista(TipoLista t, const LinhasLista& linhas) {
    const bool auditoria = t == TipoLista::Auditoria;
    bool ok = true;
    for (const LinhaLista& l : linhas) {
        if (!l.aEnviar())
            continue;
        // An unsafe PDF or matrícula name refuses at once, without checking later rows; a failing
        // PDF check only clears `ok`, so the loop goes on.
        for (const QString& nome : {l.pdf(), l.colunas.at(ColunaMatricula(t))})
            if (NomeInseguro(nome))
                return Erro_(QStringLiteral("A transmissão não foi efetuada: o nome '") + nome +
                             QStringLiteral("' contém barras, '..' ou caracteres nulos."));
        // The audit's check also receives column 5, the note type.
        if (!(auditoria ? verificaPDFAuditoria(l.pdf(), l.colunas.at(5)) : verificaPDF(l.pdf())))
            ok = false;
    }
    if (!ok)
        return Erro_(QStringLiteral("A transmissão não foi efetuada por problema nos arquivos."));
    // The appeal checks for one PDF on two matrículas before it looks for duplicates.
    if (!auditoria) {
        if (const QString m = verificaPDFMatricula(linhas); !m.isEmpty())
            return Erro_(QStringLiteral("A transmissão não foi efetuada porque um mesmo PDF (") + m +
                         QStringLiteral(") foi associado a duas matrículas diferentes."));
    }
    const QString d = verificaPDFDuplicado(linhas);
    if (d.isEmpty())
        return std::nullopt;
    if (auditoria)
        return Erro_(QStringLiteral("A transmissão não foi efetuada porque um mesmo PDF (") + d +
                     QStringLiteral(") foi associado a duas notas diferentes."));
    // A duplicate in the appeal is not refused outright: the user is asked Sim/Não, and
    // FimPressao::Recusada is the outcome of refusing.
    return RecusaEstrada{
        {QStringLiteral("Um mesmo PDF (") + d +
             QStringLiteral(") foi associado a duas referências diferentes de uma mesma matrícula. Isto "
                            "pode estar correto ou pode indicar algum engano. Deseja transmitir mesmo "
                            "assim?"),
         Icone::Informacao, Botoes::SimNao},
        FimPressao::Recusada,
        true};
}

// The audit or appeal list's road: its checks, its names, its data file, its rows marked sent.
class EstradaDocumentacao : public EstradaEnvio {
public:
    EstradaDocumentacao(TipoLista t, LinhasLista& linhas)
        : m_tipo(t), m_linhas(linhas), m_hoje(relogio().hoje()) {}
    ListaEnvio lista() const override { return ListaDoEnvio(m_tipo); }
    QString rotina() const override {
        return auditoria() ? QStringLiteral("transmiteAuditoria")
                           : QStringLiteral("transmiteRecursoEletronico");
    }
    QString rotinaPreparo() const override {
        return auditoria() ? QStringLiteral("geraArquivoDados_Auditoria")
                           : QStringLiteral("geraArquivoDados_RecursoEletronico");
    }
    std::optional<RecusaEstrada> confereAntes() override { return ConfereLista(m_tipo, m_linhas); }
    // A list with no row to send never becomes a send (a recorded one still goes on).
    std::optional<RecusaEstrada> confereNovo() override {
        for (const LinhaLista& l : m_linhas)
            if (l.aEnviar())
                return std::nullopt;
        return RecusaEstrada{{MensagemNadaATransmitir(), Icone::Informacao}};
    }
    bool relePastas() const override { return true; }
    bool prendeNaFalha() const override { return true; }
    // For example, "SMHT" + base + ".091" is the audit's data file and "SMHP" + base + "T" its
    // zip. The keys of the rows to send are collected in list order.
    EnvioPendente nomes(const QString& contador) override {
        const QString base = BaseTransmissao(contador, m_hoje);
        EnvioPendente e{contador,
                        PrefixoDados(m_tipo) + base + ExtensaoDados(m_tipo),
                        QStringLiteral("SMHP") + base + (auditoria() ? QStringLiteral("T") : QString()),
                        QString(),
                        {}};
        for (const LinhaLista& l : m_linhas)
            if (l.aEnviar())
                e.chaves << l.chave;
        return e;
    }
    Preparo prepara(const EnvioPendente& e, const QByteArray&) override {
        // The data file's base name is the recorded name without its extension.
        Preparo p{PreparaPastasEnvio(), e.dados.left(e.dados.size() - ExtensaoDados(m_tipo).size()), {}};
        // The number of keys is given as the count of rows to send, so GeraArquivoDados sees the
        // same rows that nomes collected.
        GeraArquivoDados(m_tipo, m_linhas, p.pastas, p.dados, int(e.chaves.size()), &p.pdfs);
        return p;
    }
    // The rows of a whole send marked in the table of the list that made it, and on the screen when
    // that list is this window's.
    void assenta(const EnvioPendente& e, const QByteArray&) override {
        // The type comes from the recorded send, not from this window, because a resumed send may
        // belong to the other list.
        const TipoLista t = e.lista == ListaEnvio::Recurso ? TipoLista::Reanalise : TipoLista::Auditoria;
        Transacao tr(wsPadrao);
        for (const QString& chave : e.chaves)
            bdPrestador.executa(
                "UPDATE " + TabelaLista(t) + " SET enviado = 'X' WHERE " + ChaveLista(t) + " = ?", {chave});
        tr.confirma();
        // Screen rows change only when the send was this window's list; the table was marked above
        // in either case.
        if (e.lista != lista())
            return;
        for (LinhaLista& l : m_linhas)
            if (e.chaves.contains(l.chave))
                l.colunas[1] = QStringLiteral("X");
    }
    // The audit's pair is told in one box; the appeal's files one box each, as they always were.
    QStringList sucesso(const EnvioPendente& e, bool soZip, bool retomada) const override {
        // A resumed send joins the base messages into one box under a heading.
        if (retomada)
            return {QStringLiteral("A transmissão interrompida da documentação continuou.\n\n") +
                    EstradaEnvio::sucesso(e, soZip, retomada).join(QString())};
        if (auditoria() || e.zip.isEmpty())
            return EstradaEnvio::sucesso(e, soZip, retomada);
        // An appeal send with a zip shows one box for the data file and one for the zip.
        return {MensagemTransmitidos(e.dados, {}), MensagemTransmitidos(e.zip, {})};
    }

private:
    bool auditoria() const { return m_tipo == TipoLista::Auditoria; }
    TipoLista m_tipo;
    LinhasLista& m_linhas;
    QDate m_hoje;
};

} // namespace

ListaEnvio ListaDoEnvio(TipoLista t) {
    return t == TipoLista::Auditoria ? ListaEnvio::Auditoria : ListaEnvio::Recurso;
}

QString MensagemNadaATransmitir() {
    return QStringLiteral("Não existem arquivos para transmitir. São transmitidos os arquivos informados na "
                          "coluna 'Arquivo PDF', e que ainda não foram enviados.");
}

QString PrefixoDados(TipoLista t) {
    return t == TipoLista::Auditoria ? QStringLiteral("SMHT") : QStringLiteral("SMHR");
}
QString ExtensaoDados(TipoLista t) {
    return t == TipoLista::Auditoria ? QStringLiteral(".091") : QStringLiteral(".090");
}

FimTransmissao TransmiteDocumentacao(TipoLista t, LinhasLista& linhas,
                                     const std::function<void(bool)>& ocupado) {
    EstradaDocumentacao estrada(t, linhas);
    // Read before the press runs, so it tells whether a recorded send existed when the button was
    // pressed.
    const bool retomada = RegistroEnvioPendente(RegistroEnvio::Documentacao).has_value();
    switch (TransmiteEnvio(estrada, ocupado)) {
    case FimPressao::Recusada:
        return FimTransmissao::Recusada;
    case FimPressao::Abandonada:
        return FimTransmissao::Abandonada;
    case FimPressao::DadosNaoEnviados:
        // The data file never left: the number was given back, the next press sends anew.
    case FimPressao::DadosNaoConfirmados:
        // The data file's end is unknown: the send stays recorded, the next "Transmitir arquivos"
        // resumes it (or asks the history).
        return retomada ? FimTransmissao::Travada : FimTransmissao::PrimeiroEnvioFalhou;
    case FimPressao::Travada:
    case FimPressao::PDFsNaoEnviados:
        return FimTransmissao::Travada;
    case FimPressao::OutraLista:
        return FimTransmissao::OutraLista;
    case FimPressao::Enviada:
        break;
    }
    return FimTransmissao::Enviada;
}

} // namespace zub
