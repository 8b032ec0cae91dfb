/*
 * Fills in the hooks of the shared generation window for bills, hospital or ambulatory by iTipo,
 * keeping the run's state in the DiscoConta member `disco`. The window lists the chosen period's
 * bills by number, copies each listed item's data and check state into disco.itens, checks the
 * target path, asks the outcome as a Sim/Não question and accepts itself once the result is
 * handled. After a run, disco reports the texts of the sent items through its marcaEnviadas hook,
 * which gives the matching items of the bill folder the "Enviado" category.
 */
#include "program/billfiles/forms/frmGeraDiscoConta.h"

#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "plataforma/Dialogos.h"
#include "program/core/TrataErro.h"
#include "program/folders/Pastas.h"
#include "program/shell/forms/frmMDI.h"

#include <QTreeWidget>

namespace zub {

namespace {
// Only 0 reads as hospital; any other iTipo is ambulatory.
QString NomeDoTipo(int iTipo) {
    return iTipo == 0 ? QStringLiteral("Hospitalar") : QStringLiteral("Ambulatorial");
}
} // namespace

// With an empty caption the title is built from the kind, so iTipo 0 gives "Geração de arquivo de
// Conta Hospitalar".
frmGeraDiscoConta::frmGeraDiscoConta(frmMDI* mdi, int iTipo, const QString& legenda, QWidget* pai)
    : JanelaGeracao(mdi,
                    DesenhoGeracao{QStringLiteral("frmGeraDiscoConta"),
                                   legenda.isEmpty() ? QStringLiteral("Geração de arquivo de Conta ") +
                                                           NomeDoTipo(iTipo == 0 ? 0 : 1)
                                                     : legenda,
                                   QStringLiteral("lvwGeraDiscoCons"), 460},
                    pai),
      disco(iTipo) {
    // The hook is installed before inicia() starts the frame, so it is in place for every run of
    // this window.
    disco.marcaEnviadas = [this](const QSet<QString>& textos) { MarcaEnviadas(textos); };
    inicia();
}

// The dialog lives on the stack, so exec() blocks until it closes and the window is destroyed on
// return.
void frmGeraDiscoConta::Mostra(frmMDI* mdi, QWidget* pai, int iTipo, const QString& legenda) {
    frmGeraDiscoConta f(mdi, iTipo, legenda, pai);
    f.exec();
}

QString frmGeraDiscoConta::tituloGeracao() const {
    return QStringLiteral("Geração de Arquivo de ") + NomeDoTipo(disco.iTipo);
}

QString frmGeraDiscoConta::pasta() const {
    return disco.tipo().tabelaConta; // "ContaHospitalar" / "ContaAmbulatorial"
}

// Fixed positions: "202610 - 00012" gives ano "2026" (first four characters) and mes "10" (next
// two).
void frmGeraDiscoConta::periodoDaPasta(const clsItem& item, QString& ano, QString& mes) const {
    // The item's text: "202610 - 00012".
    const QString texto = item.ColText(1);
    ano = texto.left(4);
    mes = texto.mid(4, 2);
}

QStringList frmGeraDiscoConta::anosComItens() {
    return AnosComContas(disco.iTipo);
}

// The item text is the bill number padded to five digits (12 becomes "00012"); the raw number
// travels as the item's data.
QList<ItemGeracao> frmGeraDiscoConta::itensDoPeriodo(int ano, int mes) {
    QList<ItemGeracao> r;
    for (const ItemConta& c : ContasDoMes(disco.iTipo, ano, mes))
        r << ItemGeracao{QString::number(c.numero).rightJustified(5, QLatin1Char('0')), c.numero,
                         ChaveConta(ano, mes, c.numero)};
    return r;
}

// The shown text is ignored, so only the data (the bill number) and the check state decide which
// bills go to the writer.
void frmGeraDiscoConta::poeItem(const QString&, qint64 dado, bool marcado) {
    disco.itens << ItemConta{dado, marcado};
}

// An empty list also yields false, which leads to the no-selection warning.
bool frmGeraDiscoConta::algumMarcado() const {
    for (const ItemConta& it : disco.itens)
        if (it.marcado)
            return true;
    return false;
}

void frmGeraDiscoConta::avisaSemItens() {
    MsgBox(QStringLiteral("Nenhuma nota foi selecionada para gerar o arquivo."), Botoes::OK,
           Icone::Exclamacao, tituloGeracao());
    lvwGeraDiscoCons->setFocus();
}

// The file-name test ignores case; a path that lacks the name gets it appended, with a slash only
// when none ends the path, so "/dados" becomes "/dados/" plus NomArq.
QString frmGeraDiscoConta::completaCaminho(const QString& caminho) const {
    if (caminho.toUpper().endsWith(QLatin1Char('/') + disco.NomArq.toUpper()))
        return caminho;
    return caminho + (caminho.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + disco.NomArq;
}

// An empty result from TestaDestinoConta means the target is accepted; otherwise its text and
// title are shown and generation does not proceed.
bool frmGeraDiscoConta::destinoAceito(const QString& caminho) {
    const auto falha = TestaDestinoConta(caminho);
    if (!falha)
        return true;
    MsgBox(falha->texto, Botoes::OK, Icone::Critico, falha->titulo);
    return false;
}

Resposta frmGeraDiscoConta::mostraResultado(const ResultadoCritica& r) {
    return MsgBox(r.mensagem, Botoes::SimNao, Icone::Pergunta, tituloGeracao());
}

QString frmGeraDiscoConta::tituloRelatorio() const {
    return QStringLiteral("Relatório de Crítica de Conta ") + NomeDoTipo(disco.iTipo);
}

// Without an MDI there is no folder to update; folder items are indexed from 1 through Count() and
// matched on their column-1 text.
void frmGeraDiscoConta::MarcaEnviadas(const QSet<QString>& textos) {
    if (!m_mdi)
        return;
    Tenta(QStringLiteral("Critica"), [&] {
        clsPasta* p = m_mdi->oKvInterface().Pastas().Item(pasta());
        const auto itens = p ? p->Itens() : nullptr;
        if (!itens)
            return;
        for (int i = 1; i <= itens->Count(); ++i) {
            clsItem it = itens->Item(i);
            if (textos.contains(it.ColText(1)))
                it.defineCategoria(QStringLiteral("Enviado"));
        }
    });
}

} // namespace zub
