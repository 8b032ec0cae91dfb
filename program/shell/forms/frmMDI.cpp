// The main window itself: its parts (MDI area, status bar, image lists, bar set), the
// loading that builds the folder shell and the folders, the unloading, and the windows it
// opens by name. Its other jobs live beside it: frmMDIBarras (the bars), frmMDIAtivacao (the
// first activation), frmMDIPastas (the folders), frmMDIFerramentas (the tools), frmMDIMenus
// (the menus that change with the moment).
#include "program/shell/forms/frmMDI.h"

#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"
#include "Dlls/MDIdll/controles/RotinasSorvane.h"
#include "plataforma/Dialogos.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/folders/Pastas.h"
#include "program/shell/CatalogoPastas.h"
#include "program/shell/GlobaisJanela.h"
#include "program/shell/forms/ImagensPrograma.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDIBarras.h"
#include "program/shell/forms/frmObjS1.h"
#include "rotanel/Registry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QThread>

namespace zub {

using controles::Barra;
using controles::ListaImagens;

namespace {

frmMDI* g_principal = nullptr;

} // namespace

frmMDI* JanelaPrincipal() {
    return g_principal;
}

controles::RotinasSorvane& oRotinasSorvane() {
    static controles::RotinasSorvane r;
    return r;
}

// ---------------------------------------------------------------------------------------
// Loading

frmMDI::frmMDI(QWidget* pai) : QMainWindow(pai) {
    g_principal = this;
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(TituloProjetado);
    // The window starts maximised (its layout may say otherwise); where nothing applies that
    // state to it (an X server without a window manager), its normal size fills the screen.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry());
    else
        resize(1024, 700);
    setWindowState(windowState() | Qt::WindowMaximized);

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("areaMDI"));
    setCentralWidget(m_area);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_painel = new QLabel(QStringLiteral("Pronto"), m_status);
    m_painel->setObjectName(QStringLiteral("Pronto"));
    m_status->addWidget(m_painel, 1);
    for (const char* nome : {"Msg", "INS", "CAPS", "NUM"}) {
        auto* l = new QLabel(m_status);
        l->setObjectName(QString::fromLatin1(nome));
        l->setMinimumWidth(40);
        m_status->addPermanentWidget(l);
    }
    setStatusBar(m_status);

    m_imlPastas = new ListaImagens(this);
    m_imlPastas->setObjectName(QStringLiteral("imlPastas"));
    for (const QString& c : ChavesPastas())
        m_imlPastas->adiciona(std::nullopt, c, FiguraPasta(c));
    m_imlCategorias = new ListaImagens(this);
    m_imlCategorias->setObjectName(QStringLiteral("imlCategorias"));
    for (const QString& c : ChavesCategorias())
        m_imlCategorias->adiciona(std::nullopt, c, FiguraCategoria(c));
    m_imlAcoes = new ListaImagens(this);
    m_imlAcoes->setObjectName(QStringLiteral("imlAcoes"));
    for (const QString& c : ChavesAcoes())
        m_imlAcoes->adiciona(std::nullopt, c, FiguraAcao(c));

    m_barra = new Barra(this);
    m_barra->setObjectName(QStringLiteral("ActiveBar"));
    MontaBarras(*m_barra);
    m_barra->instalaAtalhos(this);
    connect(m_barra, &Barra::clique, this, &frmMDI::ToolClick);
    connect(m_barra, &Barra::bandaAbrindo, this, &frmMDI::BandOpen);
    connect(m_barra, &Barra::bandaFechada, this, &frmMDI::BandClose);
    connect(m_barra, &Barra::listaBarras, this, &frmMDI::ToolbarListFill);
    connect(m_barra, &Barra::ferramentaSobre, this, &frmMDI::ToolHover);
    connect(m_barra, &Barra::tituloMenuSobre, this, &frmMDI::MenuTitleHover);
    connect(m_barra, &Barra::fimSobre, this, &frmMDI::HoverEnd);
    connect(m_area, &QMdiArea::subWindowActivated, this, &frmMDI::subjanelaAtivada);

    DefineItemSelecionado([](const QString& chave, const QString& pasta) {
        frmMDI* m = JanelaPrincipal();
        if (!m || !m->m_kv)
            return false;
        clsPasta* p = m->m_kv->Pastas().Item(pasta);
        return p->Inicializada() && p->Itens()->Item(chave).Selected();
    });

    // The loading proper: the errors of its first steps go to the error window, where
    // "Repetir" starts the set-up again; giving up leaves the window without the rest.
    m_primeiraAtivacao = true;
    bool inicializada = false;
    if (!Tenta(QStringLiteral("MDIForm_Load"), [&] { inicializada = InicializaAplicacao(); }) ||
        !inicializada)
        return;
    m_barra->banda(BandaPastas)->defineVisivel(false);
    m_barra->recalculaLayout();
}

frmMDI::~frmMDI() {
    if (g_principal == this) {
        g_principal = nullptr;
        DefineItemSelecionado({});
    }
    // The children go after this destructor: what they signal then finds no window here.
    disconnect(m_area, nullptr, this, nullptr);
    disconnect(m_barra, nullptr, this, nullptr);
    // The folders go before the windows they are bound to.
    m_kv.reset();
}

bool frmMDI::InicializaAplicacao() {
    sSistema = QStringLiteral("ZUB");
    lCorMascaraPasta = 0xFF00;
    lCorMascaraAcao = 0xFF;
    m_registry = std::make_shared<Rotanel::Registry>();
    Ampulheta(true);
    try {
        m_kv = std::make_unique<clsKvInterface>();
        connect(m_kv.get(), &clsKvInterface::ExecutaAcao, this,
                [this](const QString& pasta, const QString& acao) {
                    ExecutaAcao(QString(pasta), QString(acao));
                });
        m_kv->Inicializa(sSistema, this, m_barra, m_registry);
        m_kv->defineMaskColor(lCorMascaraAcao);
        m_kv->defineMenuPrinc(m_barra->banda(QStringLiteral("mnuBarra")));
        m_kv->defineMenuOrganizarIcones(m_barra->banda(QStringLiteral("mnuExOrganizar")));
        m_kv->defineMenuContexto(m_barra->banda(QStringLiteral("mnuContexto")));
        CriaPastasSemYAV();
        if (m_encerrar) {
            Ampulheta(false);
            return false;
        }
        for (int i = 1; i <= m_kv->Pastas().Count(); ++i)
            CriaFerramentasPasta(*m_barra, m_kv->Pastas().Item(i), CorDaMascara(lCorMascaraPasta));
        oRotinasSorvane().ToolIDsActiveBar(*m_barra);
        oRotinasSorvane().LetrasAtalhoActiveBar(*m_barra, m_barra->banda(BandaAbrirPasta), true);
        if (m_barra->banda(BandaNovoObjeto)->conta() > 1)
            oRotinasSorvane().LetrasAtalhoActiveBar(*m_barra, m_barra->banda(BandaNovoObjeto), true);
        m_barra->banda(QStringLiteral("mnuAjuda"))
            ->ferramenta(QStringLiteral("Sobre"))
            ->defineLegenda(QStringLiteral("&Sobre o ") + sSistema);
        m_customiza = std::make_unique<clsCustomizaForm>();
        m_customiza->Inicializa(this, QString());
        m_customiza->CarregaCustomizacao();
        ReaplicaEstadosBarras(*m_barra);
    } catch (const std::exception& e) {
        FalhaAoIniciar(QStringLiteral("InicializaAplicacao"), e);
        return false;
    }
    Ampulheta(false);
    return true;
}

void frmMDI::FalhaAoIniciar(const QString& rotina, const std::exception& e) {
    Ampulheta(false);
    MsgBox(QStringLiteral("Houve erro ao iniciar a aplicação: erro (%1) em '%2'.")
               .arg(ComoErro(e).numero())
               .arg(rotina),
           Botoes::OK, Icone::Critico, QStringLiteral("Erro no sistema"));
    m_encerrar = true;
}

void frmMDI::defineTitulo(const QString& nomePrestador) {
    setWindowTitle(TituloPrincipal + nomePrestador);
}

QString frmMDI::textoStatus() const {
    return m_painel->text();
}

// ---------------------------------------------------------------------------------------
// Unloading

void frmMDI::closeEvent(QCloseEvent* e) {
    e->accept();
    if (m_descarregado)
        return;
    m_descarregado = true;
    Descarrega();
    // The program ends here. Without a running event loop (the tests drive the window
    // directly) there is nothing to end, and a request to quit would make every later loop
    // of the process return at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void frmMDI::Descarrega() {
    // The folder windows first: each stores its own layout as it closes.
    m_area->closeAllSubWindows();
    if (m_customiza)
        Tenta(QStringLiteral("MDIForm_Unload"), [this] { m_customiza->GravaCustomizacao(); });
    if (m_kv)
        Tenta(QStringLiteral("MDIForm_Unload"), [this] { m_kv->Finaliza(); });
}

void frmMDI::subjanelaAtivada(QMdiSubWindow* w) {
    // The main window giving way to a dialog or to another program is no change of window.
    if (w == nullptr && !isActiveWindow() && m_pastaAtivaEdicao && !m_pastaAtivaEdicao->isHidden())
        return;
    frmObjS1::HabilitaFerramentasEdicao(m_barra, false);
    m_pastaAtivaEdicao = nullptr;
    if (w && qobject_cast<frmObjS1*>(w->widget())) {
        frmObjS1::HabilitaFerramentasEdicao(m_barra, true);
        m_pastaAtivaEdicao = w;
    }
}

// ---------------------------------------------------------------------------------------
// The windows it opens by name

void frmMDI::abre(const QString& nome, const QString& descricao, const QString& pasta,
                  const QString& legenda) {
    PedidoFormulario p;
    p.nome = nome;
    p.descricao = descricao;
    p.pai = this;
    p.pasta = pasta;
    p.legenda = legenda;
    if (!FormularioRegistrado(nome))
        Ampulheta(false);
    AbreFormulario(p);
    Ampulheta(false);
}

} // namespace zub
