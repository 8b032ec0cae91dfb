/*
 * Keeps one window's tool catalogue and its bands, and turns clicks and shortcut keys into the
 * clique signal. Catalogue tools have the bar as parent and no band, band tools sit in each band's
 * list, and todasFerramentas joins both, catalogue first, for work that must reach every tool.
 * Sub-band links go by name, so they are resolved again whenever a band is added or removed, and a
 * tool may name a band before it exists. Keys reach teclaPressionada through a FiltroAtalhos that
 * instalaAtalhos puts on the application; they are turned into codes and matched against tools
 * reachable from shown non-popup bands.
 */
#include "Dlls/MDIdll/controles/Barra.h"

#include "Dlls/MDIdll/controles/ErrosControles.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPoint>
#include <QSet>

#include <functional>

namespace zub::controles {

namespace {

// Sees the key presses of one window's widgets before they do.
class FiltroAtalhos : public QObject {
public:
    // Parented to the window, so it is deleted with it, and deletion also takes it off the
    // application's filter list; the QPointers cover a bar or window deleted first.
    FiltroAtalhos(Barra* barra, QWidget* janela) : QObject(janela), m_barra(barra), m_janela(janela) {}
    Barra* barra() const { return m_barra; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType() || !m_barra || !m_janela)
            return false;
        auto* w = static_cast<QWidget*>(o);
        // A key travels up from the focus widget; look at it once, where it starts.
        QWidget* foco = QApplication::focusWidget();
        // A key a widget ignores goes on to its parents, and the filter sees each step; only the
        // focus widget passes, or the top-level window when nothing has focus.
        if (w != (foco ? foco : w->window()))
            return false;
        // The filter sits on the whole application, so keys of other windows are let through;
        // returning true swallows the key.
        if (w != m_janela && !m_janela->isAncestorOf(w))
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        return m_barra->teclaPressionada(k->key(), k->modifiers());
    }

private:
    QPointer<Barra> m_barra;
    QPointer<QWidget> m_janela;
};

} // namespace

Barra::Barra(QWidget* janela) : QObject(janela), m_janela(janela) {}

Barra::~Barra() {
    // Menus first lose the tools that open them, then go with their bands.
    for (Ferramenta* f : todasFerramentas())
        f->m_acao->setMenu(static_cast<QMenu*>(nullptr));
    // Bands are deleted at once; catalogue tools are children of the bar and go with it.
    qDeleteAll(m_bandas);
    m_bandas.clear();
}

// Duplicate names are accepted; lookups by name find the first.
Ferramenta* Barra::adicionaFerramenta(int id, const QString& nome) {
    auto* f = new Ferramenta(this, nullptr, id, nome);
    m_catalogo.append(f);
    return f;
}

Ferramenta* Barra::achaFerramenta(const QString& nome) const {
    for (Ferramenta* f : m_catalogo) {
        if (f->objectName() == nome)
            return f;
    }
    return nullptr;
}

// NaoEncontrado throws 35601 and never returns, so no return follows it.
Ferramenta* Barra::ferramenta(const QString& nome) const {
    if (Ferramenta* f = achaFerramenta(nome))
        return f;
    NaoEncontrado(QStringLiteral("ferramenta %1").arg(nome));
}

// A tool not in the catalogue, band tools included, is left alone; clearing m_barra stops its
// click and propagation reaching the bar before the deferred delete.
void Barra::removeFerramenta(Ferramenta* f) {
    if (m_catalogo.removeOne(f)) {
        f->m_barra = nullptr;
        f->deleteLater();
    }
}

Banda* Barra::banda(int pos) const {
    // 0-based: with 3 bands, pos 3 throws 35600.
    if (pos < 0 || pos >= m_bandas.size())
        ForaDosLimites(QStringLiteral("banda %1").arg(pos));
    return m_bandas.at(pos);
}

Banda* Barra::achaBanda(const QString& nome) const {
    for (Banda* b : m_bandas) {
        if (b->objectName() == nome)
            return b;
    }
    return nullptr;
}

Banda* Barra::banda(const QString& nome) const {
    if (Banda* b = achaBanda(nome))
        return b;
    NaoEncontrado(QStringLiteral("banda %1").arg(nome));
}

int Barra::indiceBanda(const Banda* b) const {
    // -1 when the band is not held.
    return static_cast<int>(m_bandas.indexOf(const_cast<Banda*>(b)));
}

Banda* Barra::adicionaBanda(const QString& nome, TipoBanda tipo) {
    auto* b = new Banda(this, nome, tipo);
    m_bandas.append(b);
    // achaBanda finds the first band of a name, so a second band with an existing name links no
    // tool.
    ligaSubBandas(nome);
    return b;
}

void Barra::removeBanda(Banda* b) {
    // Taking it out of the list first keeps achaBanda from finding it in the relinking below.
    if (!m_bandas.removeOne(b))
        return;
    const QString nome = b->nome();
    for (Ferramenta* f : todasFerramentas()) {
        if (f->m_subBanda == nome)
            f->m_acao->setMenu(static_cast<QMenu*>(nullptr));
    }
    b->deleteLater();
    // Another band of that name, if any, now opens from those tools.
    ligaSubBandas(nome);
}

QList<Ferramenta*> Barra::todasFerramentas() const {
    QList<Ferramenta*> r = m_catalogo;
    for (Banda* b : m_bandas)
        r += b->m_ferramentas;
    return r;
}

void Barra::ligaSubBandas(const QString& nome) {
    for (Ferramenta* f : todasFerramentas()) {
        if (f->m_subBanda == nome)
            f->ligaSubBanda();
    }
}

void Barra::recalculaLayout() {
    for (Banda* b : m_bandas) {
        // Popup bands are left alone; their menus show only through exibePopup.
        if (b->m_widget && b->m_tipo != TipoBanda::Popup)
            b->m_widget->setVisible(b->m_visivel);
    }
}

// Depth-first from each shown non-popup band in band order; vistas stops loops such as a popup
// whose tool opens the popup that led to it. Hidden tools are skipped with their sub-bands, while
// a disabled tool with the key does not stop the search.
Ferramenta* Barra::ferramentaDaTecla(int codigo) const {
    QSet<const Banda*> vistas;
    std::function<Ferramenta*(const Banda*)> busca = [&](const Banda* b) -> Ferramenta* {
        if (vistas.contains(b))
            return nullptr;
        vistas.insert(b);
        for (Ferramenta* f : b->m_ferramentas) {
            if (!f->m_visivel)
                continue;
            if (f->m_tecla == codigo && f->m_habilitada)
                return f;
            if (!f->m_subBanda.isEmpty()) {
                if (const Banda* sub = achaBanda(f->m_subBanda); sub && sub->tipo() == TipoBanda::Popup) {
                    if (Ferramenta* r = busca(sub))
                        return r;
                }
            }
        }
        return nullptr;
    };
    for (const Banda* b : m_bandas) {
        if (b->tipo() != TipoBanda::Popup && b->visivel()) {
            if (Ferramenta* r = busca(b))
                return r;
        }
    }
    return nullptr;
}

bool Barra::teclaPressionada(int teclaQt, Qt::KeyboardModifiers mods) {
    const int codigo = CodigoDaTecla(teclaQt, mods);
    // Code 0 returns false, so keys with no code reach their widget; Ctrl+S gives code 19.
    if (codigo == 0)
        return false;
    Ferramenta* f = ferramentaDaTecla(codigo);
    if (!f)
        return false;
    clica(f);
    return true;
}

void Barra::instalaAtalhos(QWidget* janela) {
    if (!janela)
        return;
    // A second call for the same window and bar installs nothing; the filter is found among the
    // window's children because it is parented there.
    for (QObject* o : janela->children()) {
        auto* filtro = dynamic_cast<FiltroAtalhos*>(o);
        if (filtro && filtro->barra() == this)
            return;
    }
    qApp->installEventFilter(new FiltroAtalhos(this, janela));
}

void Barra::clica(Ferramenta* f) {
    if (f)
        emit clique(f);
}

void Barra::pedeListaBarras(const QPoint& p) {
    Banda* b = achaBanda(BandaListaBarras);
    // Created as a popup on first demand and reused afterwards; shown only when the window put
    // something in it.
    if (!b)
        b = adicionaBanda(BandaListaBarras, TipoBanda::Popup);
    emit listaBarras(b);
    if (b->conta() > 0)
        b->exibePopup(p.x(), p.y());
}

void Barra::guardaDesenho() {
    // Only the first call records, and only normal bands.
    if (m_temDesenho)
        return;
    m_temDesenho = true;
    for (const Banda* b : m_bandas) {
        if (b->tipo() != TipoBanda::Normal)
            continue;
        DesenhoBanda d;
        d.nome = b->nome();
        d.visivel = b->visivel();
        for (const Ferramenta* f : b->ferramentas()) {
            d.ferramentas << f->nome();
            if (!f->visivel())
                d.ocultas << f->nome();
        }
        m_desenho << d;
    }
}

bool Barra::ocultaNoDesenho(const QString& banda, const QString& ferramenta) const {
    for (const DesenhoBanda& d : m_desenho) {
        // The first band of that name decides; false when nothing was recorded.
        if (d.nome == banda)
            return d.ocultas.contains(ferramenta);
    }
    return false;
}

Ferramenta* Barra::insereDoCatalogo(Banda* b, int pos, const QString& nome) {
    const Ferramenta* modelo = achaFerramenta(nome);
    if (!modelo)
        return nullptr;
    Ferramenta* f = b->insere(pos, *modelo);
    // A catalogue tool may be shown while this band's copy stays hidden, as the band was built.
    if (ocultaNoDesenho(b->nome(), nome))
        f->defineVisivel(false);
    return f;
}

} // namespace zub::controles
