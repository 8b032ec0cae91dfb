// The folder's properties and what it holds, the binding of its window, its selection, view
// and sorting, and the action tools it places in the bars.
#include "Dlls/MDIdll/clsPasta.h"

#include "Dlls/MDIdll/clsAcoes.h"
#include "Dlls/MDIdll/clsCategorias.h"
#include "Dlls/MDIdll/clsColunas.h"
#include "Dlls/MDIdll/clsCustomizaForm.h"
#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"
#include "Dlls/MDIdll/controles/RotinasSorvane.h"
#include "plataforma/Erro.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zub {

using controles::Banda;
using controles::Barra;
using controles::Ferramenta;
using controles::ListaVisual;

// The position in this array is the list's view value. MarcaFerramentaExibicao ticks entry view
// and unticks the other three.
const FerramentaPadrao clsPasta::FerramentasExibicao[4] = {
    FerramentaPadrao::IconesGrandes, FerramentaPadrao::IconesPequenos, FerramentaPadrao::Lista,
    FerramentaPadrao::Detalhes};

// The colour is read as 0x00BBGGRR, with red in the low byte. For example, 0x00FF00C0 gives red
// 192, green 0 and blue 255, and the top byte is ignored.
QColor clsPasta::CorDaMascara(quint32 c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

controles::RotinasSorvane& clsPasta::Rotinas() {
    // The routines object is the one the root's constructor placed in the component-wide state.
    // Without a root built first, this ends in an error.
    EstadoMirvale& e = estadoMirvale();
    if (!e.rotinasSorvane)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("rotinas"));
    return *e.rotinasSorvane;
}

// The actions exist from construction and are bound to this folder. Categories, columns and items
// are only created when first read.
clsPasta::clsPasta() : m_acoes(std::make_shared<clsAcoes>(this)) {}

clsPasta::~clsPasta() {
    soltaJanela();
}

// ---------------------------------------------------------------------------------------
// What the folder holds

std::shared_ptr<clsCategorias> clsPasta::Categorias() const {
    // The field is mutable, so a const read can create the collection. Later reads return the same
    // object until defineCategorias replaces it.
    if (!m_categorias)
        m_categorias = std::make_shared<clsCategorias>();
    return m_categorias;
}

std::shared_ptr<clsColunas> clsPasta::Colunas() const {
    if (!m_colunas)
        m_colunas = std::make_shared<clsColunas>();
    return m_colunas;
}

std::shared_ptr<clsItens> clsPasta::Itens() const {
    if (!m_itens)
        m_itens = std::make_shared<clsItens>();
    return m_itens;
}

void clsPasta::defineIcon(const QIcon& v) {
    // When no window is bound, the icon is only stored. Inicializa applies it to the window and
    // its MDI child when they are bound.
    m_icon = v;
    if (m_janela)
        m_janela->setWindowIcon(v);
    if (m_sub)
        m_sub->setWindowIcon(v);
}

Ferramenta* clsPasta::FerramMenuPrinc() const {
    return m_ferramMenuPrinc;
}
void clsPasta::defineFerramMenuPrinc(Ferramenta* f) {
    m_ferramMenuPrinc = f;
}
Barra* clsPasta::ActiveBarAcoes() const {
    return m_barraAcoes;
}
void clsPasta::defineActiveBarAcoes(Barra* b) {
    m_barraAcoes = b;
}
Banda* clsPasta::BarraAcoes() const {
    return m_bandaAcoes;
}
void clsPasta::defineBarraAcoes(Banda* b) {
    m_bandaAcoes = b;
}

void clsPasta::defineFormdeEdicao(QWidget* f) {
    // Only a top-level window or nullptr is accepted.
    if (f && !f->isWindow())
        ErroMirvale(errosMirvale::TipoIncompativel, QStringLiteral("FormdeEdicao"));
    m_formEdicao = f;
}

clsKvInterface* clsPasta::raiz() const {
    // The root is held by a QPointer, so a destroyed root is reported here like one that was never
    // set.
    if (!m_raiz)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("pasta %1 sem raiz").arg(m_name));
    return m_raiz;
}

Barra* clsPasta::barraMDI() const {
    Barra* b = raiz()->ActiveBarMDI();
    if (!b)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("barra da janela principal"));
    return b;
}

ListaVisual* clsPasta::listaObrigatoria() const {
    if (!m_lista)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("lista da pasta %1").arg(m_name));
    return m_lista;
}

// A standard tool that must exist in the main bar.
Ferramenta* clsPasta::padrao(int f) const {
    // f is a FerramentaPadrao value. When the slot is empty, the error names the tool; for
    // example, f = 15 reports "ferramenta Copiar".
    Ferramenta* t = raiz()->Ferramenta(static_cast<FerramentaPadrao>(f));
    if (!t)
        ErroMirvale(
            errosMirvale::ObjetoNaoDefinido,
            QStringLiteral("ferramenta %1").arg(NomeFerramentaPadrao(static_cast<FerramentaPadrao>(f))));
    return t;
}

// ---------------------------------------------------------------------------------------
// Binding the window

void clsPasta::Inicializa(clsKvInterface* oKvInterf, int nEstiloPasta,
                          std::optional<ControlesPasta> aControles) {
    if (!oKvInterf)
        ErroMirvale(errosMirvale::TipoIncompativel, QStringLiteral("a raiz não é um clsKvInterface"));
    // The root and style are kept for any style, but only epSelecaoComListView with controls goes
    // on to bind a window.
    m_raiz = oKvInterf;
    m_estilo = nEstiloPasta;
    if (nEstiloPasta != epSelecaoComListView)
        return;
    if (!aControles)
        return;
    const ControlesPasta& c = *aControles;
    if (c.janela) {
        QMdiArea* area = raiz()->AreaMDI();
        // The MDI child is the window itself, or its parent, or a new child added to the main
        // window's MDI area. Only the last case needs the area to exist.
        auto* sub = qobject_cast<QMdiSubWindow*>(c.janela);
        if (!sub)
            sub = qobject_cast<QMdiSubWindow*>(c.janela->parentWidget());
        if (!sub) {
            if (!area)
                ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("área MDI da janela principal"));
            sub = area->addSubWindow(c.janela);
        }
        // Rebinding to another child releases the old one. That also clears the list and total,
        // which are set again below only when aControles supplies them.
        if (m_sub && m_sub != sub)
            soltaJanela();
        m_janela = c.janela;
        m_sub = sub;
        // Closing the child deletes it. The QPointers then become null, and Inicializada returns
        // false.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->installEventFilter(this);
        if (area) {
            // Any previous connection is dropped, so activations raise subjanelaAtivada only once
            // each.
            disconnect(m_conexaoArea);
            m_conexaoArea = connect(area, &QMdiArea::subWindowActivated, this, &clsPasta::subjanelaAtivada);
        }
        // This marks the first Show as pending. The stored layout is keyed by "Pasta:" plus the
        // plural.
        CarregaJanela();
        c.janela->setWindowTitle(m_plural);
        sub->setWindowTitle(m_plural);
        c.janela->setProperty("Tag", m_plural);
        c.janela->setWindowIcon(m_icon);
        sub->setWindowIcon(m_icon);
        barraMDI()->instalaAtalhos(sub);
    }
    if (c.lista)
        m_lista = c.lista;
    if (c.total)
        m_total = c.total;
    if (c.barra)
        m_barraAcoes = c.barra;
    if (c.bandaAcoes)
        m_bandaAcoes = c.bandaAcoes;
    // Categories need both image lists. The list only takes them where it has none of its own.
    if (c.iconesGrandes && c.iconesPequenos) {
        Categorias()->Inicializa(c.iconesGrandes, c.iconesPequenos);
        if (c.lista && !c.lista->icones())
            c.lista->defineIcones(c.iconesGrandes);
        if (c.lista && !c.lista->iconesPequenos())
            c.lista->defineIconesPequenos(c.iconesPequenos);
    }
    // Columns and items are bound only when both the list and the total label are supplied.
    if (c.lista && c.total) {
        Colunas()->Inicializa(c.lista, c.total);
        Itens()->Inicializa(this, c.lista, Categorias(), c.total);
        c.total->setText(MontaTotalItens(*this));
    }
}

bool clsPasta::Inicializada() const {
    // Both the MDI child and the bound window must still exist.
    return !m_sub.isNull() && !m_janela.isNull();
}

quintptr clsPasta::HWnd() const {
    if (!m_sub)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("janela da pasta %1").arg(m_name));
    // The identity is the address of the MDI child, as an integer. Without a bound window this
    // ends in an error.
    return reinterpret_cast<quintptr>(m_sub.data());
}

void clsPasta::CarregaJanela() {
    // While this flag is set, HabilitaAcoes does nothing. The first Show then loads the stored
    // layout and builds the action tools, once.
    m_primeiroShowPendente = true;
    if (!m_customiza)
        m_customiza = std::make_unique<clsCustomizaForm>();
    m_customiza->Inicializa(m_sub, QStringLiteral("Pasta:") + m_plural);
}

void clsPasta::soltaJanela() {
    // Only the binding is released: the root, the customisation object and the action bands stay.
    // m_ativa is reset so that the next activation runs again.
    if (m_sub)
        m_sub->removeEventFilter(this);
    disconnect(m_conexaoArea);
    m_sub = nullptr;
    m_janela = nullptr;
    m_lista = nullptr;
    m_total = nullptr;
    m_ativa = false;
}

// ---------------------------------------------------------------------------------------
// Selection, view and sorting

void clsPasta::SelecionarTudo() {
    ListaVisual* l = listaObrigatoria();
    // Rows are 1-based up to the count inclusive. An empty list still refreshes the action tools.
    for (int r = 1; r <= l->contaItens(); ++r)
        l->defineSelecionado(r, true);
    HabilitaAcoes();
}

void clsPasta::InverterSelecao() {
    ListaVisual* l = listaObrigatoria();
    for (int r = 1; r <= l->contaItens(); ++r)
        l->defineSelecionado(r, !l->selecionado(r));
    HabilitaAcoes();
}

void clsPasta::RemoveSelecao(std::optional<int> Index) {
    ListaVisual* l = listaObrigatoria();
    // An absent or out-of-range Index deselects nothing; for example, 6 in a list of 5 is ignored.
    // The action tools are refreshed either way.
    if (Index && *Index >= 1 && *Index <= l->contaItens())
        l->defineSelecionado(*Index, false);
    HabilitaAcoes();
}

void clsPasta::SelecionaProximoItem(int iIndice) {
    ListaVisual* l = listaObrigatoria();
    const int n = l->contaItens();
    if (n == 0)
        return;
    // An out-of-range index falls back to the last row; for example, with 5 rows, 0 or 7 selects
    // row 5. An empty list returns without refreshing the action tools.
    l->defineSelecionado((iIndice >= 1 && iIndice <= n) ? iIndice : n, true);
}

std::optional<clsItem> clsPasta::SelectedItem() const {
    const int s = listaObrigatoria()->itemSelecionado();
    // A selected row of 0 means no row is selected.
    if (s == 0)
        return std::nullopt;
    return Itens()->Item(s);
}

void clsPasta::defineSelectedItem(const std::optional<clsItem>& item) {
    // nullopt passes 0, which clears the selection.
    listaObrigatoria()->defineItemSelecionado(item ? item->Index() : 0);
}

int clsPasta::View() const {
    return listaObrigatoria()->view();
}

void clsPasta::defineView(int v) {
    listaObrigatoria()->defineView(v);
    // Views outside 0..3 still reach the list, but tick no tool.
    MarcaFerramentaExibicao(v);
}

int clsPasta::Arrange() const {
    return listaObrigatoria()->arrange();
}
void clsPasta::defineArrange(int v) {
    listaObrigatoria()->defineArrange(v);
}

void clsPasta::AlinharIcones(int nArranjo) {
    ListaVisual* l = listaObrigatoria();
    // This acts only when the list has no arrangement set. nArranjo is applied and then set back
    // to 0, so it works for one step and the list stays unarranged.
    if (nArranjo != 0 && l->arrange() == 0) {
        l->defineArrange(nArranjo);
        l->defineArrange(0);
    }
}

void clsPasta::OrganizarIcones(int nNumColuna, int nOrdem) {
    ClassificaColuna(nNumColuna, nOrdem);
}

void clsPasta::ClassificaColuna(int nNumColuna, int nOrdem) {
    // nOrdem is ignored. The list's columns are 0-based, while Colunas is 1-based; for example,
    // nNumColuna 2 sorts list column 1 by the type of Colunas item 2.
    Q_UNUSED(nOrdem);
    ListaVisual* l = listaObrigatoria();
    Rotinas().ClassificaColuna(l, nNumColuna - 1, Colunas()->Item(nNumColuna).TypeCol(), 0);
}

void clsPasta::MarcaFerramentaExibicao(int view) {
    if (view < 0 || view > 3)
        return;
    // For example, view 2 ticks Lista and unticks the other three. Each of the four tools must
    // exist in the main bar, or padrao raises an error.
    for (int i = 0; i < 4; ++i)
        padrao(static_cast<int>(FerramentasExibicao[i]))->defineMarcada(i == view);
}

// ---------------------------------------------------------------------------------------
// Enabling the action tools

void clsPasta::HabilitaAcoes() {
    // Nothing happens before the first Show, when no actions menu is named, or when that menu band
    // is empty. This keeps the lookups below from running before MontaFerramentasAcoes has placed
    // the tools.
    if (m_menuAcoes.isEmpty() || m_primeiroShowPendente)
        return;
    Barra* bar = barraMDI();
    if (bar->banda(m_menuAcoes)->conta() == 0)
        return;
    ListaVisual* l = listaObrigatoria();
    int selecionados = 0;
    if (l->multiSelect()) {
        selecionados = l->contaSelecionados(2);
    } else if (const int s = l->itemSelecionado(); s != 0) {
        // A click on empty space leaves the row the list still reports: it counts.
        l->defineSelecionado(s, true);
        selecionados = 1;
    }
    const bool temBanda = m_bandaAcoes && m_bandaAcoes->conta() > 0;
    // haSempre actions are always enabled, haCom1ItemSelec actions need exactly one selected row,
    // and every other kind needs at least one. For example, with 3 rows selected, only the
    // haCom1ItemSelec actions are disabled.
    for (int i = 1; i <= m_acoes->Count(); ++i) {
        const std::shared_ptr<clsAcao> a = m_acoes->Item(i);
        bool habilitada = true;
        switch (a->Habilita()) {
        case haSempre:
            habilitada = true;
            break;
        case haCom1ItemSelec:
            habilitada = selecionados == 1;
            break;
        default:
            habilitada = selecionados >= 1;
            break;
        }
        bar->banda(a->MenuAcao())->ferramenta(a->Name())->defineHabilitada(habilitada);
        // The bar tool is looked up under the same test MontaFerramentasAcoes used to place it, so
        // only actions that got a bar tool are touched.
        if (temBanda && !a->Icon().isNull() && a->OrdemBarra() != 0)
            m_bandaAcoes->ferramenta(a->Name())->defineHabilitada(habilitada);
    }
}

// ---------------------------------------------------------------------------------------
// Showing, hiding and the action tools

void clsPasta::Show() {
    if (!m_sub)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("janela da pasta %1").arg(m_name));
    // The stored layout and the action tools are set up only on the first Show after binding. The
    // tools are built before the activation below, so Ativacao finds them.
    if (m_primeiroShowPendente) {
        // The list stays hidden while the window takes its stored state and size: each change
        // of state shows the window's controls anew, and a list shown at a size it is about to
        // lose lays all its rows out for nothing (tens of thousands in a large folder). It is
        // shown with the window below, once, at its final size.
        const bool escondeLista = m_lista && !m_lista->isHidden();
        if (escondeLista)
            m_lista->hide();
        m_customiza->CarregaCustomizacao();
        // The child is hidden after the layout is loaded and shown again just below, so it appears
        // once with its restored state.
        m_sub->hide();
        if (escondeLista)
            m_lista->show();
        MontaFerramentasAcoes();
        m_primeiroShowPendente = false;
    }
    if (m_sub->isHidden())
        m_sub->show();
    if (QMdiArea* area = raiz()->AreaMDI()) {
        area->setActiveSubWindow(m_sub);
        // Restoring the layout may have made the window the active one before its tools
        // existed; the activation is due now.
        if (area->activeSubWindow() == m_sub && !m_ativa) {
            m_ativa = true;
            Ativacao();
        }
    }
    m_sub->setFocus();
    if (m_lista)
        m_lista->setFocus();
    // Making this the root's active folder forwards its ExecutaAcao through the root from now on.
    raiz()->definePastaAtiva(this);
    m_movimentaReg = false;
}

void clsPasta::Hide() {
    if (!m_sub)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("janela da pasta %1").arg(m_name));
    EstadoMirvale& e = estadoMirvale();
    // The shared window state is put back after the hide. m_ocultando is raised only for the hide,
    // so the event filter can see that the window is being hidden.
    const short antes = e.iEstadoJanelas;
    m_ocultando = true;
    m_sub->hide();
    m_ocultando = false;
    e.iEstadoJanelas = antes;
}

int clsPasta::PosicaoFerramenta(Banda* banda, int ordem) {
    // This returns the first index whose tag is 0 or greater than ordem, or -1 when there is none.
    // For example, tags [10, 20, 0] give 1 for ordem 15 and 2 for ordem 25, and tags [10, 20] give
    // -1 for ordem 30.
    for (int i = 0; i < banda->conta(); ++i) {
        const int tag = banda->ferramenta(i)->tag();
        if (tag == 0 || tag > ordem)
            return i;
    }
    return -1;
}

void clsPasta::MontaFerramentasAcoes() {
    Barra* bar = barraMDI();
    const QColor mascara = CorDaMascara(raiz()->MaskColor());
    bool multipla = false;
    for (int i = 1; i <= m_acoes->Count(); ++i) {
        const std::shared_ptr<clsAcao> a = m_acoes->Item(i);
        // The new tool goes in where its order puts it; Add left it at the end.
        Banda* menu = bar->banda(a->MenuAcao());
        Ferramenta* t = menu->adiciona(0, a->Name());
        t->defineInicioGrupo(a->BeginGroup());
        t->defineLegenda(a->Caption());
        t->defineFigura(0, a->Icon(), mascara);
        t->defineTag(a->OrdemMenu());
        t->defineTeclaAtalho(a->ShortcutKey());
        const int pos = PosicaoFerramenta(menu, a->OrdemMenu());
        menu->insere(pos, *t);
        menu->remove(menu->conta() - 1);

        // An action gets a tool in the folder's own bar only when it has an icon and a non-zero
        // bar order.
        if (m_bandaAcoes && !a->Icon().isNull() && a->OrdemBarra() != 0) {
            Ferramenta* b = m_bandaAcoes->adiciona(0, a->Name());
            const int posBarra = PosicaoFerramenta(m_bandaAcoes, a->OrdemBarra());
            b->defineInicioGrupo(a->BeginGroup());
            b->defineLegenda(a->Caption());
            b->defineDica(a->ToolTipText());
            b->defineFigura(0, a->Icon(), mascara);
            b->defineTag(a->OrdemBarra());
            b->defineTeclaAtalho(a->ShortcutKey());
            m_bandaAcoes->insere(posBarra, *b);
            m_bandaAcoes->remove(m_bandaAcoes->conta() - 1);
        }
        // The list becomes multi-select when any action needs several rows selected. Otherwise it
        // is single-select.
        if (a->Habilita() == haComVariosItensSelec)
            multipla = true;
    }
    listaObrigatoria()->defineMultiSelect(multipla);
    Rotinas().ToolIDsActiveBar(*bar);
    if (!m_menuAcoes.isEmpty())
        Rotinas().LetrasAtalhoActiveBar(*bar, bar->banda(m_menuAcoes), true);
    if (m_bandaAcoes) {
        // An action band with no tools is hidden.
        m_bandaAcoes->defineVisivel(m_bandaAcoes->conta() > 0);
        if (m_barraAcoes)
            Rotinas().ToolIDsActiveBar(*m_barraAcoes);
    }
}

void clsPasta::LimpaBanda(Barra* barra, const QString& nomeBanda, QList<QString>& vistas) {
    // Every band name visited is recorded, so a sub-band reached twice, or a loop of bands, is
    // cleared only once. For example, band A with a tool opening B, and B with a tool opening A: B
    // is visited, A is skipped, B is emptied, then A.
    if (vistas.contains(nomeBanda))
        return;
    vistas.append(nomeBanda);
    Banda* banda = barra->banda(nomeBanda);
    for (Ferramenta* f : banda->ferramentas()) {
        if (!f->subBanda().isEmpty() && barra->achaBanda(f->subBanda()))
            LimpaBanda(barra, f->subBanda(), vistas);
    }
    // Sub-bands are emptied before the band whose tools open them.
    banda->removeTodas();
}

} // namespace zub
