#include "program/core/relatorios/Documento.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <map>
#include <memory>

namespace zub {
namespace {

// Metrics are read once from a large font and scaled: without hinting, advances grow in
// proportion to the size, so a layout does not depend on the screen's resolution.
constexpr int TamanhoReferencia = 1000;

QFont Fonte(Estilo e, int tamanhoPixels) {
    QFont f(FamiliaRelatorio());
    f.setPixelSize(tamanhoPixels);
    f.setBold(e.negrito);
    f.setItalic(e.italico);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // Without shaping "fi" stays two letters (no ligature) that a text search in the PDF
    // finds; it is also the fast path for the plain Latin texts of a report.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

std::map<int, std::unique_ptr<QFontMetricsF>>& CacheMetricas() {
    static std::map<int, std::unique_ptr<QFontMetricsF>> cache;
    return cache;
}

const QFontMetricsF& Metricas(Estilo e) {
    auto& cache = CacheMetricas();
    if (cache.empty()) {
        // Fonts must go before the application that owns the font database.
        qAddPostRoutine([] { CacheMetricas().clear(); });
    }
    const int chave = (e.negrito ? 1 : 0) | (e.italico ? 2 : 0);
    auto& m = cache[chave];
    if (!m)
        m = std::make_unique<QFontMetricsF>(Fonte(e, TamanhoReferencia));
    return *m;
}

} // namespace

QString FamiliaRelatorio() {
    return QStringLiteral("DejaVu Sans");
}

QSizeF Documento::tamanho() const {
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    return orientacao == QPageLayout::Portrait ? a4 : a4.transposed();
}

QString Documento::textoPagina(int i) const {
    if (i < 0 || i >= paginas.size())
        return {};
    QList<const ItemTexto*> itens;
    for (const auto& t : paginas[i].textos)
        itens.append(&t);
    std::stable_sort(itens.begin(), itens.end(), [](const ItemTexto* a, const ItemTexto* b) {
        if (std::abs(a->caixa.top() - b->caixa.top()) > 0.5)
            return a->caixa.top() < b->caixa.top();
        return a->caixa.left() < b->caixa.left();
    });
    QString s;
    double topo = -1;
    for (const ItemTexto* t : itens) {
        if (topo >= 0)
            s += std::abs(t->caixa.top() - topo) > 0.5 ? QStringLiteral("\n") : QStringLiteral(" ");
        s += t->texto;
        topo = t->caixa.top();
    }
    return s;
}

qsizetype Documento::quantidadeLinhas() const {
    qsizetype n = 0;
    for (const auto& p : paginas)
        n += p.linhas.size();
    return n;
}

double LarguraTexto(const QString& texto, Estilo estilo) {
    return Metricas(estilo).horizontalAdvance(texto) * estilo.tamanho / TamanhoReferencia;
}

double AlturaLinha(Estilo estilo) {
    return Metricas(estilo).height() * estilo.tamanho / TamanhoReferencia;
}

QStringList QuebraTexto(const QString& texto, double largura, Estilo estilo) {
    const QString limpo = texto.simplified();
    if (LarguraTexto(limpo, estilo) <= largura)
        return {limpo};
    QStringList linhas;
    QString atual;
    const auto palavras = limpo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString palavra : palavras) {
        const QString tentativa = atual.isEmpty() ? palavra : atual + QLatin1Char(' ') + palavra;
        if (LarguraTexto(tentativa, estilo) <= largura) {
            atual = tentativa;
            continue;
        }
        if (!atual.isEmpty())
            linhas.append(atual);
        // A word wider than the column is cut where it stops fitting.
        while (LarguraTexto(palavra, estilo) > largura && palavra.size() > 1) {
            qsizetype n = palavra.size() - 1;
            while (n > 1 && LarguraTexto(palavra.left(n), estilo) > largura)
                --n;
            linhas.append(palavra.left(n));
            palavra = palavra.mid(n);
        }
        atual = palavra;
    }
    if (!atual.isEmpty() || linhas.isEmpty())
        linhas.append(atual);
    return linhas;
}

QPageLayout LayoutPagina(const Documento& d) {
    return QPageLayout(QPageSize(QPageSize::A4), d.orientacao, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void DesenhaPagina(QPainter& p, const Pagina& pagina) {
    QPen caneta(Qt::black);
    for (const auto& l : pagina.linhas) {
        caneta.setWidthF(l.espessura);
        p.setPen(caneta);
        p.drawLine(l.linha);
    }
    p.setPen(Qt::black);
    std::map<int, QFont> fontes;
    int ultimo = -1;
    for (const auto& t : pagina.textos) {
        const int chave = t.estilo.tamanho * 4 + (t.estilo.negrito ? 1 : 0) + (t.estilo.italico ? 2 : 0);
        if (chave != ultimo) {
            auto f = fontes.find(chave);
            if (f == fontes.end())
                f = fontes.emplace(chave, Fonte(t.estilo, t.estilo.tamanho)).first;
            p.setFont(f->second);
            ultimo = chave;
        }
        // Placed by the same metrics the layout measured with: centred on the box's height,
        // aligned in its width (a text a little wider than its box runs over, never cut).
        const QFontMetricsF& m = Metricas(t.estilo);
        const double escala = double(t.estilo.tamanho) / TamanhoReferencia;
        double x = t.caixa.left();
        if (t.alinha != Alinha::Esquerda) {
            const double folga = t.caixa.width() - m.horizontalAdvance(t.texto) * escala;
            x += t.alinha == Alinha::Direita ? folga : folga / 2;
        }
        const double base =
            t.caixa.top() + (t.caixa.height() - m.height() * escala) / 2 + m.ascent() * escala;
        p.drawText(QPointF(x, base), t.texto);
    }
}

bool Imprime(const Documento& d, QPagedPaintDevice& dispositivo, int de, int ate) {
    const int total = static_cast<int>(d.paginas.size());
    de = std::max(de, 1);
    ate = ate <= 0 ? total : std::min(ate, total);
    QPainter p;
    if (!p.begin(&dispositivo))
        return false;
    // The painter starts at the printable area; the pages are laid out on the whole sheet.
    const QPageLayout layout = dispositivo.pageLayout();
    const QRectF util = layout.paintRect(QPageLayout::Point);
    const double sx = dispositivo.logicalDpiX() / 72.0;
    const double sy = dispositivo.logicalDpiY() / 72.0;
    bool primeira = true;
    for (int i = de; i <= ate; ++i) {
        if (!primeira && !dispositivo.newPage()) {
            p.end();
            return false;
        }
        primeira = false;
        p.save();
        p.scale(sx, sy);
        p.translate(-util.left(), -util.top());
        DesenhaPagina(p, d.paginas[i - 1]);
        p.restore();
    }
    return p.end();
}

bool GravaPdf(const Documento& d, const QString& caminho, const QString& titulo) {
    QPdfWriter pdf(caminho);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("ZUB"));
    pdf.setResolution(600);
    pdf.setPageLayout(LayoutPagina(d));
    return Imprime(d, pdf);
}

} // namespace zub
