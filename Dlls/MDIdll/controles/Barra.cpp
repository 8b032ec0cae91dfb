#include "Dlls/MDIdll/controles/Barra.h"

#include "plataforma/Erro.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace zub::controles {

namespace {

[[noreturn]] void ForaDosLimites(const QString& o) {
    throw Erro(ErroIndiceForaLimites, QStringLiteral("Índice fora dos limites: %1").arg(o));
}
[[noreturn]] void NaoEncontrado(const QString& o) {
    throw Erro(ErroElementoNaoEncontrado, QStringLiteral("Elemento não encontrado: %1").arg(o));
}

// Function keys in the order of the codes: F1..F9, F11, F12 (there is no F10).
int IndiceFuncao(int tecla) {
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F9)
        return tecla - Qt::Key_F1;
    if (tecla == Qt::Key_F11)
        return 9;
    if (tecla == Qt::Key_F12)
        return 10;
    return -1;
}

int TeclaFuncao(int i) {
    return i < 9 ? Qt::Key_F1 + i : (i == 9 ? Qt::Key_F11 : Qt::Key_F12);
}

QString SemAcelerador(const QString& s) {
    QString r;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&'))
                r += QLatin1Char('&'), ++i;
            continue;
        }
        r += s[i];
    }
    return r;
}

// Sees the key presses of one window's widgets before they do.
class FiltroAtalhos : public QObject {
public:
    FiltroAtalhos(Barra* barra, QWidget* janela) : QObject(janela), m_barra(barra), m_janela(janela) {}
    Barra* barra() const { return m_barra; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType() || !m_barra || !m_janela)
            return false;
        auto* w = static_cast<QWidget*>(o);
        // A key travels up from the focus widget; look at it once, where it starts.
        QWidget* foco = QApplication::focusWidget();
        if (w != (foco ? foco : w->window()))
            return false;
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

QKeySequence SequenciaDoCodigo(int c) {
    if (c >= 1 && c <= 26)
        return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_A + c - 1));
    struct Faixa {
        int inicio;
        Qt::KeyboardModifiers mods;
    };
    static const Faixa faixas[] = {{27, Qt::NoModifier},
                                   {38, Qt::ControlModifier},
                                   {49, Qt::ShiftModifier},
                                   {60, Qt::ShiftModifier | Qt::ControlModifier}};
    for (const Faixa& f : faixas) {
        if (c >= f.inicio && c < f.inicio + 11)
            return QKeySequence(QKeyCombination(f.mods, static_cast<Qt::Key>(TeclaFuncao(c - f.inicio))));
    }
    switch (c) {
    case 71:
        return QKeySequence(Qt::CTRL | Qt::Key_Insert);
    case 72:
        return QKeySequence(Qt::SHIFT | Qt::Key_Insert);
    case 73:
        return QKeySequence(Qt::Key_Delete);
    case 74:
        return QKeySequence(Qt::SHIFT | Qt::Key_Delete);
    case 75:
        return QKeySequence(Qt::ALT | Qt::Key_Backspace);
    default:
        return {};
    }
}

int CodigoDaTecla(int tecla, Qt::KeyboardModifiers mods) {
    mods &= (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::ControlModifier && tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
        return tecla - Qt::Key_A + 1;
    if (const int f = IndiceFuncao(tecla); f >= 0) {
        if (mods == Qt::NoModifier)
            return 27 + f;
        if (mods == Qt::ControlModifier)
            return 38 + f;
        if (mods == Qt::ShiftModifier)
            return 49 + f;
        if (mods == (Qt::ShiftModifier | Qt::ControlModifier))
            return 60 + f;
        return 0;
    }
    if (tecla == Qt::Key_Insert && mods == Qt::ControlModifier)
        return 71;
    if (tecla == Qt::Key_Insert && mods == Qt::ShiftModifier)
        return 72;
    if (tecla == Qt::Key_Delete && mods == Qt::NoModifier)
        return 73;
    if (tecla == Qt::Key_Delete && mods == Qt::ShiftModifier)
        return 74;
    if (tecla == Qt::Key_Backspace && mods == Qt::AltModifier)
        return 75;
    return 0;
}

// ---------------------------------------------------------------------------------------
// Ferramenta

Ferramenta::Ferramenta(Barra* barra, Banda* banda, int id, const QString& nome)
    : QObject(banda ? static_cast<QObject*>(banda) : static_cast<QObject*>(barra)), m_barra(barra),
      m_banda(banda), m_id(id) {
    setObjectName(nome);
    m_acao = new QAction(this);
    m_acao->setObjectName(nome);
    m_separador = new QAction(this);
    m_separador->setSeparator(true);
    m_separador->setVisible(false);
    connect(m_acao, &QAction::triggered, this, [this] {
        // The bar's tick is the code's to set, never the click's.
        m_acao->setChecked(m_marcada);
        if (m_barra)
            m_barra->clica(this);
    });
    connect(m_acao, &QAction::hovered, this, [this] {
        if (!m_barra)
            return;
        if (m_banda && m_banda->tipo() == TipoBanda::BarraMenus)
            emit m_barra->tituloMenuSobre(this);
        else
            emit m_barra->ferramentaSobre(this);
    });
    atualizaTexto();
}

Ferramenta::~Ferramenta() = default;

template <class F> void Ferramenta::propaga(F f) {
    f(*this);
    if (m_banda || !m_barra)
        return;
    for (Banda* b : m_barra->m_bandas) {
        for (Ferramenta* t : b->m_ferramentas) {
            if (t->objectName() == objectName())
                f(*t);
        }
    }
}

void Ferramenta::defineNome(const QString& nome) {
    setObjectName(nome);
    m_acao->setObjectName(nome);
}

void Ferramenta::defineLegenda(const QString& s) {
    propaga([&](Ferramenta& t) {
        t.m_legenda = s;
        t.atualizaTexto();
    });
}

void Ferramenta::defineDescricao(const QString& s) {
    propaga([&](Ferramenta& t) { t.m_descricao = s; });
}

void Ferramenta::defineDica(const QString& s) {
    propaga([&](Ferramenta& t) {
        t.m_dica = s;
        t.atualizaTexto();
    });
}

void Ferramenta::defineTeclaAtalho(int codigo) {
    m_tecla = codigo;
    atualizaTexto();
}

void Ferramenta::defineInicioGrupo(bool b) {
    m_grupo = b;
    atualizaVisibilidade();
}

void Ferramenta::defineHabilitada(bool b) {
    propaga([&](Ferramenta& t) {
        t.m_habilitada = b;
        t.m_acao->setEnabled(b);
    });
}

void Ferramenta::defineVisivel(bool b) {
    propaga([&](Ferramenta& t) {
        t.m_visivel = b;
        t.atualizaVisibilidade();
    });
}

void Ferramenta::defineMarcada(bool b) {
    propaga([&](Ferramenta& t) {
        t.m_marcada = b;
        t.m_acao->setCheckable(b);
        t.m_acao->setChecked(b);
    });
}

void Ferramenta::defineSubBanda(const QString& nome) {
    m_subBanda = nome;
    ligaSubBanda();
}

void Ferramenta::defineFigura(int indice, const QIcon& figura, std::optional<QColor> mascara) {
    if (indice != 0)
        ForaDosLimites(QStringLiteral("figura %1 da ferramenta %2").arg(indice).arg(nome()));
    QIcon f = figura;
    if (!figura.isNull() && mascara) {
        const QList<QSize> tamanhos = figura.availableSizes();
        QPixmap p = figura.pixmap(tamanhos.isEmpty() ? QSize(32, 32) : tamanhos.last());
        p.setMask(p.createMaskFromColor(*mascara, Qt::MaskInColor));
        f = QIcon(p);
    }
    propaga([&](Ferramenta& t) {
        t.m_figura = f;
        t.m_acao->setIcon(f);
    });
}

void Ferramenta::defineTexto(const QString& propriedade, const QString& valor) {
    if (propriedade.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
        defineLegenda(valor);
    else if (propriedade.compare(QLatin1String("ToolTipText"), Qt::CaseInsensitive) == 0)
        defineDica(valor);
    else if (propriedade.compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0)
        defineDescricao(valor);
    else
        throw Erro(438,
                   QStringLiteral("O objeto não aceita esta propriedade ou método: %1").arg(propriedade));
}

void Ferramenta::copiaDe(const Ferramenta& f) {
    m_id = f.m_id;
    m_legenda = f.m_legenda;
    m_descricao = f.m_descricao;
    m_dica = f.m_dica;
    m_tag = f.m_tag;
    m_tecla = f.m_tecla;
    m_grupo = f.m_grupo;
    m_habilitada = f.m_habilitada;
    m_visivel = f.m_visivel;
    m_marcada = f.m_marcada;
    m_subBanda = f.m_subBanda;
    m_categoria = f.m_categoria;
    m_figura = f.m_figura;
    m_acao->setEnabled(m_habilitada);
    m_acao->setCheckable(m_marcada);
    m_acao->setChecked(m_marcada);
    m_acao->setIcon(m_figura);
    atualizaTexto();
    atualizaVisibilidade();
    ligaSubBanda();
}

void Ferramenta::atualizaTexto() {
    QString texto = m_legenda;
    const QKeySequence tecla = SequenciaDoCodigo(m_tecla);
    if (!tecla.isEmpty())
        texto += QLatin1Char('\t') + tecla.toString(QKeySequence::NativeText);
    m_acao->setText(texto);
    m_acao->setIconText(SemAcelerador(m_legenda));
    m_acao->setToolTip(m_dica.isEmpty() ? SemAcelerador(m_legenda) : m_dica);
}

void Ferramenta::atualizaVisibilidade() {
    m_acao->setVisible(m_visivel);
    m_separador->setVisible(m_visivel && m_grupo);
}

void Ferramenta::ligaSubBanda() {
    Banda* sub = (m_barra && !m_subBanda.isEmpty()) ? m_barra->achaBanda(m_subBanda) : nullptr;
    QMenu* menu = sub ? sub->menu() : nullptr;
    if (m_acao->menu<QMenu*>() != menu)
        m_acao->setMenu(menu);
    if (m_banda) {
        if (QToolBar* tb = m_banda->barraFerramentas()) {
            if (auto* botao = qobject_cast<QToolButton*>(tb->widgetForAction(m_acao)))
                botao->setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Banda

Banda::Banda(Barra* barra, const QString& nome, TipoBanda tipo)
    : QObject(barra), m_barra(barra), m_legenda(nome), m_tipo(tipo) {
    setObjectName(nome);
    criaWidget();
}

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
        // The toggle menu of the main window would change the band behind the bar's back.
        t->setContextMenuPolicy(Qt::PreventContextMenu);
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
    if (pos < 0 || pos >= m_ferramentas.size())
        ForaDosLimites(QStringLiteral("ferramenta %1 da banda %2").arg(pos).arg(nome()));
    return m_ferramentas.at(pos);
}

Ferramenta* Banda::achaFerramenta(const QString& n) const {
    for (Ferramenta* f : m_ferramentas) {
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
    if (pos < -1 || pos > m_ferramentas.size())
        ForaDosLimites(QStringLiteral("posição %1 da banda %2").arg(pos).arg(nome()));
    Ferramenta* f = novaFerramenta(modelo.id(), modelo.nome());
    f->copiaDe(modelo);
    m_ferramentas.insert(pos == -1 ? m_ferramentas.size() : pos, f);
    reconstroi();
    return f;
}

void Banda::remove(int pos) {
    Ferramenta* f = ferramenta(pos);
    m_ferramentas.removeAt(pos);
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
    while (!m_ferramentas.isEmpty())
        remove(static_cast<int>(m_ferramentas.size()) - 1);
}

void Banda::exibePopup(int x, int y) {
    QMenu* m = menu();
    if (!m)
        return;
    const QPoint p = (x == -1 && y == -1) ? QCursor::pos() : QPoint(x, y);
    m->popup(p);
}

qint32 Banda::areaDoca() const {
    auto* mw = qobject_cast<QMainWindow*>(m_barra->janela());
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
    const bool valida = area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea ||
                        area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
    m_area = valida ? area : Qt::TopToolBarArea;
    m_quebra = quebra;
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
    for (QAction* a : m_widget->actions())
        m_widget->removeAction(a);
    for (Ferramenta* f : m_ferramentas) {
        m_widget->addAction(f->m_separador);
        m_widget->addAction(f->m_acao);
    }
    for (Ferramenta* f : m_ferramentas)
        f->ligaSubBanda();
}

// ---------------------------------------------------------------------------------------
// Barra

Barra::Barra(QWidget* janela) : QObject(janela), m_janela(janela) {}

Barra::~Barra() {
    // Menus first lose the tools that open them, then go with their bands.
    for (Ferramenta* f : todasFerramentas())
        f->m_acao->setMenu(static_cast<QMenu*>(nullptr));
    qDeleteAll(m_bandas);
    m_bandas.clear();
}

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

Ferramenta* Barra::ferramenta(const QString& nome) const {
    if (Ferramenta* f = achaFerramenta(nome))
        return f;
    NaoEncontrado(QStringLiteral("ferramenta %1").arg(nome));
}

void Barra::removeFerramenta(Ferramenta* f) {
    if (m_catalogo.removeOne(f)) {
        f->m_barra = nullptr;
        f->deleteLater();
    }
}

Banda* Barra::banda(int pos) const {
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
    return static_cast<int>(m_bandas.indexOf(const_cast<Banda*>(b)));
}

Banda* Barra::adicionaBanda(const QString& nome, TipoBanda tipo) {
    auto* b = new Banda(this, nome, tipo);
    m_bandas.append(b);
    ligaSubBandas(nome);
    return b;
}

void Barra::removeBanda(Banda* b) {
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
        if (b->m_widget && b->m_tipo != TipoBanda::Popup)
            b->m_widget->setVisible(b->m_visivel);
    }
}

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

} // namespace zub::controles
