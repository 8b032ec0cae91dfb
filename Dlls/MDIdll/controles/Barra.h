// The bar set of a window: bands (the menu bar, toolbars and popup menus) holding named
// tools, and a catalogue of tool definitions. It stands in for the old menu and toolbar
// control and is drawn with QMenuBar, QToolBar, QMenu and QAction; the main window and the
// folder shell framework both use it. A tool's name is the objectName of its QAction.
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

#include "Dlls/MDIdll/controles/ErrosControles.h"

#include <QColor>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace zub::controles {

// Normal bands are toolbars; the layout store keeps those only.
enum class TipoBanda : int { Normal = 0, BarraMenus = 1, Popup = 2 };

// The old shortcut codes: 1..26 Ctrl+A..Ctrl+Z, 27..35 F1..F9, 36 F11, 37 F12, 38..48 the
// same with Ctrl, 49..59 with Shift, 60..70 with Shift+Ctrl, 71 Ctrl+Ins, 72 Shift+Ins,
// 73 Del, 74 Shift+Del, 75 Alt+Backspace; 0 none. Codes 76 to 79 stand for no key.
QKeySequence SequenciaDoCodigo(int codigo);
// The code of a key press, 0 when the key has none.
int CodigoDaTecla(int teclaQt, Qt::KeyboardModifiers mods);

class Barra;
class Banda;

class Ferramenta : public QObject {
    Q_OBJECT
public:
    ~Ferramenta() override;

    int id() const { return m_id; }
    void defineId(int id) { m_id = id; }
    QString nome() const { return objectName(); }
    void defineNome(const QString& nome);
    QString legenda() const { return m_legenda; }
    void defineLegenda(const QString& s);
    QString descricao() const { return m_descricao; }
    void defineDescricao(const QString& s);
    QString dica() const { return m_dica; }
    void defineDica(const QString& s);
    int tag() const { return m_tag; }
    void defineTag(int t) { m_tag = t; }
    int teclaAtalho() const { return m_tecla; }
    void defineTeclaAtalho(int codigo);
    bool inicioGrupo() const { return m_grupo; }
    void defineInicioGrupo(bool b);
    bool habilitada() const { return m_habilitada; }
    void defineHabilitada(bool b);
    bool visivel() const { return m_visivel; }
    void defineVisivel(bool b);
    bool marcada() const { return m_marcada; }
    void defineMarcada(bool b);
    QString subBanda() const { return m_subBanda; }
    void defineSubBanda(const QString& nome);
    QString categoria() const { return m_categoria; }
    void defineCategoria(const QString& c) { m_categoria = c; }
    QIcon figura() const { return m_figura; }
    // SetPicture: the picture with the pixels of `mascara` made transparent. The index is
    // the old control's picture slot; only slot 0 exists.
    void defineFigura(int indice, const QIcon& figura, std::optional<QColor> mascara = std::nullopt);

    // Sets a property named as the old control named it ("Caption", "ToolTipText",
    // "Description"; case ignored). Raises 438 for any other name.
    void defineTexto(const QString& propriedade, const QString& valor);

    // The band that holds it; nullptr for a catalogue tool.
    Banda* banda() const { return m_banda; }
    Barra* barra() const { return m_barra; }
    // What draws it in the band's widget.
    QAction* acao() const { return m_acao; }

private:
    friend class Barra;
    friend class Banda;
    Ferramenta(Barra* barra, Banda* banda, int id, const QString& nome);
    void copiaDe(const Ferramenta& f);
    void atualizaTexto();
    void atualizaVisibilidade();
    void ligaSubBanda();
    template <class F> void propaga(F f);

    Barra* m_barra;
    Banda* m_banda;
    int m_id = 0;
    QString m_legenda;
    QString m_descricao;
    QString m_dica;
    int m_tag = 0;
    int m_tecla = 0;
    bool m_grupo = false;
    bool m_habilitada = true;
    bool m_visivel = true;
    bool m_marcada = false;
    QString m_subBanda;
    QString m_categoria;
    QIcon m_figura;
    QAction* m_acao = nullptr;
    QAction* m_separador = nullptr;
};

// A band: its tools in display order. Five layout attributes travel with it for the layout
// store: a text (its caption) and four numbers (dock area, a break before it, x and y).
class Banda : public QObject {
    Q_OBJECT
public:
    ~Banda() override;

    QString nome() const { return objectName(); }
    QString legenda() const { return m_legenda; }
    void defineLegenda(const QString& s);
    TipoBanda tipo() const { return m_tipo; }
    bool visivel() const { return m_visivel; }
    void defineVisivel(bool b);
    // Set on a band that the layout store created because the bar did not have it.
    int atributoCriacao() const { return m_criacao; }
    void defineAtributoCriacao(int v) { m_criacao = v; }

    int conta() const { return static_cast<int>(m_ferramentas.size()); }
    // By 0-based position; 35600 out of range.
    Ferramenta* ferramenta(int pos) const;
    // The first tool of that name; 35601 when none.
    Ferramenta* ferramenta(const QString& nome) const;
    Ferramenta* achaFerramenta(const QString& nome) const;
    int posicao(const Ferramenta* f) const;
    const QList<Ferramenta*>& ferramentas() const { return m_ferramentas; }

    // Add: a new tool at the end.
    Ferramenta* adiciona(int id, const QString& nome);
    // Insert: a copy of `modelo` at a 0-based position; -1 places it after the last tool.
    Ferramenta* insere(int pos, const Ferramenta& modelo);
    // Remove by 0-based position.
    void remove(int pos);
    void removeTodas();

    // TrackPopup: shows a popup band as a menu at (x, y) in screen coordinates, or at the
    // mouse when both are -1. Not waiting: the chosen tool reaches the bar's click signal.
    void exibePopup(int x, int y);

    // The five layout attributes.
    QString atributo1() const { return m_legenda; }
    qint32 areaDoca() const;
    qint16 quebraAntes() const;
    qint32 posX() const;
    qint32 posY() const;
    void defineAtributos(const QString& a1, qint32 area, qint16 quebra, qint32 x, qint32 y);

    // The widget that draws the band: a QMenu for a popup, a QToolBar for a normal band,
    // a QMenuBar for the menu bar. Owned by the bar's window.
    QMenu* menu() const;
    QToolBar* barraFerramentas() const;
    QMenuBar* barraMenus() const;
    QWidget* widget() const { return m_widget; }

    Barra* barra() const { return m_barra; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class Barra;
    friend class Ferramenta;
    Banda(Barra* barra, const QString& nome, TipoBanda tipo);
    void criaWidget();
    void reconstroi();
    void colocaNaJanela();
    Ferramenta* novaFerramenta(int id, const QString& nome);

    Barra* m_barra;
    QString m_legenda;
    TipoBanda m_tipo;
    bool m_visivel = true;
    int m_criacao = 0;
    qint32 m_area = 0;
    qint16 m_quebra = 0;
    qint32 m_x = 0;
    qint32 m_y = 0;
    QList<Ferramenta*> m_ferramentas;
    QPointer<QWidget> m_widget;
    // A popup's own title action. QAction::setMenu makes the opening tool's action the
    // menu's menuAction(), so QMenu::setTitle would then write the tool's caption: the
    // band's caption goes to the menu's own action instead.
    QPointer<QAction> m_acaoTitulo;
};

class Barra : public QObject {
    Q_OBJECT
public:
    // The bar of `janela`. When `janela` is a QMainWindow, normal bands are docked in it and
    // the first menu-bar band becomes its menu bar; otherwise the window places the band
    // widgets itself.
    explicit Barra(QWidget* janela);
    ~Barra() override;

    QWidget* janela() const { return m_janela; }

    // The catalogue (the old Tools collection).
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
    // (the old key preview), so that the shortcut keys work while it has the focus.
    void instalaAtalhos(QWidget* janela);

    // The tool the user chose (used by tests and by code that chooses for the user).
    void clica(Ferramenta* f);

signals:
    void clique(zub::controles::Ferramenta* f);
    void bandaAbrindo(zub::controles::Banda* b);
    void bandaFechada(zub::controles::Banda* b);
    void ferramentaSobre(zub::controles::Ferramenta* f);
    void tituloMenuSobre(zub::controles::Ferramenta* f);
    void fimSobre();

private:
    friend class Ferramenta;
    friend class Banda;
    void ligaSubBandas(const QString& nome);
    Ferramenta* ferramentaDaTecla(int codigo) const;

    QPointer<QWidget> m_janela;
    QList<Ferramenta*> m_catalogo;
    QList<Banda*> m_bandas;
};

} // namespace zub::controles
