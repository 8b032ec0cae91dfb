#include "Dlls/MDIdll/clsPasta.h"

#include "Dlls/MDIdll/clsAcoes.h"
#include "Dlls/MDIdll/clsColunas.h"
#include "Dlls/MDIdll/clsCustomizaForm.h"
#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"
#include "Dlls/MDIdll/controles/RotinasSorvane.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"

#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zub {

using controles::Banda;
using controles::Barra;
using controles::Ferramenta;
using controles::ListaVisual;

namespace {

QColor CorDaMascara(quint32 c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

controles::RotinasSorvane& Rotinas() {
    EstadoMirvale& e = estadoMirvale();
    if (!e.rotinasSorvane)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("rotinas"));
    return *e.rotinasSorvane;
}

const FerramentaPadrao FerramentasExibicao[] = {FerramentaPadrao::IconesGrandes,
                                                FerramentaPadrao::IconesPequenos, FerramentaPadrao::Lista,
                                                FerramentaPadrao::Detalhes};
const FerramentaPadrao FerramentasImpressao[] = {
    FerramentaPadrao::ConfigurarPagina, FerramentaPadrao::Imprimir, FerramentaPadrao::VisualizarImpressao};

} // namespace

clsPasta::clsPasta() : m_acoes(std::make_shared<clsAcoes>(this)) {}

clsPasta::~clsPasta() {
    soltaJanela();
}

// ---------------------------------------------------------------------------------------
// What the folder holds

std::shared_ptr<clsCategorias> clsPasta::Categorias() const {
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
    if (f && !f->isWindow())
        ErroMirvale(errosMirvale::TipoIncompativel, QStringLiteral("FormdeEdicao"));
    m_formEdicao = f;
}

clsKvInterface* clsPasta::raiz() const {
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
    Ferramenta* t = raiz()->Ferramenta(static_cast<FerramentaPadrao>(f));
    if (!t)
        ErroMirvale(
            errosMirvale::ObjetoNaoDefinido,
            QStringLiteral("ferramenta %1").arg(NomeFerramentaPadrao(static_cast<FerramentaPadrao>(f))));
    return t;
}

// Window events have no caller of the host to report to: their failures go to the error
// window, where "Repetir" runs the step again.
template <class F> void clsPasta::relata(const char* rotina, F passo) {
    for (;;) {
        try {
            passo();
            return;
        } catch (const Erro& e) {
            DadosErro d;
            d.form = m_plural;
            d.rotina = QString::fromLatin1(rotina);
            d.codigo = QString::number(e.numero());
            d.descricao = e.descricao();
            if (!dialogos().mostraErro(d))
                return;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Binding the window

void clsPasta::Inicializa(clsKvInterface* oKvInterf, int nEstiloPasta,
                          std::optional<ControlesPasta> aControles) {
    if (!oKvInterf)
        ErroMirvale(errosMirvale::TipoIncompativel, QStringLiteral("a raiz não é um clsKvInterface"));
    m_raiz = oKvInterf;
    m_estilo = nEstiloPasta;
    if (nEstiloPasta != epSelecaoComListView)
        return;
    if (!aControles)
        return;
    const ControlesPasta& c = *aControles;
    if (c.janela) {
        QMdiArea* area = raiz()->AreaMDI();
        auto* sub = qobject_cast<QMdiSubWindow*>(c.janela);
        if (!sub)
            sub = qobject_cast<QMdiSubWindow*>(c.janela->parentWidget());
        if (!sub) {
            if (!area)
                ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("área MDI da janela principal"));
            sub = area->addSubWindow(c.janela);
        }
        if (m_sub && m_sub != sub)
            soltaJanela();
        m_janela = c.janela;
        m_sub = sub;
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->installEventFilter(this);
        if (area) {
            disconnect(m_conexaoArea);
            m_conexaoArea = connect(area, &QMdiArea::subWindowActivated, this, &clsPasta::subjanelaAtivada);
        }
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
    if (c.iconesGrandes && c.iconesPequenos) {
        Categorias()->Inicializa(c.iconesGrandes, c.iconesPequenos);
        if (c.lista && !c.lista->icones())
            c.lista->defineIcones(c.iconesGrandes);
        if (c.lista && !c.lista->iconesPequenos())
            c.lista->defineIconesPequenos(c.iconesPequenos);
    }
    if (c.lista && c.total) {
        Colunas()->Inicializa(c.lista, c.total);
        Itens()->Inicializa(this, c.lista, Categorias(), c.total);
        c.total->setText(MontaTotalItens(*this));
    }
}

bool clsPasta::Inicializada() const {
    return !m_sub.isNull() && !m_janela.isNull();
}

quintptr clsPasta::HWnd() const {
    if (!m_sub)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("janela da pasta %1").arg(m_name));
    return reinterpret_cast<quintptr>(m_sub.data());
}

void clsPasta::CarregaJanela() {
    m_primeiroShowPendente = true;
    if (!m_customiza)
        m_customiza = std::make_unique<clsCustomizaForm>();
    m_customiza->Inicializa(m_sub, QStringLiteral("Pasta:") + m_plural);
}

void clsPasta::soltaJanela() {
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
    if (Index && *Index >= 1 && *Index <= l->contaItens())
        l->defineSelecionado(*Index, false);
    HabilitaAcoes();
}

void clsPasta::SelecionaProximoItem(int iIndice) {
    ListaVisual* l = listaObrigatoria();
    const int n = l->contaItens();
    if (n == 0)
        return;
    l->defineSelecionado((iIndice >= 1 && iIndice <= n) ? iIndice : n, true);
}

std::optional<clsItem> clsPasta::SelectedItem() const {
    const int s = listaObrigatoria()->itemSelecionado();
    if (s == 0)
        return std::nullopt;
    return Itens()->Item(s);
}

void clsPasta::defineSelectedItem(const std::optional<clsItem>& item) {
    listaObrigatoria()->defineItemSelecionado(item ? item->Index() : 0);
}

int clsPasta::View() const {
    return listaObrigatoria()->view();
}

void clsPasta::defineView(int v) {
    listaObrigatoria()->defineView(v);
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
    if (nArranjo != 0 && l->arrange() == 0) {
        l->defineArrange(nArranjo);
        l->defineArrange(0);
    }
}

void clsPasta::OrganizarIcones(int nNumColuna, int nOrdem) {
    ClassificaColuna(nNumColuna, nOrdem);
}

void clsPasta::ClassificaColuna(int nNumColuna, int nOrdem) {
    Q_UNUSED(nOrdem);
    ListaVisual* l = listaObrigatoria();
    Rotinas().ClassificaColuna(l, nNumColuna - 1, Colunas()->Item(nNumColuna).TypeCol(), 0);
}

void clsPasta::MarcaFerramentaExibicao(int view) {
    if (view < 0 || view > 3)
        return;
    for (int i = 0; i < 4; ++i)
        padrao(static_cast<int>(FerramentasExibicao[i]))->defineMarcada(i == view);
}

// ---------------------------------------------------------------------------------------
// Enabling the action tools

void clsPasta::HabilitaAcoes() {
    if (m_menuAcoes.isEmpty() || m_primeiroShowPendente)
        return;
    Barra* bar = barraMDI();
    if (bar->banda(m_menuAcoes)->conta() == 0)
        return;
    ListaVisual* l = listaObrigatoria();
    int selecionados = 0;
    if (l->multiSelect()) {
        for (int r = 1; r <= l->contaItens() && selecionados < 2; ++r) {
            if (l->selecionado(r))
                ++selecionados;
        }
    } else if (const int s = l->itemSelecionado(); s != 0) {
        // A click on empty space leaves the row the list still reports: it counts.
        l->defineSelecionado(s, true);
        selecionados = 1;
    }
    const bool temBanda = m_bandaAcoes && m_bandaAcoes->conta() > 0;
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
        if (temBanda && !a->Icon().isNull() && a->OrdemBarra() != 0)
            m_bandaAcoes->ferramenta(a->Name())->defineHabilitada(habilitada);
    }
}

// ---------------------------------------------------------------------------------------
// Events of the window's controls

void clsPasta::ExecutaEventoControles(QObject* oControle, const QString& sEvento,
                                      const QVariantList& aParametros) {
    const QString evento = sEvento.toUpper();
    const QVariant p0 = aParametros.isEmpty() ? QVariant() : aParametros.first();
    if (!oControle)
        return;
    if (oControle == m_barraAcoes) {
        if (evento == QLatin1String("CLICK")) {
            QString nome;
            if (auto* f = qobject_cast<Ferramenta*>(p0.value<QObject*>()))
                nome = f->nome();
            else
                nome = p0.toString();
            emit ExecutaAcao(m_name, nome);
        }
        return;
    }
    if (oControle != m_lista)
        return;
    auto executaPadrao = [this] {
        for (int i = 1; i <= m_acoes->Count(); ++i) {
            const std::shared_ptr<clsAcao> a = m_acoes->Item(i);
            if (a->Default()) {
                emit ExecutaAcao(m_name, a->Name());
                return;
            }
        }
    };
    if (evento == QLatin1String("CLICK") || evento == QLatin1String("ITEMCLICK")) {
        HabilitaAcoes();
    } else if (evento == QLatin1String("COLUMNCLICK")) {
        const int n = p0.toInt();
        Rotinas().ClassificaColuna(m_lista, n - 1, Colunas()->Item(n).TypeCol());
        clsPasta* ativa = raiz()->PastaAtiva();
        if (!ativa)
            ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("pasta ativa"));
        ativa->defineColunaOrdenada(n - 1);
    } else if (evento == QLatin1String("MOUSEUP")) {
        if (p0.toInt() == 2 && raiz()->MenuContexto())
            MostraMenuContexto();
    } else if (evento == QLatin1String("DBLCLICK")) {
        executaPadrao();
    } else if (evento == QLatin1String("KEYPRESS")) {
        if (p0.toInt() == 13)
            executaPadrao();
    }
}

// ---------------------------------------------------------------------------------------
// Showing, hiding and the action tools

void clsPasta::Show() {
    if (!m_sub)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("janela da pasta %1").arg(m_name));
    if (m_primeiroShowPendente) {
        m_customiza->CarregaCustomizacao();
        m_sub->hide();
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
    raiz()->definePastaAtiva(this);
    m_movimentaReg = false;
}

void clsPasta::Hide() {
    if (!m_sub)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("janela da pasta %1").arg(m_name));
    EstadoMirvale& e = estadoMirvale();
    const short antes = e.iEstadoJanelas;
    m_ocultando = true;
    m_sub->hide();
    m_ocultando = false;
    e.iEstadoJanelas = antes;
}

int clsPasta::PosicaoFerramenta(Banda* banda, int ordem) {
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
        if (a->Habilita() == haComVariosItensSelec)
            multipla = true;
    }
    listaObrigatoria()->defineMultiSelect(multipla);
    Rotinas().ToolIDsActiveBar(*bar);
    if (!m_menuAcoes.isEmpty())
        Rotinas().LetrasAtalhoActiveBar(*bar, bar->banda(m_menuAcoes), true);
    if (m_bandaAcoes) {
        m_bandaAcoes->defineVisivel(m_bandaAcoes->conta() > 0);
        if (m_barraAcoes)
            Rotinas().ToolIDsActiveBar(*m_barraAcoes);
    }
}

void clsPasta::LimpaBanda(Barra* barra, const QString& nomeBanda, QList<QString>& vistas) {
    if (vistas.contains(nomeBanda))
        return;
    vistas.append(nomeBanda);
    Banda* banda = barra->banda(nomeBanda);
    for (Ferramenta* f : banda->ferramentas()) {
        if (!f->subBanda().isEmpty() && barra->achaBanda(f->subBanda()))
            LimpaBanda(barra, f->subBanda(), vistas);
    }
    banda->removeTodas();
}

void clsPasta::MostraMenuContexto() {
    clsKvInterface* r = raiz();
    Barra* bar = barraMDI();
    Banda* ctx = r->MenuContexto();
    ListaVisual* l = listaObrigatoria();
    const QColor mascara = CorDaMascara(r->MaskColor());
    ctx->removeTodas();
    auto ferramentaAcao = [&](const clsAcao& a) {
        Ferramenta* t = ctx->adiciona(0, a.Name());
        t->defineLegenda(a.Caption());
        t->defineDescricao(a.Description());
        t->defineInicioGrupo(a.BeginGroup());
        t->defineFigura(0, a.Icon(), mascara);
    };
    auto anexa = [&](FerramentaPadrao f, bool grupo) {
        Ferramenta* t = ctx->insere(-1, *padrao(static_cast<int>(f)));
        if (grupo)
            t->defineInicioGrupo(true);
    };
    const int s = l->itemSelecionado();
    if (s != 0 && l->selecionado(s)) {
        for (int i = 1; i <= m_acoes->Count(); ++i) {
            const std::shared_ptr<clsAcao> a = m_acoes->Item(i);
            if (a->OrdemMenuContexto() != 0 && a->Habilita() != haSempre)
                ferramentaAcao(*a);
        }
        if (r->PastaAtiva() && r->PastaAtiva()->MenuExibirIconesVisivel())
            anexa(FerramentaPadrao::ExibirLvw, true);
        anexa(FerramentaPadrao::OrganizarIcones, true);
        anexa(FerramentaPadrao::AlinharIcones, false);
        anexa(FerramentaPadrao::Recortar, false);
        anexa(FerramentaPadrao::Copiar, false);
        anexa(FerramentaPadrao::Novo, false);
    } else {
        anexa(FerramentaPadrao::ExibirLvw, true);
        anexa(FerramentaPadrao::OrganizarIcones, true);
        anexa(FerramentaPadrao::AlinharIcones, false);
        anexa(FerramentaPadrao::Colar, true);
        anexa(FerramentaPadrao::Novo, true);
        for (int i = 1; i <= m_acoes->Count(); ++i) {
            const std::shared_ptr<clsAcao> a = m_acoes->Item(i);
            if (a->OrdemMenuContexto() != 0 && a->Habilita() == haSempre)
                ferramentaAcao(*a);
        }
    }
    Rotinas().ToolIDsActiveBar(*bar);
    Rotinas().LetrasAtalhoActiveBar(*bar, ctx);
    HabilitaAcoes();
    ctx->exibePopup(-1, -1);
}

// ---------------------------------------------------------------------------------------
// Events of the bound window

void clsPasta::subjanelaAtivada(QMdiSubWindow* w) {
    if (!m_sub || m_primeiroShowPendente)
        return;
    // The main window giving way to a dialog or to another program is no change of folder.
    if (w == nullptr && m_sub->window() && !m_sub->window()->isActiveWindow() && !m_sub->isHidden())
        return;
    if (w == m_sub) {
        if (!m_ativa) {
            m_ativa = true;
            relata("Form_Activate", [this] { Ativacao(); });
        }
    } else if (m_ativa) {
        m_ativa = false;
        relata("Form_Deactivate", [this] { Desativacao(); });
    }
}

void clsPasta::Ativacao() {
    clsKvInterface* r = raiz();
    Barra* bar = barraMDI();
    ListaVisual* l = listaObrigatoria();
    if (Ferramenta* titulo = m_ferramMenuPrinc) {
        titulo->defineVisivel(true);
        titulo->defineLegenda(m_caption);
        titulo->defineSubBanda(m_menuAcoes);
        titulo->defineDescricao(QStringLiteral("Contém comandos para trabalhar com ") + m_plural);
        if (!m_caption.contains(QLatin1Char('&')))
            Rotinas().LetrasAtalhoActiveBar(*bar, r->MenuPrinc());
        bar->recalculaLayout();
    }
    HabilitaAcoes();
    for (FerramentaPadrao f : FerramentasExibicao)
        padrao(static_cast<int>(f))->defineHabilitada(true);
    padrao(static_cast<int>(FerramentaPadrao::OrganizarIcones))->defineVisivel(true);
    padrao(static_cast<int>(FerramentaPadrao::AlinharIcones))->defineVisivel(true);
    Ferramenta* fechar = padrao(static_cast<int>(FerramentaPadrao::FecharPasta));
    fechar->defineHabilitada(true);
    Rotinas().SetaProprToolActiveBar(*bar, fechar->nome(), QStringLiteral("Caption"),
                                     QStringLiteral("&Fechar ") + m_plural);
    Rotinas().SetaProprToolActiveBar(*bar, fechar->nome(), QStringLiteral("Tooltiptext"),
                                     QStringLiteral("Fechar ") + m_plural);
    Rotinas().SetaProprToolActiveBar(*bar, fechar->nome(), QStringLiteral("Description"),
                                     QStringLiteral("Fechar pasta de ") + m_plural);
    for (FerramentaPadrao f : FerramentasImpressao) {
        if (Ferramenta* t = r->Ferramenta(f))
            t->defineHabilitada(m_habilitaImpressao);
    }
    MarcaFerramentaExibicao(l->view());
    padrao(static_cast<int>(FerramentaPadrao::AlinharIcones))->defineHabilitada(l->view() != 3);
    padrao(static_cast<int>(FerramentaPadrao::SelecionarTudo))->defineHabilitada(l->multiSelect());
    padrao(static_cast<int>(FerramentaPadrao::InverterSelecao))->defineHabilitada(l->multiSelect());
    r->definePastaAtiva(this);
    m_movimentaReg = false;
    m_multiSelect = l->multiSelect();
}

void clsPasta::Desativacao() {
    clsKvInterface* r = raiz();
    clsPasta* ativa = r->PastaAtiva();
    if (!ativa)
        return;
    if (ativa->Name() == m_name) {
        if (m_ferramMenuPrinc)
            m_ferramMenuPrinc->defineVisivel(false);
        r->definePastaAtiva(nullptr);
    } else if (!ativa->FerramMenuPrinc() && m_ferramMenuPrinc) {
        m_ferramMenuPrinc->defineVisivel(false);
    }
    barraMDI()->recalculaLayout();
}

void clsPasta::Redimensiona() {
    if (!m_sub || m_ocultando || m_fechando || m_sub->isHidden())
        return;
    estadoMirvale().iEstadoJanelas = (!m_sub->isMinimized() && m_sub->isMaximized()) ? 2 : 0;
}

void clsPasta::Fechamento() {
    clsKvInterface* r = raiz();
    Barra* bar = barraMDI();
    EstadoMirvale& e = estadoMirvale();
    const short antes = e.iEstadoJanelas;
    m_ocultando = true;
    m_sub->hide();
    m_ocultando = false;
    e.iEstadoJanelas = antes;
    m_ativa = false;

    if (m_ferramMenuPrinc && m_ferramMenuPrinc->visivel()) {
        m_ferramMenuPrinc->defineVisivel(false);
        bar->recalculaLayout();
    }
    bool outraAberta = false;
    if (QMdiArea* area = r->AreaMDI()) {
        for (QMdiSubWindow* w : area->subWindowList()) {
            if (w != m_sub && !w->isHidden())
                outraAberta = true;
        }
    }
    if (!outraAberta) {
        for (FerramentaPadrao f : FerramentasExibicao) {
            Ferramenta* t = padrao(static_cast<int>(f));
            t->defineMarcada(false);
            t->defineHabilitada(false);
        }
        padrao(static_cast<int>(FerramentaPadrao::OrganizarIcones))->defineVisivel(false);
        padrao(static_cast<int>(FerramentaPadrao::AlinharIcones))->defineVisivel(false);
        Ferramenta* fechar = padrao(static_cast<int>(FerramentaPadrao::FecharPasta));
        fechar->defineHabilitada(false);
        Rotinas().SetaProprToolActiveBar(*bar, fechar->nome(), QStringLiteral("Caption"),
                                         QStringLiteral("&Fechar "));
        Rotinas().SetaProprToolActiveBar(*bar, fechar->nome(), QStringLiteral("Tooltiptext"),
                                         QStringLiteral("Fechar"));
        Rotinas().SetaProprToolActiveBar(*bar, fechar->nome(), QStringLiteral("Description"),
                                         QStringLiteral("Fechar pasta"));
        for (FerramentaPadrao f : FerramentasImpressao) {
            if (Ferramenta* t = r->Ferramenta(f))
                t->defineHabilitada(false);
        }
        r->definePastaAtiva(nullptr);
    }
    r->PastasRecentes().Atualiza(this);
    if (!m_menuAcoes.isEmpty()) {
        QList<QString> vistas;
        LimpaBanda(bar, m_menuAcoes, vistas);
    }
    while (m_acoes->Count() > 0)
        m_acoes->Remove(m_acoes->Count());
}

void clsPasta::Descarga() {
    if (m_customiza)
        m_customiza->GravaCustomizacao();
    m_primeiroShowPendente = false;
    soltaJanela();
}

void clsPasta::Unload() {
    if (!m_sub)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("janela da pasta %1").arg(m_name));
    QPointer<QMdiSubWindow> sub = m_sub;
    m_fechando = true;
    try {
        Fechamento();
        Descarga();
    } catch (...) {
        m_fechando = false;
        throw;
    }
    m_fechando = false;
    if (sub)
        sub->close();
}

bool clsPasta::eventFilter(QObject* o, QEvent* e) {
    if (o != m_sub.data())
        return false;
    switch (e->type()) {
    case QEvent::Close:
        if (!m_fechando) {
            m_fechando = true;
            relata("Form_QueryUnload", [this] { Fechamento(); });
            relata("Form_Unload", [this] { Descarga(); });
            // What failed to store is not kept: the window goes all the same.
            soltaJanela();
            m_primeiroShowPendente = false;
            m_fechando = false;
        }
        break;
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        Redimensiona();
        break;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// clsPastas

clsPastas::~clsPastas() {
    qDeleteAll(m_itens);
}

void clsPastas::Inicializa(clsKvInterface* oKvInterf) {
    if (!oKvInterf)
        ErroMirvale(errosMirvale::TipoIncompativel, QStringLiteral("a raiz não é um clsKvInterface"));
    m_raiz = oKvInterf;
}

int clsPastas::posicao(const QString& nome) const {
    for (qsizetype i = 0; i < m_itens.size(); ++i) {
        if (m_itens[i]->Name().compare(nome, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

clsPasta* clsPastas::Add(const QString& Name, std::optional<QString> Caption, std::optional<QIcon> Icon) {
    if (posicao(Name) >= 0)
        ErroMirvale(errosMirvale::ChaveDuplicada, QStringLiteral("pasta %1").arg(Name));
    auto* p = new clsPasta();
    p->defineName(Name);
    if (Caption)
        p->defineCaption(*Caption);
    if (Icon)
        p->defineIcon(*Icon);
    m_itens.append(p);
    return p;
}

clsPasta* clsPastas::Item(int Index) const {
    if (Index < 1 || Index > m_itens.size())
        ErroMirvale(errosMirvale::Subscrito, QStringLiteral("pasta %1").arg(Index));
    return m_itens.at(Index - 1);
}

clsPasta* clsPastas::Item(const QString& Index) const {
    const int i = posicao(Index);
    if (i < 0)
        ErroMirvale(errosMirvale::ChamadaInvalida, QStringLiteral("pasta %1").arg(Index));
    return m_itens.at(i);
}

void clsPastas::Remove(int Index) {
    clsPasta* p = Item(Index);
    m_itens.removeAt(Index - 1);
    delete p;
    depoisDeRemover();
}

void clsPastas::Remove(const QString& Index) {
    clsPasta* p = Item(Index);
    m_itens.removeOne(p);
    delete p;
    depoisDeRemover();
}

void clsPastas::depoisDeRemover() {
    if (m_itens.isEmpty() || !m_raiz || !m_raiz->ActiveBarMDI())
        return;
    m_raiz->ActiveBarMDI()
        ->banda(QStringLiteral("mnuExibir"))
        ->ferramenta(QStringLiteral("BarraStatus"))
        ->defineHabilitada(true);
}

} // namespace zub
