// A produced report: its pages, each a list of texts and lines placed in points (1/72 inch) on
// an A4 sheet, and the drawing of those pages onto any paged device (PDF file, printer,
// preview). Laying out is done once; drawing repeats it on whatever device asks.
#pragma once

#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class QPagedPaintDevice;

namespace zub {

enum class Alinha : quint8 { Esquerda, Centro, Direita };

// Font of a text: whole point sizes only, so that a page looks the same on every device.
struct Estilo {
    quint8 tamanho = 8;
    bool negrito = false;
    bool italico = false;
};

struct ItemTexto {
    QRectF caixa; // one line high
    QString texto;
    Estilo estilo;
    Alinha alinha = Alinha::Esquerda;
};

struct ItemLinha {
    QLineF linha;
    qreal espessura = 0.5;
};

struct Pagina {
    QList<ItemTexto> textos;
    QList<ItemLinha> linhas;
};

struct Documento {
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    QList<Pagina> paginas;

    // Size of a sheet in points.
    QSizeF tamanho() const;
    // The texts of a page (from 0) in reading order, one text line per line of the page.
    QString textoPagina(int i) const;
    // Number of lines drawn in the whole document (the "data only" look draws none).
    qsizetype quantidadeLinhas() const;
};

// The family every report prints in (installed with the program's packages).
QString FamiliaRelatorio();

// Width of a text in points, and a text broken into lines no wider than `largura` (at word
// boundaries where it can, inside a word that alone is too wide).
double LarguraTexto(const QString& texto, Estilo estilo);
QStringList QuebraTexto(const QString& texto, double largura, Estilo estilo);
// Height of one line of text.
double AlturaLinha(Estilo estilo);

// A4 in the document's orientation, without margins: the document places its own.
QPageLayout LayoutPagina(const Documento& d);

// Draws one page with the painter's coordinates in points.
void DesenhaPagina(QPainter& p, const Pagina& pagina);

// Draws pages `de`..`ate` (from 1; `ate` 0 = the last) onto the device as it is set up. The
// device's page layout is left as the caller set it (LayoutPagina for a PDF or a printer).
// False when the device cannot be painted on (a file that cannot be written).
bool Imprime(const Documento& d, QPagedPaintDevice& dispositivo, int de = 1, int ate = 0);

// Writes the whole document to a PDF file. False when the file cannot be written.
bool GravaPdf(const Documento& d, const QString& caminho, const QString& titulo);

} // namespace zub
