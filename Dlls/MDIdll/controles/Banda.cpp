/*
 * Builds the Qt widget behind a band and keeps it in step with the band's tools. The constructor
 * creates a QMenu, QToolBar or QMenuBar according to the band type and docks it when the bar's
 * window is a QMainWindow. Tools live in m_ferramentas, and each add or insert calls reconstroi,
 * which strips the widget's actions and puts every tool's separator and action back in list order.
 * Layout attributes are read from the docked toolbar when there is one, and from the stored fields
 * otherwise.
 */
#include "Dlls/MDIdll/controles/Banda.h"

#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/ErrosControles.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace zub::controles {

// The bar is the QObject parent, so a band goes when its bar goes; the object name is the band's
// name, and the caption starts equal to it.
Banda::Banda(Barra* barra, const QString& nome, TipoBanda tipo)
    : QObject(barra), m_barra(barra), m_legenda(nome), m_tipo(tipo) {
    setObjectName(nome);
    criaWidget();
}

// The widget belongs to the bar's window and may already be gone; the QPointer is then null and
// nothing is deleted twice.
Banda::~Banda() {
    if (m_widget)
        delete m_widget.data();
}

void Banda::criaWidget() {
    QWidget* dono = m_barra->janela();
    switch (m_tipo) {
    case TipoBanda::Popup: {
        auto* m = new QMenu(dono);
        m->setObjectName(nome());
        // No tool opens the new menu yet: its menu action is still its own.
        m_acaoTitulo = m->menuAction();
        m_acaoTitulo->setText(m_legenda);
        // Opening and closing a popup are relayed as bar signals; closing also ends the hover with
        // fimSobre.
        connect(m, &QMenu::aboutToShow, this, [this] { emit m_barra->bandaAbrindo(this); });
        connect(m, &QMenu::aboutToHide, this, [this] {
            emit m_barra->bandaFechada(this);
            emit m_barra->fimSobre();
        });
        m_widget = m;
        break;
    }
    case TipoBanda::Normal: {
        auto* t = new QToolBar(m_legenda, dono);
        t->setObjectName(nome());
        t->setFloatable(false);
        // Not the main window's own toggle menu, which would change the band behind the bar's
        // back: the bar's list of toolbars, which its window fills.
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(t, &QWidget::customContextMenuRequested, this,
                [this, t](const QPoint& p) { m_barra->pedeListaBarras(t->mapToGlobal(p)); });
        // The toolbar's own toggle action is hidden, and the Leave filter sends fimSobre when the
        // mouse leaves.
        t->toggleViewAction()->setVisible(false);
        t->installEventFilter(this);
        m_widget = t;
        break;
    }
    case TipoBanda::BarraMenus: {
        auto* mb = new QMenuBar(dono);
        mb->setObjectName(nome());
        mb->installEventFilter(this);
        m_widget = mb;
        break;
    }
    }
    colocaNaJanela();
}

void Banda::colocaNaJanela() {
    // Only a QMainWindow can dock a band, and popups are never docked. A normal band uses its
    // stored area, or the top area while none is set.
    auto* mw = qobject_cast<QMainWindow*>(m_barra->janela());
    if (!mw || !m_widget)
        return;
    if (m_tipo == TipoBanda::Normal) {
        const auto area = m_area > 0 ? static_cast<Qt::ToolBarArea>(m_area) : Qt::TopToolBarArea;
        mw->addToolBar(area, barraFerramentas());
        m_widget->setVisible(m_visivel);
    } else if (m_tipo == TipoBanda::BarraMenus && mw->menuWidget() == nullptr) {
        mw->setMenuBar(barraMenus());
        m_widget->setVisible(m_visivel);
    }
}

bool Banda::eventFilter(QObject* o, QEvent* e) {
    if (o == m_widget && e->type() == QEvent::Leave)
        emit m_barra->fimSobre();
    // Returning false lets every event go on to the widget.
    return false;
}

QMenu* Banda::menu() const {
    return qobject_cast<QMenu*>(m_widget.data());
}
QToolBar* Banda::barraFerramentas() const {
    return qobject_cast<QToolBar*>(m_widget.data());
}
QMenuBar* Banda::barraMenus() const {
    return qobject_cast<QMenuBar*>(m_widget.data());
}

void Banda::defineLegenda(const QString& s) {
    m_legenda = s;
    if (m_acaoTitulo)
        m_acaoTitulo->setText(s);
    if (QToolBar* t = barraFerramentas())
        t->setWindowTitle(s);
}

void Banda::defineVisivel(bool b) {
    m_visivel = b;
    if (m_widget && m_tipo != TipoBanda::Popup)
        m_widget->setVisible(b);
}

Ferramenta* Banda::ferramenta(int pos) const {
    // Positions are 0-based: with 3 tools, 0 to 2 are valid and 3 raises.
    if (pos < 0 || pos >= m_ferramentas.size())
        ForaDosLimites(QStringLiteral("ferramenta %1 da banda %2").arg(pos).arg(nome()));
    return m_ferramentas.at(pos);
}

Ferramenta* Banda::achaFerramenta(const QString& n) const {
    for (Ferramenta* f : m_ferramentas) {
        // Names match exactly and the first match wins; achaFerramenta returns null where
        // ferramenta by name raises.
        if (f->objectName() == n)
            return f;
    }
    return nullptr;
}

Ferramenta* Banda::ferramenta(const QString& n) const {
    if (Ferramenta* f = achaFerramenta(n))
        return f;
    NaoEncontrado(QStringLiteral("ferramenta %1 da banda %2").arg(n).arg(nome()));
}

int Banda::posicao(const Ferramenta* f) const {
    // Returns -1 when the tool is not in this band.
    return static_cast<int>(m_ferramentas.indexOf(const_cast<Ferramenta*>(f)));
}

Ferramenta* Banda::novaFerramenta(int id, const QString& n) {
    return new Ferramenta(m_barra, this, id, n);
}

Ferramenta* Banda::adiciona(int id, const QString& n) {
    Ferramenta* f = novaFerramenta(id, n);
    m_ferramentas.append(f);
    reconstroi();
    return f;
}

Ferramenta* Banda::insere(int pos, const Ferramenta& modelo) {
    // Valid positions run from -1 to the tool count; with 3 tools, both 3 and -1 append.
    if (pos < -1 || pos > m_ferramentas.size())
        ForaDosLimites(QStringLiteral("posição %1 da banda %2").arg(pos).arg(nome()));
    Ferramenta* f = novaFerramenta(modelo.id(), modelo.nome());
    // The copy is a new tool with the model's id and name that then takes the rest of the model's
    // properties; the model stays where it is.
    f->copiaDe(modelo);
    m_ferramentas.insert(pos == -1 ? m_ferramentas.size() : pos, f);
    reconstroi();
    return f;
}

void Banda::remove(int pos) {
    Ferramenta* f = ferramenta(pos);
    m_ferramentas.removeAt(pos);
    // The tool's actions leave the widget before the tool itself is deleted later.
    if (m_widget) {
        m_widget->removeAction(f->m_separador);
        m_widget->removeAction(f->m_acao);
    }
    // The tool may be the one whose click is running right now.
    f->m_banda = nullptr;
    f->m_barra = nullptr;
    f->deleteLater();
}

void Banda::removeTodas() {
    // Removing from the end keeps each index valid until the band is empty.
    while (!m_ferramentas.isEmpty())
        remove(static_cast<int>(m_ferramentas.size()) - 1);
}

void Banda::exibePopup(int x, int y) {
    QMenu* m = menu();
    // Only a popup band has a menu; other bands ignore the call.
    if (!m)
        return;
    const QPoint p = (x == -1 && y == -1) ? QCursor::pos() : QPoint(x, y);
    m->popup(p);
}

qint32 Banda::areaDoca() const {
    auto* mw = qobject_cast<QMainWindow*>(m_barra->janela());
    // A docked toolbar reports its live area; otherwise the stored value is returned, as for the
    // break and the position below.
    if (mw && barraFerramentas())
        return static_cast<qint32>(mw->toolBarArea(barraFerramentas()));
    return m_area;
}

qint16 Banda::quebraAntes() const {
    auto* mw = qobject_cast<QMainWindow*>(m_barra->janela());
    if (mw && barraFerramentas())
        return mw->toolBarBreak(barraFerramentas()) ? 1 : 0;
    return m_quebra;
}

qint32 Banda::posX() const {
    return barraFerramentas() ? barraFerramentas()->x() : m_x;
}
qint32 Banda::posY() const {
    return barraFerramentas() ? barraFerramentas()->y() : m_y;
}

void Banda::defineAtributos(const QString& a1, qint32 area, qint16 quebra, qint32 x, qint32 y) {
    defineLegenda(a1);
    // Only Qt's single areas are accepted: any other value, for instance 0 or 3, becomes the top
    // area.
    const bool valida = area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea ||
                        area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
    m_area = valida ? area : Qt::TopToolBarArea;
    m_quebra = quebra;
    // x and y are only stored: a docked toolbar is not moved by them, and posX and posY report its
    // actual position while the toolbar exists.
    m_x = x;
    m_y = y;
    auto* mw = qobject_cast<QMainWindow*>(m_barra->janela());
    if (mw && barraFerramentas()) {
        // Docked again at the end of its area, in the order the bands are restored.
        mw->addToolBar(static_cast<Qt::ToolBarArea>(m_area), barraFerramentas());
        if (m_quebra)
            mw->insertToolBarBreak(barraFerramentas());
        barraFerramentas()->setVisible(m_visivel);
    }
}

void Banda::reconstroi() {
    if (!m_widget)
        return;
    // Every action is taken off and put back in list order, each tool's separator before its
    // action, so the widget mirrors m_ferramentas; sub-bands are linked once all the actions are
    // placed.
    for (QAction* a : m_widget->actions())
        m_widget->removeAction(a);
    for (Ferramenta* f : m_ferramentas) {
        m_widget->addAction(f->m_separador);
        m_widget->addAction(f->m_acao);
    }
    for (Ferramenta* f : m_ferramentas)
        f->ligaSubBanda();
}

} // namespace zub::controles
