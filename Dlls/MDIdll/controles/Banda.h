// A band of the bar set: the menu bar, a toolbar or a popup menu, holding its tools in display
// order, with the layout attributes the layout store keeps.
#pragma once

#include "Dlls/MDIdll/controles/Ferramenta.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QEvent;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace zub::controles {

class Barra;

// Normal bands are toolbars; the layout store keeps those only.
enum class TipoBanda : int { Normal = 0, BarraMenus = 1, Popup = 2 };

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

} // namespace zub::controles
