/*
 * Draws the program's icons with QPainter instead of loading image files. Each picture is a
 * function that draws on a 32-unit square, and Desenha renders it at 16 and 32 pixels into one
 * QIcon. Small shape helpers (sheet, lines, dot, folder, lens, plus, diskette, grid, arrow) are
 * combined into the pictures. Tables keyed by folder, category, action and toolbar tool names
 * choose them. Unknown keys get a null icon from FiguraAcao and FiguraFerramenta, and a grey
 * folder with no letter from FiguraPasta.
 */
#include "program/shell/forms/ImagensPrograma.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace zub {
namespace {

// Side of the drawing square in which every picture's coordinates are given.
constexpr int Lado = 32;

const QColor Contorno(0x30, 0x30, 0x30);
const QColor Papel(0xFA, 0xFA, 0xF5);
const QColor Tinta(0x40, 0x50, 0x60);

// Each size starts from a transparent pixmap and scales the painter so that 32 units fill it: at
// 16 pixels the factor is 0.5, so (24, 24) lands on (12, 12). The painter is ended before the
// pixmap is added.
QIcon Desenha(const std::function<void(QPainter&)>& f) {
    QIcon icone;
    for (int tam : {16, 32}) {
        QPixmap p(tam, tam);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.scale(tam / double(Lado), tam / double(Lado));
        f(g);
        g.end();
        icone.addPixmap(p);
    }
    return icone;
}

// A sheet whose top-right corner is folded by 30% of its width: for a width of 19 the cut runs
// from (right − 5.7, top) to (right, top + 5.7). The two extra lines draw the crease.
void Folha(QPainter& g, const QRectF& r) {
    QPainterPath p;
    const double dobra = r.width() * 0.3;
    p.moveTo(r.left(), r.top());
    p.lineTo(r.right() - dobra, r.top());
    p.lineTo(r.right(), r.top() + dobra);
    p.lineTo(r.right(), r.bottom());
    p.lineTo(r.left(), r.bottom());
    p.closeSubpath();
    g.setPen(QPen(Contorno, 1.2));
    g.setBrush(Papel);
    g.drawPath(p);
    g.drawLine(QPointF(r.right() - dobra, r.top()), QPointF(r.right() - dobra, r.top() + dobra));
    g.drawLine(QPointF(r.right() - dobra, r.top() + dobra), QPointF(r.right(), r.top() + dobra));
}

// Spreads n lines over n + 1 equal gaps: a height of 14 with n = 3 puts them 3.5, 7 and 10.5 below
// the top. The pen stays set on the painter for whatever is drawn next.
void Linhas(QPainter& g, const QRectF& r, int n) {
    g.setPen(QPen(Tinta, 1.5));
    for (int i = 0; i < n; ++i) {
        const double y = r.top() + (i + 1) * r.height() / (n + 1);
        g.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

// A filled circle with a thin outline; the brush is left set to `cor`.
void Marca(QPainter& g, const QPointF& centro, double raio, const QColor& cor) {
    g.setPen(QPen(Contorno, 1));
    g.setBrush(cor);
    g.drawEllipse(centro, raio, raio);
}

// The tab, drawn darker, is covered from y = 8 down by the body, so only its top shows. The letter
// is centred in white, bold, at 13 pixels.
void Pasta(QPainter& g, const QColor& cor, const QString& letra) {
    QPainterPath aba;
    aba.addRoundedRect(QRectF(2, 5, 12, 6), 2, 2);
    g.setPen(QPen(cor.darker(150), 1.2));
    g.setBrush(cor.darker(115));
    g.drawPath(aba);
    g.setBrush(cor);
    g.drawRoundedRect(QRectF(2, 8, 28, 20), 2.5, 2.5);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(13);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(2, 9, 28, 19), Qt::AlignCenter, letra);
}

// The handle starts at r·0.72 along both axes, about one radius from the centre: for centre 13 and
// r = 8 it runs from about (18.8, 18.8) to (26.6, 26.6).
void Lupa(QPainter& g, const QPointF& c, double r) {
    g.setPen(QPen(Contorno, 2.5));
    g.setBrush(QColor(0xCF, 0xE6, 0xF7));
    g.drawEllipse(c, r, r);
    g.setPen(QPen(QColor(0x6B, 0x4A, 0x2B), 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(c + QPointF(r * 0.72, r * 0.72), c + QPointF(r * 1.7, r * 1.7));
}

// A green dot of radius 6 with a white cross whose arms reach 3.5 units from the centre.
void Mais(QPainter& g, const QPointF& c) {
    Marca(g, c, 6, QColor(0x2E, 0x9E, 0x4F));
    g.setPen(QPen(Qt::white, 2.2));
    g.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
    g.drawLine(c + QPointF(0, -3.5), c + QPointF(0, 3.5));
}

// A 24-unit body with a paper shutter at the top and a grey label at the bottom.
void Disquete(QPainter& g) {
    g.setPen(QPen(Contorno, 1.2));
    g.setBrush(QColor(0x3A, 0x5F, 0x9A));
    g.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    g.setBrush(Papel);
    g.drawRect(QRectF(9, 5, 14, 8));
    g.setBrush(QColor(0xDD, 0xDD, 0xDD));
    g.drawRect(QRectF(8, 17, 16, 10));
}

// An n × n grid over 26 units starting at 3; each square is the step minus 3, leaving 3-unit gaps.
// n = 2 gives 10-unit squares at 3 and 16; n = 3 gives squares about 5.7 units wide.
void Grade(QPainter& g, int n) {
    g.setPen(QPen(Contorno, 1));
    g.setBrush(QColor(0x4F, 0x81, 0xBD));
    const double passo = 26.0 / n;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            g.drawRect(QRectF(3 + i * passo, 3 + j * passo, passo - 3, passo - 3));
    }
}

// A seven-point arrow with its tip at x = 4 when pointing back, and mirrored with its tip at x =
// 28 otherwise.
void Seta(QPainter& g, bool paraTras) {
    QPainterPath p;
    if (paraTras) {
        p.moveTo(4, 16);
        p.lineTo(16, 5);
        p.lineTo(16, 11);
        p.lineTo(28, 11);
        p.lineTo(28, 21);
        p.lineTo(16, 21);
        p.lineTo(16, 27);
    } else {
        p.moveTo(28, 16);
        p.lineTo(16, 5);
        p.lineTo(16, 11);
        p.lineTo(4, 11);
        p.lineTo(4, 21);
        p.lineTo(16, 21);
        p.lineTo(16, 27);
    }
    p.closeSubpath();
    g.setPen(QPen(Contorno, 1.2));
    g.setBrush(QColor(0x3C, 0x8D, 0xD0));
    g.drawPath(p);
}

// Built once on the first call. "lt" draws nothing, so FiguraAcao gives a blank but non-null icon
// for it.
const QHash<QString, std::function<void(QPainter&)>>& DesenhosAcoes() {
    static const QHash<QString, std::function<void(QPainter&)>> h = {
        {QStringLiteral("Pesquisar"), [](QPainter& g) { Lupa(g, QPointF(13, 13), 8); }},
        {QStringLiteral("Novo"),
         [](QPainter& g) {
             Folha(g, QRectF(5, 3, 19, 25));
             Mais(g, QPointF(23, 23));
         }},
        {QStringLiteral("Excluir"),
         [](QPainter& g) {
             // A red cross with round caps.
             g.setPen(QPen(QColor(0xB8, 0x1E, 0x1E), 5, Qt::SolidLine, Qt::RoundCap));
             g.drawLine(QPointF(7, 7), QPointF(25, 25));
             g.drawLine(QPointF(25, 7), QPointF(7, 25));
         }},
        {QStringLiteral("Editar"),
         [](QPainter& g) {
             Folha(g, QRectF(4, 3, 19, 25));
             Linhas(g, QRectF(7, 8, 12, 14), 3);
             // The pencil stroke is drawn over the lined sheet.
             g.setPen(QPen(QColor(0xE0, 0xA0, 0x20), 4, Qt::SolidLine, Qt::RoundCap));
             g.drawLine(QPointF(14, 25), QPointF(27, 10));
         }},
        {QStringLiteral("RelacaoConsulta"),
         [](QPainter& g) {
             Folha(g, QRectF(5, 3, 22, 26));
             Linhas(g, QRectF(8, 7, 15, 20), 5);
         }},
        {QStringLiteral("RelatCritica"),
         [](QPainter& g) {
             Folha(g, QRectF(5, 3, 22, 26));
             Linhas(g, QRectF(8, 7, 15, 10), 2);
             // An orange dot with a white exclamation mark: a short stroke, then a point below it.
             Marca(g, QPointF(20, 22), 6, QColor(0xE8, 0x8E, 0x1A));
             g.setPen(QPen(Qt::white, 2.2));
             g.drawLine(QPointF(20, 18.5), QPointF(20, 22.5));
             g.drawPoint(QPointF(20, 25));
         }},
        {QStringLiteral("Relatorios"),
         [](QPainter& g) {
             // The back sheet is drawn first so that the front one covers it; the same order holds
             // for the copy picture.
             Folha(g, QRectF(8, 2, 18, 22));
             Folha(g, QRectF(4, 7, 18, 22));
             Linhas(g, QRectF(7, 11, 11, 15), 4);
         }},
        {QStringLiteral("GeraArquivo"), [](QPainter& g) { Disquete(g); }},
        {QStringLiteral("CopiaNota"),
         [](QPainter& g) {
             Folha(g, QRectF(11, 3, 16, 20));
             Folha(g, QRectF(5, 9, 16, 20));
             Linhas(g, QRectF(8, 13, 10, 12), 3);
         }},
        {QStringLiteral("lt"), [](QPainter&) {}},
    };
    return h;
}

} // namespace

// "lt" has no entry in FiguraPasta's colours, so its folder picture is the grey one with no
// letter.
const QStringList& ChavesPastas() {
    static const QStringList c = {
        QStringLiteral("ConsultaMedica"),          QStringLiteral("ProntoAtendimento"),
        QStringLiteral("AtendimentoComplementar"), QStringLiteral("ContaHospitalar"),
        QStringLiteral("ContaAmbulatorial"),       QStringLiteral("lt")};
    return c;
}

const QStringList& ChavesCategorias() {
    static const QStringList c = {QStringLiteral("AEnviar"), QStringLiteral("Enviado")};
    return c;
}

const QStringList& ChavesAcoes() {
    static const QStringList c = {QStringLiteral("Pesquisar"),       QStringLiteral("Novo"),
                                  QStringLiteral("Excluir"),         QStringLiteral("Editar"),
                                  QStringLiteral("RelacaoConsulta"), QStringLiteral("RelatCritica"),
                                  QStringLiteral("Relatorios"),      QStringLiteral("GeraArquivo"),
                                  QStringLiteral("CopiaNota"),       QStringLiteral("lt")};
    return c;
}

// A linear search over the five coloured folders; the colour and letter are captured by value into
// the drawing function.
QIcon FiguraPasta(const QString& chave) {
    struct Cor {
        const char* chave;
        QColor cor;
        const char* letra;
    };
    static const Cor cores[] = {{"ConsultaMedica", QColor(0x2E, 0x6D, 0xB4), "C"},
                                {"ProntoAtendimento", QColor(0xD9, 0x6A, 0x1B), "P"},
                                {"AtendimentoComplementar", QColor(0x7B, 0x4F, 0xB0), "A"},
                                {"ContaHospitalar", QColor(0x1A, 0x8C, 0x7E), "H"},
                                {"ContaAmbulatorial", QColor(0xA8, 0x7F, 0x12), "B"}};
    for (const Cor& c : cores) {
        if (chave == QLatin1String(c.chave)) {
            const QColor cor = c.cor;
            const QString letra = QString::fromLatin1(c.letra);
            return Desenha([cor, letra](QPainter& g) { Pasta(g, cor, letra); });
        }
    }
    // Any other key gets a grey folder with no letter.
    return Desenha([](QPainter& g) { Pasta(g, QColor(0x80, 0x80, 0x80), QString()); });
}

QIcon FiguraCategoria(const QString& chave) {
    // Every key except "Enviado" gets the awaiting picture, the orange dot with clock hands.
    const bool enviado = chave == QLatin1String("Enviado");
    return Desenha([enviado](QPainter& g) {
        Folha(g, QRectF(6, 2, 19, 25));
        Linhas(g, QRectF(9, 6, 11, 12), 3);
        if (enviado) {
            // Sent: a green dot with a white tick. Otherwise: clock hands from the orange dot's
            // centre.
            Marca(g, QPointF(22, 23), 7, QColor(0x1E, 0x96, 0x48));
            g.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(QPointF(18.5, 23), QPointF(21, 25.5));
            g.drawLine(QPointF(21, 25.5), QPointF(25.5, 20));
        } else {
            Marca(g, QPointF(22, 23), 7, QColor(0xF0, 0xA0, 0x1E));
            g.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(QPointF(22, 23), QPointF(22, 18.5));
            g.drawLine(QPointF(22, 23), QPointF(25, 24.5));
        }
    });
}

// An action key missing from the table gives a null QIcon.
QIcon FiguraAcao(const QString& chave) {
    const auto it = DesenhosAcoes().constFind(chave);
    if (it == DesenhosAcoes().constEnd())
        return {};
    return Desenha(*it);
}

QIcon FiguraFerramenta(const QString& nome) {
    // Toolbar pictures live in their own table, built once on the first call; "Novo" is drawn the
    // same way as the folder action of that name.
    static const QHash<QString, std::function<void(QPainter&)>> h = {
        {QStringLiteral("Novo"),
         [](QPainter& g) {
             Folha(g, QRectF(5, 3, 19, 25));
             Mais(g, QPointF(23, 23));
         }},
        {QStringLiteral("Abrir"),
         [](QPainter& g) {
             g.setPen(QPen(QColor(0x9A, 0x70, 0x10), 1.2));
             g.setBrush(QColor(0xE8, 0xC0, 0x50));
             g.drawRoundedRect(QRectF(2, 8, 24, 19), 2, 2);
             // The front flap, a slanted shape, is drawn over the folder's back so the folder
             // looks open.
             QPainterPath frente;
             frente.moveTo(6, 14);
             frente.lineTo(30, 14);
             frente.lineTo(26, 27);
             frente.lineTo(2, 27);
             frente.closeSubpath();
             g.setBrush(QColor(0xF5, 0xD7, 0x7A));
             g.drawPath(frente);
         }},
        {QStringLiteral("Salvar"), [](QPainter& g) { Disquete(g); }},
        {QStringLiteral("Imprimir"),
         [](QPainter& g) {
             // The paper sticks out above the printer body, and the printed sheet comes out below
             // it.
             Folha(g, QRectF(9, 2, 14, 12));
             g.setPen(QPen(Contorno, 1.2));
             g.setBrush(QColor(0x70, 0x78, 0x80));
             g.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
             g.setBrush(Papel);
             g.drawRect(QRectF(9, 20, 14, 9));
         }},
        {QStringLiteral("VisualizarImpressao"),
         [](QPainter& g) {
             Folha(g, QRectF(4, 2, 19, 26));
             Lupa(g, QPointF(17, 17), 6);
         }},
        {QStringLiteral("IconesGrandes"), [](QPainter& g) { Grade(g, 2); }},
        {QStringLiteral("IconesPequenos"), [](QPainter& g) { Grade(g, 3); }},
        {QStringLiteral("Lista"),
         [](QPainter& g) {
             // Four rows 7 units apart, at y = 6, 13, 20 and 27, each a dot followed by a line.
             for (int i = 0; i < 4; ++i) {
                 Marca(g, QPointF(7, 6 + i * 7), 2.2, QColor(0x4F, 0x81, 0xBD));
                 g.setPen(QPen(Tinta, 2));
                 g.drawLine(QPointF(12, 6 + i * 7), QPointF(28, 6 + i * 7));
             }
         }},
        {QStringLiteral("Detalhes"),
         [](QPainter& g) {
             g.setPen(QPen(Contorno, 1));
             g.setBrush(Papel);
             // A table with a blue header band, row lines at y = 14, 19 and 24, and a column line
             // at x = 13.
             g.drawRect(QRectF(3, 4, 26, 24));
             g.setBrush(QColor(0x4F, 0x81, 0xBD));
             g.drawRect(QRectF(3, 4, 26, 5));
             g.setPen(QPen(Tinta, 1));
             for (int i = 1; i < 4; ++i)
                 g.drawLine(QPointF(3, 9 + i * 5), QPointF(29, 9 + i * 5));
             g.drawLine(QPointF(13, 9), QPointF(13, 28));
         }},
        {QStringLiteral("RelResumo"),
         [](QPainter& g) {
             Folha(g, QRectF(5, 3, 22, 26));
             g.setPen(QPen(Tinta, 2.2));
             // The Σ is drawn as text in the painter's current font.
             g.drawText(QRectF(5, 8, 22, 20), Qt::AlignCenter, QStringLiteral("Σ"));
         }},
        {QStringLiteral("ItemAnterior"), [](QPainter& g) { Seta(g, true); }},
        {QStringLiteral("ProximoItem"), [](QPainter& g) { Seta(g, false); }},
    };
    // A tool name missing from the table gives a null QIcon.
    const auto it = h.constFind(nome);
    if (it == h.constEnd())
        return {};
    return Desenha(*it);
}

} // namespace zub
