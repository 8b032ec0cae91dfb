#include "program/shell/forms/frmMDI.h"

#include "Dlls/MDIdll/clsAcoes.h"
#include "Dlls/MDIdll/clsColunas.h"
#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"
#include "Dlls/MDIdll/controles/RotinasSorvane.h"
#include "plataforma/Configuracoes.h"
#include "plataforma/Dialogos.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/folders/Pastas.h"
#include "program/shell/CatalogoPastas.h"
#include "program/shell/DefinicaoBarras.h"
#include "program/shell/Despacho.h"
#include "program/shell/GlobaisJanela.h"
#include "program/shell/forms/ImagensPrograma.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmObjS1.h"
#include "program/shell/forms/frmPesquisar.h"
#include "program/shell/forms/frmReorganizarBD.h"
#include "program/shell/forms/frmSobre.h"
#include "rotanel/Registry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>
#include <QUrl>

namespace zub {

using controles::Banda;
using controles::Barra;
using controles::Ferramenta;
using controles::ListaImagens;

namespace {

frmMDI* g_principal = nullptr;

QColor CorDaMascara(quint32 c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A caption as a message names it: without its access letter and its trailing dots.
QString SemAcelerador(QString s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&'))
            s.remove(i, 1); // "&&" keeps one "&"
    }
    while (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s.trimmed();
}

controles::TipoBanda TipoDaBanda(zub::TipoBanda t) {
    switch (t) {
    case zub::TipoBanda::BarraMenus:
        return controles::TipoBanda::BarraMenus;
    case zub::TipoBanda::BarraFerramentas:
        return controles::TipoBanda::Normal;
    case zub::TipoBanda::Popup:
        break;
    }
    return controles::TipoBanda::Popup;
}

void AplicaDef(Ferramenta* f, const DefFerramenta& d) {
    f->defineLegenda(d.legenda);
    f->defineDescricao(d.descricao);
    f->defineDica(d.dica);
    f->defineTeclaAtalho(d.tecla);
    if (!d.subBanda.isEmpty())
        f->defineSubBanda(d.subBanda);
    f->defineInicioGrupo(d.marcas & Grupo);
    f->defineVisivel(!(d.marcas & Oculta));
    f->defineHabilitada(!(d.marcas & Desabilitada));
    f->defineMarcada(d.marcas & Marcada);
    f->defineTag(d.tag);
    f->defineCategoria(d.categoria);
}

QIcon Figura(const ListaImagens* lista, const QString& chave) {
    return lista->figura(lista->indice(chave));
}

// Runs the steps of a folder's fill: the hourglass is off while the error window is open and
// on again for a repeated step.
class Passos {
public:
    explicit Passos(QString rotina) : m_rotina(std::move(rotina)) {}
    template <class F> bool operator()(F&& passo) {
        for (;;) {
            try {
                passo();
                return true;
            } catch (const std::exception& e) {
                Ampulheta(false);
                if (TrataErro(m_rotina, ComoErro(e)) != TrataErroRepetir)
                    return false;
                Ampulheta(true);
            }
        }
    }

private:
    QString m_rotina;
};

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
    resize(1024, 700);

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
    MontaBarras();
    m_barra->instalaAtalhos(this);
    connect(m_barra, &Barra::clique, this, &frmMDI::ToolClick);
    connect(m_barra, &Barra::bandaAbrindo, this, &frmMDI::BandOpen);
    connect(m_barra, &Barra::bandaFechada, this, &frmMDI::BandClose);
    connect(m_barra, &Barra::ferramentaSobre, this, &frmMDI::ToolHover);
    connect(m_barra, &Barra::tituloMenuSobre, this, &frmMDI::MenuTitleHover);
    connect(m_barra, &Barra::fimSobre, this, &frmMDI::HoverEnd);
    connect(m_area, &QMdiArea::subWindowActivated, this, &frmMDI::subjanelaAtivada);

    RegistraFormulariosJanela();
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

void frmMDI::MontaBarras() {
    // The catalogue first: a property set on a catalogue tool reaches the band tools of its
    // name, and the bands' own states must not be overwritten.
    for (const DefFerramenta& d : CatalogoFerramentas())
        AplicaDef(m_barra->adicionaFerramenta(0, d.nome), d);
    for (const DefBanda& b : BandasPrincipais()) {
        Banda* banda = m_barra->adicionaBanda(b.nome, TipoDaBanda(b.tipo));
        banda->defineLegenda(b.legenda);
        for (const DefFerramenta& d : b.ferramentas)
            AplicaDef(banda->adiciona(0, d.nome), d);
        if (b.tipo != zub::TipoBanda::Popup)
            banda->defineVisivel(b.visivel);
        if (QToolBar* t = banda->barraFerramentas())
            t->setIconSize(QSize(22, 22));
    }
    // The pictures of the toolbar buttons, through the catalogue to every copy.
    for (Ferramenta* f : m_barra->ferramentas()) {
        const QIcon figura = FiguraFerramenta(f->nome());
        if (!figura.isNull())
            f->defineFigura(0, figura);
    }
}

void frmMDI::ReaplicaEstadosBarras() {
    // A restored toolbar gets its tools anew from the catalogue, whose entries are not hidden
    // where the band's copies are ("Imprimir"): the states the window defines for the tools of
    // its toolbars come back. Tools the user added keep the catalogue's.
    for (const DefBanda& def : BandasPrincipais()) {
        if (def.tipo != zub::TipoBanda::BarraFerramentas)
            continue;
        Banda* b = m_barra->achaBanda(def.nome);
        if (!b)
            continue;
        for (Ferramenta* f : b->ferramentas()) {
            for (const DefFerramenta& d : def.ferramentas) {
                if (d.nome == f->nome()) {
                    f->defineVisivel(!(d.marcas & Oculta));
                    f->defineHabilitada(!(d.marcas & Desabilitada));
                    f->defineInicioGrupo(d.marcas & Grupo);
                    f->defineTag(d.tag);
                    break;
                }
            }
        }
    }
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
            CriaFerramentasPasta(m_kv->Pastas().Item(i));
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
        ReaplicaEstadosBarras();
    } catch (const std::exception& e) {
        Ampulheta(false);
        MsgBox(QStringLiteral("Houve erro ao iniciar a aplicação: erro (%1) em 'InicializaAplicacao'.")
                   .arg(ComoErro(e).numero()),
               Botoes::OK, Icone::Critico, QStringLiteral("Erro no sistema"));
        m_encerrar = true;
        return false;
    }
    Ampulheta(false);
    return true;
}

void frmMDI::CriaPastasSemYAV() {
    try {
        for (const DefPasta& d : CatalogoPastas()) {
            clsPasta* p = m_kv->Pastas().Add(d.nome, d.legenda);
            p->defineGenero(gpFeminino);
            p->definePlural(d.plural);
            p->defineIcon(Figura(m_imlPastas, p->Name()));
            p->defineMenuAbrir(BandaAbrirPasta);
            p->defineOrdemMenuAbrir(d.ordem);
            p->defineMenuNovo(BandaNovoObjeto);
            p->defineOrdemMenuNovo(d.ordem);
            p->defineOrdemBarra(d.ordem);
        }
    } catch (const std::exception& e) {
        Ampulheta(false);
        MsgBox(QStringLiteral("Houve erro ao iniciar a aplicação: erro (%1) em 'CriaPastasSemYAV'.")
                   .arg(ComoErro(e).numero()),
               Botoes::OK, Icone::Critico, QStringLiteral("Erro no sistema"));
        m_encerrar = true;
    }
}

void frmMDI::CriaFerramentasPasta(clsPasta* oPasta) {
    const QColor mascara = CorDaMascara(lCorMascaraPasta);
    // The catalogue's prototype "Pasta" lends itself to every folder and stays hidden; the
    // copies placed on the bands are independent of it and visible.
    Ferramenta* oFerramenta = m_barra->ferramenta(QStringLiteral("Pasta"));
    oFerramenta->defineVisivel(false);
    oFerramenta->defineNome(QStringLiteral("Pasta:") + oPasta->Name());
    oFerramenta->defineLegenda(oPasta->Caption());
    oFerramenta->defineDica(oPasta->Caption());
    oFerramenta->defineDescricao(QStringLiteral("Abre a pasta de ") + oPasta->Plural());
    oFerramenta->defineFigura(0, oPasta->Icon(), mascara);
    if (!oPasta->MenuAbrir().isEmpty()) {
        oFerramenta->defineTag(oPasta->OrdemMenuAbrir());
        Banda* b = m_barra->banda(oPasta->MenuAbrir());
        b->insere(PosicaoFerramenta(b, oPasta->OrdemMenuAbrir()), *oFerramenta)->defineVisivel(true);
    }
    if (oPasta->OrdemBarra() > 0) {
        oFerramenta->defineTag(oPasta->OrdemBarra());
        Banda* b = m_barra->banda(BandaPastas);
        b->insere(PosicaoFerramenta(b, oPasta->OrdemBarra()), *oFerramenta)->defineVisivel(true);
    }
    if (!oPasta->Icon().isNull()) {
        Ferramenta* objeto = m_barra->adicionaFerramenta(oFerramenta->id(), oFerramenta->nome());
        objeto->defineCategoria(QStringLiteral("Objetos"));
        objeto->defineLegenda(oFerramenta->legenda());
        objeto->defineDica(oFerramenta->dica());
        objeto->defineDescricao(oFerramenta->descricao());
        objeto->defineFigura(0, oPasta->Icon(), mascara);
    }
    if (!oPasta->MenuNovo().isEmpty())
        CriaFerramentaPastaNova(oPasta, oFerramenta);
    oFerramenta->defineNome(QStringLiteral("Pasta"));
}

void frmMDI::CriaFerramentaPastaNova(clsPasta* oPasta, Ferramenta* oFerramenta) {
    oFerramenta->defineNome(QStringLiteral("PastaNova:") + oPasta->Name());
    oFerramenta->defineDescricao(QStringLiteral("Cria nova ocorrência de ") + oPasta->Caption());
    oFerramenta->defineFigura(0, oPasta->Icon(), CorDaMascara(lCorMascaraPasta));
    oFerramenta->defineTag(oPasta->OrdemMenuNovo());
    Banda* b = m_barra->banda(oPasta->MenuNovo());
    b->insere(PosicaoFerramenta(b, oPasta->OrdemMenuNovo()), *oFerramenta)->defineVisivel(true);
}

int frmMDI::PosicaoFerramenta(Banda* oBanda, int iOrdem) {
    QList<int> tags;
    for (const Ferramenta* f : oBanda->ferramentas())
        tags << f->tag();
    return PosicaoPorOrdem(tags, iOrdem);
}

void frmMDI::CriaBandaPopup(const QString& nome) {
    // A band left from an earlier opening is used again, empty.
    if (Banda* b = m_barra->achaBanda(nome)) {
        b->removeTodas();
        return;
    }
    m_barra->adicionaBanda(nome, controles::TipoBanda::Popup);
}

void frmMDI::CriaFerramentaSubmenu(const QString& subBanda, const QString& banda, const QString& nome,
                                   const QString& legenda, bool grupo, int ordem) {
    CriaBandaPopup(subBanda);
    Ferramenta* f = m_barra->banda(banda)->adiciona(0, nome);
    f->defineLegenda(legenda);
    f->defineSubBanda(subBanda);
    f->defineInicioGrupo(grupo);
    f->defineTag(ordem);
    f->defineFigura(0, Figura(m_imlAcoes, nome), CorDaMascara(lCorMascaraAcao));
}

// ---------------------------------------------------------------------------------------
// First activation

void frmMDI::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    m_contextoAjuda = 8;
    if (!m_primeiraAtivacao || m_encerrar || !m_kv)
        return;
    m_primeiraAtivacao = false;
    PrimeiraAtivacao();
}

void frmMDI::PrimeiraAtivacao() {
    CarregaCaminhos();
    iQtdJanelasPasta = 0;
    AcoesPrestador acoes;
    acoes.cadastraPrestador = [this] {
        abre(QStringLiteral("toolIncPrestador"), QStringLiteral("Inclusão de Prestador"), {},
             QStringLiteral("Inclusão de Prestador"));
    };
    acoes.escolheBanco = [this] { abre(QStringLiteral("toolOpcoes"), QStringLiteral("Opções")); };
    m_contextoAjuda = 6;
    // Opens the databases when "gerenciador.txt" exists and asks what to do when there is no
    // provider; the program ends when the user gives up there.
    if (AbreBancosInicio(acoes)) {
        m_encerrar = true;
        return;
    }
    if (caminhoBD.isEmpty())
        abre(QStringLiteral("toolOpcoes"), QStringLiteral("Opções"));
    VerificaPrestador();
    m_contextoAjuda = 8;
    m_barra->banda(BandaPastas)->defineVisivel(true);
    m_barra->ferramenta(QStringLiteral("RelResumo"))->defineVisivel(false);
    LeRecursoEletronico();
    if (sFazRecursoEletronico != QLatin1String("1"))
        m_barra->banda(QStringLiteral("mnuFerramentas"))
            ->ferramenta(QStringLiteral("Reanalise"))
            ->defineVisivel(false);
    m_barra->recalculaLayout();
    defineTitulo(sNomePrestador);
}

void frmMDI::VerificaPrestador() {
    if (!sEnderecoPrestador.isEmpty() && !sCidadePrestador.isEmpty() && !sTelefonePrestador.isEmpty())
        return;
    const QString titulo = TituloControlePrestadores;
    if (iQtdPrestadores > 0) {
        abre(QStringLiteral("toolSelPrestador"), QStringLiteral("Selecionar Prestador"));
        m_contextoAjuda = 7;
        abre(QStringLiteral("ManutencaoPrestador"), QStringLiteral("Manutenção de Prestador"));
    } else if (lNumeroPrestador == 0) {
        MsgBox(QStringLiteral("É necessário incluir o prestador de serviços."), Botoes::OK, Icone::Exclamacao,
               titulo);
        m_contextoAjuda = 7;
        abre(QStringLiteral("toolIncPrestador"), QStringLiteral("Inclusão de Prestador"), {},
             QStringLiteral("Inclusão de Prestador"));
    } else {
        MsgBox(QStringLiteral("É necessário atualizar os dados do prestador de serviços."), Botoes::OK,
               Icone::Exclamacao, titulo);
        m_contextoAjuda = 7;
        abre(QStringLiteral("toolAltPrestador"), QStringLiteral("Manutenção de Prestador"), {},
             QStringLiteral("Manutenção de Prestador"));
    }
}

void frmMDI::LeRecursoEletronico() {
    // Without a provider database (the user left the provider forms unsaved) the provider
    // does not use the electronic appeal.
    sFazRecursoEletronico = QStringLiteral("0");
    if (!bdPrestador.aberto())
        return;
    Tenta(QStringLiteral("MDIForm_Activate"), [] {
        Consulta c = bdPrestador.instantaneo(QStringLiteral("SELECT fazRecursoEletronico FROM Prestador"));
        if (!c.fim() && !c.nulo(0))
            sFazRecursoEletronico = c.texto(0);
        c.fecha();
    });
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

// ---------------------------------------------------------------------------------------
// Folders

void frmMDI::AbrePasta(clsPasta* oPasta) {
    bool preenchida = true;
    if (!oPasta->Inicializada()) {
        auto* janela = new frmObjS1(m_kv.get(), m_barra);
        // Counted at once: the window's unload, also after a failed binding, lowers it again.
        ++iQtdJanelasPasta;
        try {
            oPasta->Inicializa(m_kv.get(), epSelecaoComListView, janela->controles());
        } catch (...) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget())) {
                sub->close();
                sub->deleteLater();
            } else {
                delete janela;
                --iQtdJanelasPasta;
            }
            throw;
        }
        janela->AjustaTotal();
        if (const DefPasta* d = AchaDefPasta(oPasta->Name())) {
            try {
                AplicaDefinicoes(oPasta, *d);
            } catch (...) {
                oPasta->Unload();
                throw;
            }
            preenchida = MontaPasta(oPasta->Name());
        }
    }
    if (preenchida)
        oPasta->Show();
    else
        oPasta->Unload();
}

void frmMDI::AplicaDefinicoes(clsPasta* oPasta, const DefPasta& d) {
    oPasta->defineFerramMenuPrinc(
        m_barra->banda(QStringLiteral("mnuBarra"))->ferramenta(QStringLiteral("Objeto")));
    oPasta->defineHabilitaImpressao(true);
    for (const DefColuna& c : d.colunas)
        oPasta->Colunas()->Add(std::nullopt, std::nullopt, c.texto, c.tipo, c.largura);
    for (const QString& c : ChavesCategorias())
        oPasta->Categorias()->Add(std::nullopt, c, Figura(m_imlCategorias, c));
    CriaBandaPopup(d.bandaAcoes());
    oPasta->defineMenuAcoes(d.bandaAcoes());
    for (const DefAcao& a : d.acoes) {
        if (a.relatorio)
            continue;
        auto acao = oPasta->Acoes()->Add(a.nome, a.legenda, Figura(m_imlAcoes, a.icone), d.bandaAcoes());
        if (a.habilita >= 0)
            acao->defineHabilita(a.habilita);
        acao->defineOrdemMenu(a.ordemMenu);
        acao->defineOrdemBarra(a.ordemBarra);
        acao->defineOrdemMenuContexto(a.ordemContexto);
        acao->defineBeginGroup(a.grupo);
        acao->defineToolTipText(a.dica);
        if (a.padrao)
            acao->defineDefault(true);
        if (a.tecla != 0)
            acao->defineShortcutKey(a.tecla);
    }
    CriaFerramentaSubmenu(d.bandaRelatorios(), d.bandaAcoes(), QStringLiteral("Relatorios"),
                          QStringLiteral("&Relatórios"), true, 6);
    for (const DefAcao& a : d.acoes) {
        if (!a.relatorio)
            continue;
        auto acao = oPasta->Acoes()->Add(a.nome, a.legenda, Figura(m_imlAcoes, a.icone), d.bandaRelatorios());
        acao->defineOrdemMenu(a.ordemMenu);
    }
}

bool frmMDI::MontaPasta(const QString& nomePasta) {
    if (!m_kv)
        return false;
    const QString rotina = RotinaMontaPasta(nomePasta);
    Passos passo(rotina.isEmpty() ? QStringLiteral("MontaPasta") : rotina);
    clsPasta* p = nullptr;
    if (!passo([&] { p = m_kv->Pastas().Item(nomePasta); }))
        return false;
    if (!p->Inicializada())
        return false;
    const DefPasta* d = AchaDefPasta(nomePasta);
    const bool nota = d && d->nota;

    Ampulheta(true);
    // While the rows go in, the folder's action tools are not re-evaluated at every row; once,
    // at the end, is enough for a list that ends with no selection.
    const QString menuAcoes = p->MenuAcoes();
    p->defineMenuAcoes(QString());
    auto fim = [&](bool ok) {
        p->defineMenuAcoes(menuAcoes);
        if (!ok)
            return false;
        Ampulheta(false);
        passo([&] { p->HabilitaAcoes(); });
        if (frmObjS1* j = janelaPasta(nomePasta))
            j->AjustaTotal();
        return true;
    };

    if (!passo([&] { p->Itens()->Clear(); }))
        return fim(false);
    QList<ItemPasta> itens;
    int ignoradas = 0;
    if (!passo([&] { itens = LeItensPasta(nomePasta, ignoradas); }))
        return fim(false);
    // A note folder writes its count text once, with the last item.
    if (nota && !itens.isEmpty())
        p->defineMostraTotalItens(false);
    std::shared_ptr<clsItens> lista = p->Itens();
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const ItemPasta& it = itens[i];
        if (nota && i == itens.size() - 1)
            p->defineMostraTotalItens(true);
        const bool ok = passo([&] {
            clsItem item = lista->Add(std::nullopt, std::nullopt, std::nullopt, it.categoria);
            item.defineTag(it.tag);
            item.defineKey(it.chave);
            for (qsizetype c = 0; c < it.textos.size(); ++c)
                item.defineColText(int(c) + 1, it.textos[c]);
        });
        if (!ok)
            return fim(false);
    }
    return fim(true);
}

void frmMDI::AtualizaPastas() {
    if (!m_kv)
        return;
    for (const QString& nome : NomesPastas()) {
        clsPasta* p = m_kv->Pastas().Item(nome);
        if (p->Inicializada() && !MontaPasta(nome))
            p->Unload();
    }
}

frmObjS1* frmMDI::janelaPasta(const QString& nomePasta) const {
    if (!m_kv)
        return nullptr;
    for (QMdiSubWindow* s : m_area->subWindowList()) {
        auto* j = qobject_cast<frmObjS1*>(s->widget());
        if (j && j->property("Tag").toString() == m_kv->Pastas().Item(nomePasta)->Plural())
            return j;
    }
    return nullptr;
}

void frmMDI::ControlaAcessoPastas(int tipo) {
    static const QString rotina = QStringLiteral("ControlaAcessoPastas");
    VisibilidadePastas v{false, false, false, false};
    if (!Tenta(rotina, [&] { v = VisibilidadePorTipo(tipo); }))
        return;
    const QList<std::pair<QString, bool>> pastas = {
        {QStringLiteral("AtendimentoComplementar"), v.atendimentoComplementar},
        {QStringLiteral("ProntoAtendimento"), v.prontoAtendimento},
        {QStringLiteral("ContaHospitalar"), v.contaHospitalar},
        {QStringLiteral("ContaAmbulatorial"), v.contaAmbulatorial}};
    const QList<std::pair<QString, QString>> lugares = {{BandaPastas, QStringLiteral("Pasta:")},
                                                        {BandaAbrirPasta, QStringLiteral("Pasta:")},
                                                        {BandaNovoObjeto, QStringLiteral("PastaNova:")}};
    for (const auto& [banda, prefixo] : lugares) {
        for (const auto& [pasta, visivel] : pastas) {
            if (!Tenta(rotina,
                       [&] { m_barra->banda(banda)->ferramenta(prefixo + pasta)->defineVisivel(visivel); }))
                return;
        }
    }
    m_barra->recalculaLayout();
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
// Tools and actions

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

void frmMDI::ExecutaAcao(const QString& sNomePasta, const QString& sNomeAcao) {
    // Only the actions of the five folders do anything.
    const DefPasta* d = AchaDefPasta(sNomePasta);
    const DefAcao* a = nullptr;
    if (d) {
        for (const DefAcao& x : d->acoes) {
            if (x.nome == sNomeAcao)
                a = &x;
        }
    }
    if (a)
        Tenta(QStringLiteral("ExecutaAcao"), [&] { abre(sNomeAcao, a->legenda, sNomePasta); });
    Ampulheta(false);
}

void frmMDI::ToolClick(Ferramenta* f) {
    if (!f || !m_kv)
        return;
    // Copies: the tool may be rebuilt while its window is open.
    const QString nome = f->nome();
    const int tag = f->tag();
    const bool marcada = f->marcada();
    const QString descricao = SemAcelerador(f->legenda());
    const Despacho d = DespachaFerramenta(nome);
    clsPasta* ativa = m_kv->PastaAtiva();

    Tenta(QStringLiteral("ToolClick"), [&] {
        switch (d.comando) {
        case Comando::Nenhum:
            break;
        case Comando::AbrePasta:
            AbrePasta(m_kv->Pastas().Item(d.argumento));
            break;
        case Comando::AcaoPasta:
            ExecutaAcao(d.argumento, d.acao);
            break;
        case Comando::AcaoAtiva:
            if (ativa)
                ExecutaAcao(ativa->Name(), d.acao);
            break;
        case Comando::FecharPasta:
            if (ativa)
                ativa->Unload();
            break;
        case Comando::Formulario:
            if (d.ampulheta)
                Ampulheta(true);
            if (d.argumento == QLatin1String("ReorganizaBD"))
                m_contextoAjuda = 83;
            abre(d.argumento, descricao);
            m_contextoAjuda = 8;
            break;
        case Comando::Prestador:
            Ampulheta(true);
            abre(d.argumento, descricao, {}, d.legenda);
            defineTitulo(sNomePrestador);
            break;
        case Comando::ExclusaoPrestador:
            ExclusaoPrestador();
            break;
        case Comando::BarraFerramentas:
            if (tag == 0)
                abre(QStringLiteral("Personalizar"), QStringLiteral("Personalizar barras de ferramentas"));
            else
                AlternaBarra(tag);
            m_barra->recalculaLayout();
            break;
        case Comando::Novo:
            if (ativa)
                ExecutaAcao(ativa->Name(), QStringLiteral("Ação_Novo"));
            break;
        case Comando::BarraStatus: {
            const bool visivel = m_status->isHidden();
            m_status->setVisible(visivel);
            m_barra->banda(QStringLiteral("mnuExibir"))
                ->ferramenta(QStringLiteral("BarraStatus"))
                ->defineMarcada(visivel);
            break;
        }
        case Comando::Visao:
            if (ativa)
                ativa->defineView(tag);
            break;
        case Comando::OrganizarIcones:
            if (ativa)
                ativa->OrganizarIcones(tag, 0);
            break;
        case Comando::AutoOrganizar:
            if (ativa)
                ativa->defineArrange(marcada ? 0 : 2);
            break;
        case Comando::AlinharIcones:
            if (ativa)
                ativa->AlinharIcones(2);
            break;
        case Comando::SelecionarTudo:
            if (ativa)
                ativa->SelecionarTudo();
            break;
        case Comando::InverterSelecao:
            if (ativa)
                ativa->InverterSelecao();
            break;
        case Comando::RelResumo:
            if (bModoLocal)
                abre(QStringLiteral("frmListaPrestadores"), QStringLiteral("Lista de Prestadores"));
            else
                abre(QStringLiteral("RelResumo"), descricao);
            break;
        case Comando::Atualizar:
            if (ativa && AchaDefPasta(ativa->Name()))
                MontaPasta(ativa->Name());
            break;
        case Comando::TopicosAjuda:
            TopicosAjuda();
            break;
        case Comando::ArrangeForms:
            Organiza(tag);
            break;
        case Comando::Janela:
            if (tag == -1) {
                abre(QStringLiteral("frmMaisJanelas"), QStringLiteral("Mais Janelas"));
            } else if (!marcada) {
                const QList<QMdiSubWindow*> janelas = m_area->subWindowList();
                if (tag >= 0 && tag < janelas.size()) {
                    m_area->setActiveSubWindow(janelas[tag]);
                    janelas[tag]->setFocus();
                }
            }
            break;
        case Comando::Personalizar:
            abre(QStringLiteral("Personalizar"), QStringLiteral("Personalizar barras de ferramentas"));
            break;
        case Comando::Sair:
            close();
            break;
        case Comando::Transmissao:
            Transmissao(d.argumento, descricao);
            break;
        }
    });
    Ampulheta(false);
}

void frmMDI::ExclusaoPrestador() {
    defineTitulo(sNomePrestador);
    Ampulheta(true);
    for (const char* tabela : {"ContaAmbulatorial", "ContaHospitalar", "NotaDes"}) {
        qint64 n = 0;
        const bool ok = Tenta(QStringLiteral("ToolClick"), [&] {
            Consulta c = bdPrestador.consulta(QStringLiteral("SELECT COUNT (Numero) as Cnt FROM ") +
                                              QString::fromLatin1(tabela) + QStringLiteral(" WHERE Tmp = 0"));
            n = c.inteiro(QStringLiteral("Cnt"), 0);
            c.fecha();
        });
        if (!ok) {
            Ampulheta(false);
            return;
        }
        if (n > 0) {
            Ampulheta(false);
            MsgBox(QStringLiteral("Existem notas para o prestador atual. ") + QChar(10) + QChar(13) +
                       QStringLiteral("É necessário excluir as notas para liberar o prestador."),
                   Botoes::OK, Icone::Critico, QStringLiteral("Exclusão de Prestador"));
            return;
        }
    }
    Ampulheta(false);
    abre(QStringLiteral("toolExcPrestador"), QStringLiteral("Excluir Prestador"));
}

void frmMDI::Transmissao(const QString& nome, const QString& descricao) {
    // Until the transmission window exists, no validation can lead to it: the user is told so.
    if (!FormularioRegistrado(nome)) {
        abre(nome, descricao);
        return;
    }
    if (bUsuarioNubrixelValido) {
        abre(nome, descricao);
        return;
    }
    // The provider is registered and validated again; the user chooses the tool again after.
    servicosAbertura().RegistraParametrosNubrixel();
    servicosAbertura().ValidaPrestadorNubrixel();
}

void frmMDI::TopicosAjuda() {
    const QString endereco =
        AbreConfiguracoes()->value(QStringLiteral("Ajuda/Endereco")).toString().trimmed();
    const QUrl url(endereco);
    const bool web =
        url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    if (!web) {
        MsgBox(QStringLiteral("O endereço da página de ajuda do sistema ZubWin não está configurado."),
               Botoes::OK, Icone::Informacao);
        return;
    }
    MsgBox(QStringLiteral(
               "Será aberta a página do site do ZUB, contendo informações e vídeo-aulas sobre a utilização "
               "do sistema ZubWin: ") +
               endereco,
           Botoes::OK, Icone::Informacao);
    QDesktopServices::openUrl(url);
}

void frmMDI::Organiza(int codigo) {
    if (codigo == 0) {
        m_area->cascadeSubWindows();
        return;
    }
    QList<QMdiSubWindow*> janelas;
    for (QMdiSubWindow* s : m_area->subWindowList()) {
        if (!s->isHidden() && !s->isMinimized())
            janelas << s;
    }
    if (janelas.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    const int n = int(janelas.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = janelas[i];
        if (s->isMaximized())
            s->showNormal();
        if (codigo == 1) {
            // One above the other, separated by horizontal lines.
            const int h = area.height() / n;
            s->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            s->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void frmMDI::AlternaBarra(int indice) {
    Banda* b = m_barra->banda(indice);
    b->defineVisivel(!b->visivel());
}

// ---------------------------------------------------------------------------------------
// Menus that change with the moment, and the status hints

void frmMDI::BandOpen(Banda* b) {
    if (!b || !m_kv)
        return;
    const QString nome = b->nome();
    Tenta(QStringLiteral("BandOpen"), [&] {
        if (nome == QLatin1String("mnuExBarra"))
            oRotinasSorvane().MontaMenuBarrasActiveBar(b, *m_barra, QStringLiteral("BarraFerramentas"));
        else if (nome == QLatin1String("mnuExOrganizar"))
            MontaMenuOrganizar(b);
        else if (nome == QLatin1String("mnuJanela"))
            MontaMenuJanela(b);
        else if (nome == QLatin1String("mnuArquivo"))
            MontaMenuRecentes(b);
        else if (nome == QLatin1String("mnuPrestador"))
            HabilitaMenuPrestador(b);
    });
}

void frmMDI::BandClose(Banda* b) {
    // The window list is built from the MDI area itself each time; nothing stays loaded.
    Q_UNUSED(b);
}

void frmMDI::MontaMenuOrganizar(Banda* b) {
    clsPasta* p = m_kv->PastaAtiva();
    if (!p)
        return;
    b->removeTodas();
    const auto colunas = p->Colunas();
    const int n = colunas->Count();
    for (int i = 1; i <= n; ++i) {
        const clsColuna c = colunas->Item(i);
        const QString texto = c.TextOrganizarIcones().isEmpty() ? c.Text() : c.TextOrganizarIcones();
        Ferramenta* f = b->adiciona(0, QStringLiteral("OrganizarIcones"));
        f->defineVisivel(true);
        f->defineHabilitada(true);
        f->defineLegenda(texto);
        f->defineDescricao(QStringLiteral("Organiza os ícones por ") + texto);
        f->defineTag(i);
    }
    Ferramenta* a = b->adiciona(0, QStringLiteral("AutoOrganizar"));
    a->defineLegenda(QStringLiteral("&Auto Organizar"));
    a->defineDescricao(QStringLiteral("Organiza os ícones automaticamente"));
    a->defineInicioGrupo(true);
    a->defineMarcada(p->Arrange() != 0);
    oRotinasSorvane().LetrasAtalhoActiveBar(*m_barra, b);
    for (int i = 0; i < b->conta() - 1; ++i) {
        Ferramenta* f = b->ferramenta(i);
        f->defineLegenda(QStringLiteral("por ") + f->legenda());
    }
}

void frmMDI::MontaMenuJanela(Banda* b) {
    while (b->conta() > 3)
        b->remove(b->conta() - 1);
    const QList<QMdiSubWindow*> todas = m_area->subWindowList();
    QList<QMdiSubWindow*> janelas;
    for (QMdiSubWindow* s : todas) {
        if (!s->isHidden())
            janelas << s;
    }
    const int n = int(janelas.size());
    m_barra->ferramenta(QStringLiteral("ArrangeForms"))->defineHabilitada(n > 0);
    if (n == 0)
        return;
    int id = oRotinasSorvane().ProximaToolIdActiveBar(*m_barra);
    QMdiSubWindow* ativa = m_area->activeSubWindow();
    for (int k = 0; k < n && k < 9; ++k) {
        const QString titulo = janelas[k]->windowTitle();
        Ferramenta* f = b->adiciona(id++, QStringLiteral("Janela"));
        f->defineInicioGrupo(k == 0);
        f->defineLegenda(QStringLiteral("&%1 ").arg(k + 1) + titulo);
        f->defineMarcada(janelas[k] == ativa);
        f->defineDescricao(QStringLiteral("Exibe a janela ") + titulo);
        f->defineTag(int(todas.indexOf(janelas[k])));
    }
    if (n > 9) {
        Ferramenta* f = b->adiciona(id, QStringLiteral("Janela"));
        f->defineLegenda(QStringLiteral("&Mais Janelas..."));
        f->defineTag(-1);
    }
}

void frmMDI::MontaMenuRecentes(Banda* b) {
    clsPastasRecentes& recentes = m_kv->PastasRecentes();
    int j = 1;
    for (Ferramenta* f : b->ferramentas()) {
        const QString nome = f->nome();
        if (nome.left(13) != QLatin1String("ObjetoRecente") && nome.left(6) != QLatin1String("Pasta:"))
            continue;
        if (recentes.Count() < j) {
            f->defineVisivel(false);
            continue;
        }
        clsPasta* p = m_kv->Pastas().Item(recentes.Item(j)->Name());
        QString legenda = p->Caption();
        if (const qsizetype e = legenda.indexOf(QLatin1Char('&')); e >= 0)
            legenda.remove(e, 1);
        f->defineVisivel(true);
        f->defineNome(QStringLiteral("Pasta:") + p->Name());
        f->defineLegenda(QStringLiteral("&%1 ").arg(j) + legenda);
        f->defineDescricao(QStringLiteral("Abre a pasta de ") + p->Plural());
        ++j;
    }
}

void frmMDI::HabilitaMenuPrestador(Banda* b) {
    for (Ferramenta* f : b->ferramentas()) {
        const QString nome = f->nome();
        if (nome == QLatin1String("toolSelPrestador"))
            f->defineHabilitada(iQtdPrestadores >= 2 && iQtdJanelasPasta <= 0);
        else if (nome == QLatin1String("toolAltPrestador") || nome == QLatin1String("toolExcPrestador"))
            f->defineHabilitada(iQtdPrestadores >= 1 && iQtdJanelasPasta <= 0);
        else
            f->defineHabilitada(iQtdJanelasPasta < 1);
    }
}

void frmMDI::ToolHover(Ferramenta* f) {
    if (f)
        m_painel->setText(f->descricao());
}

void frmMDI::MenuTitleHover(Ferramenta* f) {
    static const QStringList titulos = {QStringLiteral("Arquivo"),     QStringLiteral("Editar"),
                                        QStringLiteral("Exibir"),      QStringLiteral("Objeto"),
                                        QStringLiteral("Ferramentas"), QStringLiteral("Janela"),
                                        QStringLiteral("Ajuda")};
    if (f && titulos.contains(f->nome()))
        m_painel->setText(f->descricao());
}

void frmMDI::HoverEnd() {
    m_painel->setText(QString());
}

// ---------------------------------------------------------------------------------------

void RegistraFormulariosJanela() {
    RegistraFormulario(QStringLiteral("Sobre"), [](const PedidoFormulario& p) { frmSobre::Mostra(p.pai); });
    RegistraFormulario(QStringLiteral("ReorganizaBD"),
                       [](const PedidoFormulario& p) { frmReorganizarBD::PerguntaEReorganiza(p.pai); });
    RegistraFormulario(QStringLiteral("Ação_Pesquisar"), [](const PedidoFormulario& p) {
        QIcon icone;
        if (frmMDI* m = JanelaPrincipal())
            icone = m->oKvInterface().Pastas().Item(p.pasta)->Icon();
        frmPesquisar::Pesquisa(
            p.pai, p.pasta,
            [](const QString& sObjeto) {
                if (frmMDI* m = JanelaPrincipal())
                    m->MontaPasta(sObjeto);
            },
            icone);
    });
}

} // namespace zub
