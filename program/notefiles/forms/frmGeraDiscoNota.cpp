/*
 * Shared frame of the three note windows. It implements JanelaGeracao's hooks from a kind's
 * ValoresGeracao and from the DiscoNota job it owns, into which poeItem collects the listed notes
 * with their marks. The hooks read the kind's values for file names, titles, checks of the target,
 * outcome boxes and what happens after the outcome.
 */
#include "program/notefiles/forms/frmGeraDiscoNota.h"

#include "Dlls/MDIdll/clsItens.h"
#include "plataforma/Dialogos.h"
#include "program/folders/Pastas.h"
#include "program/shell/forms/frmMDI.h"

namespace zub {

// m_valores is a reference. Each kind passes a file-scope constant, which outlives the window.
frmGeraDiscoNota::frmGeraDiscoNota(frmMDI* mdi, std::unique_ptr<DiscoNota> disco,
                                   const ValoresGeracao& valores, QWidget* pai)
    : JanelaGeracao(
          mdi, DesenhoGeracao{valores.nomeForm, valores.caption, QStringLiteral("lvwGeraDisco"), 440}, pai),
      m_disco(std::move(disco)), m_valores(valores) {
    // inicia runs last, once m_disco and m_valores are set.
    inicia();
}

frmGeraDiscoNota::~frmGeraDiscoNota() = default;

// Example with nomArq "smh.055": "C:/x/SMH.055" is returned unchanged (case ignored). "C:/x" and
// "C:/x/" both become "C:/x/smh.055". "C:/x/ASMH.055" ends with the name but not at a separator,
// so the name is appended.
QString CompletaCaminho(const QString& caminho, const QString& nomArq) {
    if (caminho.endsWith(nomArq, Qt::CaseInsensitive) &&
        (caminho.size() == nomArq.size() ||
         caminho.at(caminho.size() - nomArq.size() - 1) == QLatin1Char('/') ||
         caminho.at(caminho.size() - nomArq.size() - 1) == QLatin1Char('\\')))
        return caminho;
    return caminho + (caminho.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + nomArq;
}

void frmGeraDiscoNota::periodoDaPasta(const clsItem& item, QString& ano, QString& mes) const {
    ano = item.ColText(1);
    mes = item.ColText(2);
}

QStringList frmGeraDiscoNota::anosComItens() {
    return AnosComNotas(m_valores.tr);
}

QList<ItemGeracao> frmGeraDiscoNota::itensDoPeriodo(int ano, int mes) {
    QList<ItemGeracao> r;
    for (const ItemDisco& n : NotasDoMes(m_valores.tr, ano, mes, m_valores.digitos))
        r << ItemGeracao{n.numero, n.lote, ChaveNota(n.lote)};
    return r;
}

void frmGeraDiscoNota::poeItem(const QString& texto, qint64 dado, bool marcado) {
    m_disco->itens << ItemDisco{texto, dado, marcado};
}

bool frmGeraDiscoNota::algumMarcado() const {
    for (const ItemDisco& it : m_disco->itens)
        if (it.marcado)
            return true;
    return false;
}

void frmGeraDiscoNota::avisaSemItens() {
    MsgBox(QStringLiteral("Não existem notas selecionadas."), Botoes::OK, Icone::Exclamacao,
           m_valores.tituloAvisos);
}

QString frmGeraDiscoNota::completaCaminho(const QString& caminho) const {
    return m_valores.completaCaminho ? CompletaCaminho(caminho, m_disco->NomArq) : caminho;
}

bool frmGeraDiscoNota::destinoAceito(const QString& caminho) {
    const auto falha = TestaDestino(caminho);
    if (!falha)
        return true;
    // The kind's title replaces the failure's title only when the kind has one and the failure is
    // not titled "Erro".
    const bool proprio = !m_valores.tituloAvisos.isEmpty() && falha->titulo != QStringLiteral("Erro");
    MsgBox(falha->texto, Botoes::OK, Icone::Critico, proprio ? m_valores.tituloAvisos : falha->titulo);
    return false;
}

Resposta frmGeraDiscoNota::mostraResultado(const ResultadoCritica& r) {
    // Outcome 3 gets only OK. Any other outcome is asked as yes or no.
    return r.modo == 3 ? MsgBox(r.mensagem, Botoes::OK, Icone::Critico, m_valores.tituloResultado)
                       : MsgBox(r.mensagem, Botoes::SimNao, Icone::Pergunta, m_valores.tituloResultado);
}

void frmGeraDiscoNota::depoisDoResultado(const ResultadoCritica& r) {
    if (m_valores.ficaAbertaNaRecusa) {
        // The emergency-care critique gives the sent notes their category: the folder is
        // refreshed after a clean run only; a refusal keeps the window open unless the
        // refusal closes it.
        if (r.modo == 1 && m_mdi)
            m_mdi->MontaPasta(m_valores.pasta);
        // Outcome 3 leaves the window open unless the result asks for it to close. Otherwise the
        // window is accepted.
        if (r.modo == 3 && !r.fecharJanela)
            return;
        accept();
        return;
    }
    if (m_mdi)
        m_mdi->MontaPasta(m_valores.pasta);
    accept();
}

} // namespace zub
