// The folder's event handling: the events of its window's list and action bar, the context
// menu, and the activation, resizing and closing of its window.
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
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zub {

using controles::Banda;
using controles::Barra;
using controles::Ferramenta;
using controles::ListaVisual;

namespace {

// The print tools: on activation they follow m_habilitaImpressao, and they are all disabled once a
// close leaves no other folder window visible. A tool the root does not return is skipped.
const FerramentaPadrao FerramentasImpressao[] = {
    FerramentaPadrao::ConfigurarPagina, FerramentaPadrao::Imprimir, FerramentaPadrao::VisualizarImpressao};

} // namespace

// Window events have no caller of the host to report to: their failures go to the error
// window, where "Repetir" runs the step again.
template <class F> void clsPasta::relata(const char* rotina, F passo) {
    // Only Erro is caught, so any other exception leaves through the event's caller. The loop ends
    // when the step returns or when mostraErro answers false; until then a failing step runs again
    // from its start.
    for (;;) {
        try {
            passo();
            return;
        } catch (const Erro& e) {
            DadosErro d;
            // The error is reported under the folder's plural name and the routine name the caller
            // passed.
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
// Events of the window's controls

void clsPasta::ExecutaEventoControles(QObject* oControle, const QString& sEvento,
                                      const QVariantList& aParametros) {
    // Event names are compared in upper case, so "click" and "Click" match alike; p0 is the first
    // parameter, or an invalid QVariant when none came.
    const QString evento = sEvento.toUpper();
    const QVariant p0 = aParametros.isEmpty() ? QVariant() : aParametros.first();
    if (!oControle)
        return;
    if (oControle == m_barraAcoes) {
        if (evento == QLatin1String("CLICK")) {
            QString nome;
            // A click on the action bar may carry the tool object or only its name; either way the
            // host gets the folder's name and the tool's name.
            if (auto* f = qobject_cast<Ferramenta*>(p0.value<QObject*>()))
                nome = f->nome();
            else
                nome = p0.toString();
            emit ExecutaAcao(m_name, nome);
        }
        return;
    }
    // Events of any control other than the action bar and the list are ignored, as are action bar
    // events other than CLICK.
    if (oControle != m_lista)
        return;
    // Emits only the first action, in collection order, whose Default() is set; with no default
    // action, a double click or key 13 does nothing.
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
        // A click on the list may change the selection, so the actions' enabled states are worked
        // out again.
        HabilitaAcoes();
    } else if (evento == QLatin1String("COLUMNCLICK")) {
        // The column number arrives 1-based: for p0 = 3 the list sorts its column 2 with the type
        // of Colunas()->Item(3), and the active folder records column 2 as sorted.
        const int n = p0.toInt();
        Rotinas().ClassificaColuna(m_lista, n - 1, Colunas()->Item(n).TypeCol());
        // The sorted column is stored on the root's active folder, not necessarily this one; with
        // no active folder the call raises after the list has already been sorted.
        clsPasta* ativa = raiz()->PastaAtiva();
        if (!ativa)
            ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("pasta ativa"));
        ativa->defineColunaOrdenada(n - 1);
    } else if (evento == QLatin1String("MOUSEUP")) {
        // The menu appears only for button value 2, and only when the root has a context menu
        // band.
        if (p0.toInt() == 2 && raiz()->MenuContexto())
            MostraMenuContexto();
    } else if (evento == QLatin1String("DBLCLICK")) {
        executaPadrao();
    } else if (evento == QLatin1String("KEYPRESS")) {
        // Key code 13 runs the default action, just as a double click does.
        if (p0.toInt() == 13)
            executaPadrao();
    }
}

// ---------------------------------------------------------------------------------------
// The context menu

void clsPasta::MostraMenuContexto() {
    clsKvInterface* r = raiz();
    Barra* bar = barraMDI();
    Banda* ctx = r->MenuContexto();
    ListaVisual* l = listaObrigatoria();
    const QColor mascara = CorDaMascara(r->MaskColor());
    // The band is emptied first, so each showing is built afresh from the current selection and
    // action list.
    ctx->removeTodas();
    // Action tools are new tools with id 0 built from the action's own fields; standard tools are
    // copies of the root's standard tools appended after the last tool.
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
    // A selected item picks the item menu: actions with a context order other than 0 and a
    // Habilita other than haSempre come before the view and edit tools. Actions join in collection
    // order; only whether OrdemMenuContexto is 0 matters here.
    const int s = l->itemSelecionado();
    if (s != 0 && l->selecionado(s)) {
        for (int i = 1; i <= m_acoes->Count(); ++i) {
            const std::shared_ptr<clsAcao> a = m_acoes->Item(i);
            if (a->OrdemMenuContexto() != 0 && a->Habilita() != haSempre)
                ferramentaAcao(*a);
        }
        // The view tool appears in the item menu only when the active folder allows it; the
        // empty-area menu below always shows it.
        if (r->PastaAtiva() && r->PastaAtiva()->MenuExibirIconesVisivel())
            anexa(FerramentaPadrao::ExibirLvw, true);
        anexa(FerramentaPadrao::OrganizarIcones, true);
        anexa(FerramentaPadrao::AlinharIcones, false);
        anexa(FerramentaPadrao::Recortar, false);
        anexa(FerramentaPadrao::Copiar, false);
        anexa(FerramentaPadrao::Novo, false);
    } else {
        // With nothing selected: view, arrange, align, paste and new come first, then the haSempre
        // actions that have a context order.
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
    // The bar's routines run after the band is filled, so they cover the new tools; HabilitaAcoes
    // then sets enabled states before the popup shows at the mouse, without waiting.
    Rotinas().ToolIDsActiveBar(*bar);
    Rotinas().LetrasAtalhoActiveBar(*bar, ctx);
    HabilitaAcoes();
    ctx->exibePopup(-1, -1);
}

// ---------------------------------------------------------------------------------------
// Events of the bound window

void clsPasta::subjanelaAtivada(QMdiSubWindow* w) {
    // Nothing is done while the first show is still pending or when the folder has no window.
    if (!m_sub || m_primeiroShowPendente)
        return;
    // The main window giving way to a dialog or to another program is no change of folder.
    if (w == nullptr && m_sub->window() && !m_sub->window()->isActiveWindow() && !m_sub->isHidden())
        return;
    // m_ativa pairs the calls: Ativacao runs once per activation, and Desativacao only after one.
    // The flag changes before the step, so a failed step still counts as done.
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
    // The main menu title tool, when the folder has one, opens the folder's action band under its
    // caption.
    if (Ferramenta* titulo = m_ferramMenuPrinc) {
        titulo->defineVisivel(true);
        titulo->defineLegenda(m_caption);
        titulo->defineSubBanda(m_menuAcoes);
        titulo->defineDescricao(QStringLiteral("Contém comandos para trabalhar com ") + m_plural);
        // A caption without '&' has no access key of its own, so the main menu's letters are
        // assigned again; the layout is recalculated because the tool has just become visible.
        if (!m_caption.contains(QLatin1Char('&')))
            Rotinas().LetrasAtalhoActiveBar(*bar, r->MenuPrinc());
        bar->recalculaLayout();
    }
    HabilitaAcoes();
    // View tools are enabled for any open folder; the close tool's caption, tooltip and
    // description name this folder's plural.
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
    // Marks the tool for the list's current view; aligning icons stays disabled for view 3, and
    // the selection tools follow whether the list allows multiple selection.
    MarcaFerramentaExibicao(l->view());
    padrao(static_cast<int>(FerramentaPadrao::AlinharIcones))->defineHabilitada(l->view() != 3);
    padrao(static_cast<int>(FerramentaPadrao::SelecionarTudo))->defineHabilitada(l->multiSelect());
    padrao(static_cast<int>(FerramentaPadrao::InverterSelecao))->defineHabilitada(l->multiSelect());
    // Registering as the active folder comes after all the tools are set.
    r->definePastaAtiva(this);
    m_movimentaReg = false;
    m_multiSelect = l->multiSelect();
}

void clsPasta::Desativacao() {
    clsKvInterface* r = raiz();
    clsPasta* ativa = r->PastaAtiva();
    // With no folder registered as active there is nothing to undo.
    if (!ativa)
        return;
    // Folders are matched by Name. If this one is still the active folder, its title tool is
    // hidden and the root is left with no active folder. If another folder is already active, this
    // title tool is hidden only when that folder has none to show in its place.
    if (ativa->Name() == m_name) {
        if (m_ferramMenuPrinc)
            m_ferramMenuPrinc->defineVisivel(false);
        r->definePastaAtiva(nullptr);
    } else if (!ativa->FerramMenuPrinc() && m_ferramMenuPrinc) {
        m_ferramMenuPrinc->defineVisivel(false);
    }
    // The layout is recalculated in every case that gets past the check above, since a title tool
    // may have been hidden.
    barraMDI()->recalculaLayout();
}

void clsPasta::Redimensiona() {
    // Events from the hide in Fechamento, from a close, or from a hidden window leave the shared
    // state alone.
    if (!m_sub || m_ocultando || m_fechando || m_sub->isHidden())
        return;
    // The shared window state is 2 for a maximized, not minimized window and 0 otherwise; every
    // folder writes this same field.
    estadoMirvale().iEstadoJanelas = (!m_sub->isMinimized() && m_sub->isMaximized()) ? 2 : 0;
}

void clsPasta::Fechamento() {
    clsKvInterface* r = raiz();
    Barra* bar = barraMDI();
    EstadoMirvale& e = estadoMirvale();
    // Hiding the window may send resize and state events; m_ocultando makes Redimensiona skip
    // them. The saved value is put back in any case, so hiding one window does not change the
    // shared window state.
    const short antes = e.iEstadoJanelas;
    m_ocultando = true;
    m_sub->hide();
    m_ocultando = false;
    e.iEstadoJanelas = antes;
    // Cleared here, so a later activation of this window runs Ativacao again; no Desativacao runs
    // for this close.
    m_ativa = false;

    if (m_ferramMenuPrinc && m_ferramMenuPrinc->visivel()) {
        m_ferramMenuPrinc->defineVisivel(false);
        bar->recalculaLayout();
    }
    // Only another visible subwindow in the MDI area keeps the folder tools live. When none
    // remains, the view, arrange, close and print tools go back to their no-folder state and the
    // root has no active folder.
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
    // The folder goes to the head of the recent list on every close.
    r->PastasRecentes().Atualiza(this);
    if (!m_menuAcoes.isEmpty()) {
        QList<QString> vistas;
        LimpaBanda(bar, m_menuAcoes, vistas);
    }
    // Actions are removed from the last one down, so each index stays valid until the count
    // reaches 0.
    while (m_acoes->Count() > 0)
        m_acoes->Remove(m_acoes->Count());
}

void clsPasta::Descarga() {
    // The customization is written before soltaJanela runs.
    if (m_customiza)
        m_customiza->GravaCustomizacao();
    m_primeiroShowPendente = false;
    soltaJanela();
}

void clsPasta::Unload() {
    if (!m_sub)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("janela da pasta %1").arg(m_name));
    // The window is kept in a QPointer taken before Fechamento and Descarga run. The close below
    // therefore reaches it even if m_sub changes, and is skipped if the window has been destroyed.
    QPointer<QMdiSubWindow> sub = m_sub;
    // m_fechando stops the Close filter from running Fechamento and Descarga again when
    // sub->close() fires, and makes Redimensiona skip. On failure it is reset before the error
    // goes on to the caller; a close from the window itself reports through relata instead.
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
    // Only the folder's own window is handled; the filter always returns false, so every event,
    // the close included, goes on.
    if (o != m_sub.data())
        return false;
    switch (e->type()) {
    case QEvent::Close:
        // A close not started by Unload: each step reports its own failure through relata, and the
        // window is released whatever they did.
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

} // namespace zub
