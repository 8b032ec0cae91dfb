/*
 * Lays a report out onto a list of pages held in the document until termina hands it over. A
 * vertical cursor (m_y) moves down the sheet. garante compares what comes next against the lowest
 * usable y and opens a new page when it would not fit. Each new page redraws the cabecalho and
 * continuacao callbacks, with the page-break check switched off while they run. Grid rows go
 * through resolve, then titulosColunas, then linhaGrade. termina stamps every page's foot once the
 * total is known. texto and linha write to the last page, so a page must exist first, through
 * comeca or garante.
 */
#include "program/core/relatorios/Paginador.h"

#include <algorithm>

namespace zub {
namespace {
const Estilo EstiloRodape{7, false, false};
// Room kept under the last row for the foot that termina writes.
constexpr double AlturaRodape = 18.0;
} // namespace

Paginador::Paginador(QPageLayout::Orientation orientacao, bool somenteDados) : m_somenteDados(somenteDados) {
    m_doc.orientacao = orientacao;
}

double Paginador::limite() const {
    // For a page 842 points high this gives 842 - 28 - 18 = 796, so a row must end above the
    // footer band.
    return m_doc.tamanho().height() - Margem - AlturaRodape;
}

void Paginador::comeca() {
    novaPagina();
}

// The cursor restarts at the top margin, and the callbacks draw from there. Their own garante
// calls see m_naCabeca set, so a tall header cannot open yet another page in a loop.
void Paginador::novaPagina() {
    m_doc.paginas.append(Pagina{});
    m_y = Margem;
    // A header never breaks the page it is drawn on.
    m_naCabeca = true;
    if (cabecalho)
        cabecalho();
    if (continuacao)
        continuacao();
    m_naCabeca = false;
}

void Paginador::garante(double altura) {
    // With no page yet, the first one is started and the height is not checked against it.
    if (m_doc.paginas.isEmpty()) {
        novaPagina();
        return;
    }
    if (!m_naCabeca && m_y + altura > limite())
        novaPagina();
}

void Paginador::texto(double x, double largura, const QString& t, Estilo e, Alinha a) {
    // Empty texts add no item, so blank cells leave nothing on the page.
    if (t.isEmpty())
        return;
    m_doc.paginas.last().textos.append(ItemTexto{QRectF(x, m_y, largura, AlturaLinha(e)), t, e, a});
}

double Paginador::rotulo(double x, const QString& rotulo, const QString& valor, Estilo e) {
    Estilo negrito = e;
    negrito.negrito = true;
    // The label is measured in bold and the value in the caller's style, with a 2-point gap
    // between them. The returned x lets the caller chain several label/value pairs on one line.
    const double lr = LarguraTexto(rotulo, negrito);
    texto(x, lr, rotulo, negrito);
    const double lv = LarguraTexto(valor, e);
    texto(x + lr + 2, lv, valor, e);
    return x + lr + 2 + lv;
}

void Paginador::linha(double x1, double x2, double espessura) {
    // In the data-only look rules are dropped here, so every caller gets that behaviour.
    if (m_somenteDados)
        return;
    m_doc.paginas.last().linhas.append(ItemLinha{QLineF(x1, m_y, x2, m_y), espessura});
}

QList<ColunaGrade> Paginador::resolve(QList<ColunaGrade> colunas) const {
    // A column is never narrower than its title.
    for (auto& c : colunas) {
        if (c.largura > 0)
            c.largura = std::max(c.largura, LarguraTexto(c.titulo, Estilo{8, true, false}));
    }
    // Each column, free ones included, is charged its width plus one gap. The +Espaco below gives
    // back the gap the last column does not need. Example: width 539, columns 100, 0 and 50 give
    // usado = 107 + 7 + 57 = 171, and resto = (539 - 171 + 7) / 1 = 375, so 100 + 7 + 375 + 7 + 50
    // = 539. Several free columns share the rest equally, never below 20 points each.
    double usado = 0;
    int livres = 0;
    for (const auto& c : colunas) {
        usado += c.largura + Espaco;
        livres += c.largura <= 0 ? 1 : 0;
    }
    const double resto = std::max(20.0, (largura() - usado + Espaco) / std::max(livres, 1));
    for (auto& c : colunas) {
        if (c.largura <= 0)
            c.largura = resto;
    }
    return colunas;
}

void Paginador::titulosColunas(const QList<ColunaGrade>& colunas, Estilo e) {
    Estilo negrito = e;
    negrito.negrito = true;
    const double altura = AlturaLinha(negrito);
    // The 4 extra points cover the 1 + 2 advance around the rule, so the titles never sit alone at
    // the foot of a page.
    garante(altura + 4);
    double x = esquerda();
    for (const auto& c : colunas) {
        texto(x, c.largura, c.titulo, negrito, c.alinha);
        x += c.largura + Espaco;
    }
    m_y += altura + 1;
    linha(esquerda(), direita(), 0.7);
    m_y += 2;
}

void Paginador::linhaGrade(const QList<ColunaGrade>& colunas, const QStringList& celulas, Estilo e,
                           double seguinte) {
    const double alturaUma = AlturaLinha(e);
    QList<QStringList> partes;
    partes.reserve(colunas.size());
    // The row is as tall as its most-wrapped cell. A column that does not wrap, or an empty cell,
    // counts as one line.
    qsizetype maisLinhas = 1;
    for (int i = 0; i < colunas.size(); ++i) {
        const QString t = celulas.value(i);
        if (colunas[i].quebra && !t.isEmpty()) {
            partes.append(QuebraTexto(t, colunas[i].largura, e));
            maisLinhas = std::max(maisLinhas, partes.last().size());
        } else {
            partes.append(QStringList{t});
        }
    }
    // Example: one cell wrapping into 3 lines at a line height of 10 makes altura 30. The row then
    // needs 31.5 + seguinte points before the page break.
    const double altura = alturaUma * static_cast<double>(maisLinhas);
    garante(altura + 1.5 + seguinte);
    double x = esquerda();
    const double topo = m_y;
    for (int i = 0; i < colunas.size(); ++i) {
        // Each column restarts at the row's top, so the wrapped lines of every cell line up side
        // by side.
        m_y = topo;
        for (const QString& t : partes[i]) {
            texto(x, colunas[i].largura, t, e, colunas[i].alinha);
            m_y += alturaUma;
        }
        x += colunas[i].largura + Espaco;
    }
    // The cursor is placed from topo rather than from where the last column stopped, because a
    // shorter last cell would leave it too high.
    m_y = topo + altura + 0.5;
    linha(esquerda(), direita(), 0.25);
    m_y += 1;
}

Documento Paginador::termina(const QString& rodape) {
    // A report with nothing laid out still yields one page carrying the foot.
    if (m_doc.paginas.isEmpty())
        novaPagina();
    const int total = static_cast<int>(m_doc.paginas.size());
    const double yRodape = m_doc.tamanho().height() - Margem - AlturaLinha(EstiloRodape);
    for (int i = 0; i < total; ++i) {
        Pagina& p = m_doc.paginas[i];
        if (!m_somenteDados)
            p.linhas.append(ItemLinha{QLineF(esquerda(), yRodape - 3, direita(), yRodape - 3), 0.5});
        p.textos.append(ItemTexto{QRectF(esquerda(), yRodape, largura() / 2, AlturaLinha(EstiloRodape)),
                                  rodape, EstiloRodape, Alinha::Esquerda});
        p.textos.append(ItemTexto{
            QRectF(esquerda() + largura() / 2, yRodape, largura() / 2, AlturaLinha(EstiloRodape)),
            QStringLiteral("Página %1 de %2").arg(i + 1).arg(total), EstiloRodape, Alinha::Direita});
    }
    // The document is moved out, so the pages are returned without copying them again.
    return std::move(m_doc);
}

} // namespace zub
