// The bar set of a window: bands (the menu bar, toolbars and popup menus) holding named
// tools, and a catalogue of tool definitions. It is drawn with QMenuBar, QToolBar, QMenu and QAction; the
// main window and the folder shell framework both use it. A tool's name is the objectName of its QAction.
//
// Rules of the bar set that its users rely on:
// - Tool names need not be unique; "a tool by name" is the first of that name.
// - A band's Insert places an independent copy of the given tool.
// - A property set on a catalogue tool (Caption, Description, ToolTipText, Enabled, Visible,
//   Checked, picture) is set on every band tool of the same name as well: that is how the
//   standard tools are driven wherever they stand. Name, Tag, Id, key, group mark, sub-band
//   and category stay each tool's own.
// - A missing band or tool asked for by name, or a position out of range, raises zub::Erro
//   (35601 "Elemento não encontrado", 35600 "Índice fora dos limites").
#pragma once

#include "Dlls/MDIdll/controles/Banda.h"
#include "Dlls/MDIdll/controles/CodigosTecla.h"
#include "Dlls/MDIdll/controles/ErrosControles.h"
#include "Dlls/MDIdll/controles/Ferramenta.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QPoint;
class QWidget;

namespace zub::controles {

// The bar set of one window: the catalogue of tools and the bands.
class Barra : public QObject {
    Q_OBJECT
public:
    // The bar of `janela`. When `janela` is a QMainWindow, normal bands are docked in it and
    // the first menu-bar band becomes its menu bar; otherwise the window places the band
    // widgets itself.
    explicit Barra(QWidget* janela);
    ~Barra() override;

    QWidget* janela() const { return m_janela; }

    // The catalogue (the Tools collection).
    int contaFerramentas() const { return static_cast<int>(m_catalogo.size()); }
    const QList<Ferramenta*>& ferramentas() const { return m_catalogo; }
    Ferramenta* adicionaFerramenta(int id, const QString& nome);
    Ferramenta* ferramenta(const QString& nome) const; // 35601 when none
    Ferramenta* achaFerramenta(const QString& nome) const;
    void removeFerramenta(Ferramenta* f);

    int contaBandas() const { return static_cast<int>(m_bandas.size()); }
    const QList<Banda*>& bandas() const { return m_bandas; }
    Banda* banda(int pos) const;             // 0-based; 35600 out of range
    Banda* banda(const QString& nome) const; // 35601 when none
    Banda* achaBanda(const QString& nome) const;
    int indiceBanda(const Banda* b) const;
    Banda* adicionaBanda(const QString& nome, TipoBanda tipo = TipoBanda::Normal);
    void removeBanda(Banda* b);

    // Every tool of the catalogue and of the bands, catalogue first.
    QList<Ferramenta*> todasFerramentas() const;

    // RecalcLayout: applies the bands' visibility and docking to the window.
    void recalculaLayout();

    // OnKeyDown: runs the first enabled tool with that shortcut that the user can reach from
    // a shown menu bar or toolbar. True when a tool took the key.
    bool teclaPressionada(int teclaQt, Qt::KeyboardModifiers mods);
    // Lets the bar see the key presses of `janela` and its children before they do
    // (key preview), so that the shortcut keys work while it has the focus.
    void instalaAtalhos(QWidget* janela);

    // The tool the user chose (used by tests and by code that chooses for the user).
    void clica(Ferramenta* f);

    // The list of toolbars asked for at a screen point (a right click on a toolbar): the popup
    // band "mnuListaBarras" is handed to the window to fill (listaBarras), then shown there.
    void pedeListaBarras(const QPoint& p);
    inline static const QString BandaListaBarras = QStringLiteral("mnuListaBarras");

    // The toolbars (normal bands) as the program built them, before any stored layout: what the
    // customisation dialog offers and goes back to. Kept by the first guardaDesenho only.
    struct DesenhoBanda {
        QString nome;
        bool visivel = true;
        QStringList ferramentas;
        // The tools the band holds hidden (on no screen: "Imprimir" of the main toolbar).
        QStringList ocultas;
    };
    void guardaDesenho();
    // Whether the band of that name was built with the tool hidden.
    bool ocultaNoDesenho(const QString& banda, const QString& ferramenta) const;
    // Puts a copy of the catalogue tool `nome` into the band at `pos` (-1: at the end), hidden
    // when the band was built with it hidden: a catalogue tool may be shown where the band's
    // own copy never is. Nothing (nullptr) when the catalogue has no such tool.
    Ferramenta* insereDoCatalogo(Banda* b, int pos, const QString& nome);
    // Set by the customisation dialog once the user changed the toolbars.
    void marcaPersonalizada() { m_personalizada = true; }
    bool personalizada() const { return m_personalizada; }
    bool temDesenho() const { return m_temDesenho; }
    const QList<DesenhoBanda>& desenho() const { return m_desenho; }

signals:
    void clique(zub::controles::Ferramenta* f);
    void bandaAbrindo(zub::controles::Banda* b);
    void bandaFechada(zub::controles::Banda* b);
    void ferramentaSobre(zub::controles::Ferramenta* f);
    void tituloMenuSobre(zub::controles::Ferramenta* f);
    void fimSobre();
    // A band to be filled with the list of toolbars (the old ToolbarListFill).
    void listaBarras(zub::controles::Banda* b);

private:
    friend class Ferramenta;
    friend class Banda;
    void ligaSubBandas(const QString& nome);
    Ferramenta* ferramentaDaTecla(int codigo) const;

    QPointer<QWidget> m_janela;
    QList<Ferramenta*> m_catalogo;
    QList<Banda*> m_bandas;
    QList<DesenhoBanda> m_desenho;
    bool m_temDesenho = false;
    bool m_personalizada = false;
};

} // namespace zub::controles
