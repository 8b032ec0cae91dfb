/*
 * Builds what the Mirvale tests run against. Programa assembles a main window with an MDI area, a
 * status bar and a Barra; the bar holds a catalogue of named tools, a menu bar, popups and
 * toolbars built from copies of those tools. It then initialises the root and the customisation
 * form over a registry that counts writes. JanelaLista forwards its list and bar events to
 * whichever folder is active on the root at that moment. AmbienteMirvale builds a fresh Programa
 * for each test; definePasta and abrePasta need it, and abrePasta uses the mnuBarra band that
 * Programa creates.
 */
#include "Dlls/MDIdll/tests/AmbienteMirvale.h"

#include <QApplication>
#include <QPixmap>
#include <QSettings>

namespace zub::teste {

using controles::Banda;
using controles::Barra;
using controles::Ferramenta;
using controles::TipoBanda;

// A 16x16 square filled with one colour, so tests get a non-null icon of a chosen colour.
QIcon Figura(const QColor& cor) {
    QPixmap p(16, 16);
    p.fill(cor);
    return QIcon(p);
}

// ---------------------------------------------------------------------------------------

namespace {
// Wraps a real registry key and forwards every call. Value writes first go through conta. While
// the owner's falha flag is set, writes and new subkeys throw Erro 61 before reaching the store.
class ChaveContada : public Rotanel::ChaveRegistro {
public:
    ChaveContada(std::unique_ptr<Rotanel::ChaveRegistro> c, RegistroContador& dono, QString caminho)
        : m_c(std::move(c)), m_dono(dono), m_caminho(std::move(caminho)) {}
    // Creating a subkey can fail, but it is not counted as a write.
    void SubKeysAdd(const QString& resto) override {
        if (m_dono.falha)
            throw Erro(61, QStringLiteral("Disco cheio"));
        m_c->SubKeysAdd(resto);
    }
    // Reads pass straight through and are not counted.
    int ValuesCount() const override { return m_c->ValuesCount(); }
    void ValuesAdd(const QString& nome, const QString& dado, int tipo) override {
        conta();
        m_c->ValuesAdd(nome, dado, tipo);
    }
    QString Value(int n) const override { return m_c->Value(n); }
    void SetValue(int n, const QString& dado) override {
        conta();
        m_c->SetValue(n, dado);
    }

private:
    // The failure check comes first, so a refused write is neither counted nor stored. Each key
    // path is recorded once, in the order its first write happened.
    void conta() {
        if (m_dono.falha)
            throw Erro(61, QStringLiteral("Disco cheio"));
        ++m_dono.escritas;
        if (!m_dono.chavesEscritas.contains(m_caminho))
            m_dono.chavesEscritas << m_caminho;
    }
    std::unique_ptr<Rotanel::ChaveRegistro> m_c;
    RegistroContador& m_dono;
    QString m_caminho;
};
} // namespace

RegistroContador::RegistroContador() = default;

// Every key handed out is wrapped together with its path, so chavesEscritas can name the keys that
// were written. The underlying key comes from the member Registry.
std::unique_ptr<Rotanel::ChaveRegistro> RegistroContador::RegKeyFromString(const QString& caminho) {
    return std::make_unique<ChaveContada>(m_registro.RegKeyFromString(caminho), *this, caminho);
}

// ---------------------------------------------------------------------------------------

JanelaLista::JanelaLista(clsKvInterface& raiz) {
    setObjectName(QStringLiteral("frmObjS1"));
    resize(400, 300);
    lista = new controles::ListaVisual(this);
    lista->setObjectName(QStringLiteral("lvwSelecao"));
    lista->setGeometry(4, 4, 380, 200);
    total = new QLabel(this);
    total->setObjectName(QStringLiteral("lblTotalItens"));
    total->move(8, 210);
    grandes = new controles::ListaImagens(this);
    pequenas = new controles::ListaImagens(this);
    lista->defineIcones(grandes);
    lista->defineIconesPequenos(pequenas);
    barra = new Barra(this);
    barra->setObjectName(QStringLiteral("acbSelecao"));
    banda = barra->adicionaBanda(QStringLiteral("BarraAcoes"), TipoBanda::Normal);
    // Guarded pointer, so the handlers below stop forwarding once the root is destroyed, even
    // though this window may still be alive.
    QPointer<clsKvInterface> r(&raiz);
    // All list events go through this handler. It looks up the active folder at the moment of the
    // event and drops the event when there is none.
    auto passa = [r, this](const QString& evento, const QVariantList& p) {
        if (r && r->PastaAtiva())
            r->PastaAtiva()->ExecutaEventoControles(lista, evento, p);
    };
    QObject::connect(lista, &controles::ListaVisual::clique, this,
                     [passa] { passa(QStringLiteral("Click"), {}); });
    QObject::connect(lista, &controles::ListaVisual::itemClique, this,
                     [passa](int i) { passa(QStringLiteral("ITEMCLICK"), {i}); });
    QObject::connect(lista, &controles::ListaVisual::colunaClique, this,
                     [passa](int c) { passa(QStringLiteral("COLUMNCLICK"), {c}); });
    QObject::connect(lista, &controles::ListaVisual::duploClique, this,
                     [passa] { passa(QStringLiteral("DBLCLICK"), {}); });
    // Enter (key 13) counts as a double click, but only when the active folder has items and a
    // selected item. All other keys are dropped.
    QObject::connect(lista, &controles::ListaVisual::teclaPressionada, this, [passa, r, this](int k) {
        if (k == 13 && r && r->PastaAtiva() && r->PastaAtiva()->Itens()->Count() > 0 &&
            r->PastaAtiva()->SelectedItem())
            passa(QStringLiteral("DBLCLICK"), {});
    });
    QObject::connect(lista, &controles::ListaVisual::botaoSolto, this, [passa](int b, int s, int x, int y) {
        passa(QStringLiteral("MOUSEUP"), {b, s, x, y});
    });
    // A bar click passes the clicked tool as a QObject* in the parameter list. Focus then returns
    // to the list, even when no folder is active.
    QObject::connect(barra, &Barra::clique, this, [r, this](Ferramenta* f) {
        if (r && r->PastaAtiva())
            r->PastaAtiva()->ExecutaEventoControles(barra, QStringLiteral("Click"),
                                                    {QVariant::fromValue<QObject*>(f)});
        lista->setFocus();
    });
}

// Bundles this window's controls for clsPasta::Inicializa. The window remains the Qt parent of
// every control.
ControlesPasta JanelaLista::controles() {
    ControlesPasta c;
    c.janela = this;
    c.lista = lista;
    c.total = total;
    c.iconesGrandes = grandes;
    c.iconesPequenos = pequenas;
    c.barra = barra;
    c.bandaAcoes = banda;
    return c;
}

// ---------------------------------------------------------------------------------------

Programa::Programa() {
    // The main window is owned by the unique_ptr. The area, status bar and bar are Qt children and
    // are destroyed with it.
    mdi = std::make_unique<QMainWindow>();
    mdi->setObjectName(QStringLiteral("frmMDI"));
    area = new QMdiArea;
    mdi->setCentralWidget(area);
    status = new QStatusBar;
    status->setObjectName(QStringLiteral("StatusBar"));
    mdi->setStatusBar(status);
    barra = new Barra(mdi.get());
    barra->setObjectName(QStringLiteral("ActiveBar"));

    // Catalogue tools get id 0 and a caption equal to their name. The root finds its standard
    // tools by these exact names.
    const QStringList catalogo = {"IconesGrandes",
                                  "IconesPequenos",
                                  "Lista",
                                  "Detalhes",
                                  "OrganizarIcones",
                                  "AlinharIcones",
                                  "Janela",
                                  "ArrangeForms",
                                  "FecharPasta",
                                  "ConfigurarPagina",
                                  "Imprimir",
                                  "VisualizarImpressao",
                                  "Novo",
                                  "ExibirLvw",
                                  "Recortar",
                                  "Copiar",
                                  "Colar",
                                  "SelecionarTudo",
                                  "InverterSelecao",
                                  "BarraStatus",
                                  "Pasta"};
    // Each name is added once; the popups and the toolbar below take copies of these tools by
    // name.
    for (const QString& n : catalogo) {
        Ferramenta* f = barra->adicionaFerramenta(0, n);
        f->defineLegenda(n);
    }
    // The sub-band is named before the band mnuExListView exists. BarraTeste shows that a sub-band
    // defined later still opens.
    barra->ferramenta(QStringLiteral("ExibirLvw"))->defineSubBanda(QStringLiteral("mnuExListView"));

    Banda* menus = barra->adicionaBanda(QStringLiteral("mnuBarra"), TipoBanda::BarraMenus);
    // Menu-bar titles, each with its accelerator caption and popup. "Objeto" is hidden here, and
    // abrePasta hands it to each folder as the folder's main-menu tool.
    for (const auto& [nome, legenda, sub] :
         {std::tuple{"Arquivo", "&Arquivo", "mnuArquivo"}, std::tuple{"Exibir", "E&xibir", "mnuExibir"},
          std::tuple{"Objeto", "<O&bjeto>", "mnuAcaoObjeto"}}) {
        Ferramenta* f = menus->adiciona(0, QString::fromUtf8(nome));
        f->defineLegenda(QString::fromUtf8(legenda));
        f->defineSubBanda(QString::fromUtf8(sub));
    }
    menus->ferramenta(QStringLiteral("Objeto"))->defineVisivel(false);
    // Copies catalogue tools into a new popup, appending at -1. Looking up a name the catalogue
    // lacks throws, so the lists may hold catalogue names only.
    auto popup = [this](const char* nome, const QStringList& ferramentas) {
        Banda* b = barra->adicionaBanda(QString::fromUtf8(nome), TipoBanda::Popup);
        for (const QString& n : ferramentas)
            b->insere(-1, *barra->ferramenta(n));
        return b;
    };
    popup("mnuArquivo", {"FecharPasta", "ConfigurarPagina", "Imprimir", "VisualizarImpressao"});
    popup("mnuExibir", {"IconesGrandes", "IconesPequenos", "Lista", "Detalhes", "OrganizarIcones",
                        "AlinharIcones", "BarraStatus"});
    popup("mnuExListView", {"IconesGrandes", "IconesPequenos", "Lista", "Detalhes"});
    // These two bands start empty. mnuContexto becomes the root's context menu below.
    popup("mnuAcaoObjeto", {});
    popup("mnuContexto", {});
    Banda* tb = barra->adicionaBanda(QStringLiteral("BarraFerramentas"), TipoBanda::Normal);
    for (const char* n : {"Novo", "IconesGrandes", "IconesPequenos", "Lista", "Detalhes", "Imprimir"})
        tb->insere(-1, *barra->ferramenta(QString::fromUtf8(n)));
    // The Pastas toolbar starts hidden.
    Banda* pastas = barra->adicionaBanda(QStringLiteral("Pastas"), TipoBanda::Normal);
    pastas->defineVisivel(false);

    // The same counting registry is kept here and given to the root, so tests can read its
    // counters after the root writes.
    registro = std::make_shared<RegistroContador>();
    raiz = std::make_unique<clsKvInterface>();
    // Needs the QMdiArea set as central widget above; without it Inicializa raises 13.
    raiz->Inicializa(QStringLiteral("ZUB"), mdi.get(), barra, registro);
    raiz->defineMaskColor(0xFF);
    raiz->defineMenuPrinc(menus);
    raiz->defineMenuContexto(barra->banda(QStringLiteral("mnuContexto")));

    mdi->resize(900, 700);
    // The saved layout is loaded before the window is shown; encerra stores it again.
    customiza = std::make_unique<clsCustomizaForm>();
    customiza->Inicializa(mdi.get());
    customiza->CarregaCustomizacao();
    mdi->show();
    mdi->activateWindow();
    // Lets the show and activation events run before the test body starts.
    QApplication::processEvents();
}

// Folder windows are closed, and their close events processed, before the layout is stored; the
// root is finalised last.
void Programa::encerra() {
    area->closeAllSubWindows();
    QApplication::processEvents();
    customiza->GravaCustomizacao();
    raiz->Finaliza();
}

// The root is released before the main window it was initialised with. The final processEvents
// runs the deletions that were posted.
Programa::~Programa() {
    raiz.reset();
    mdi.reset();
    QApplication::processEvents();
}

// ---------------------------------------------------------------------------------------

void AmbienteMirvale::SetUp() {
    AmbienteTeste::SetUp();
    // QSettings reads XDG_CONFIG_HOME once per process: point it at this test's folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
    // Reset before each program is built, so the value left by an earlier test does not carry
    // over.
    estadoMirvale().iEstadoJanelas = -1;
    novoPrograma();
}

void AmbienteMirvale::TearDown() {
    // The program is destroyed before the base environment is torn down.
    m_prog.reset();
    AmbienteTeste::TearDown();
}

void AmbienteMirvale::novoPrograma() {
    // The old program is destroyed before the new one is built, so two main windows and roots
    // never exist at the same time.
    m_prog.reset();
    m_prog = std::make_unique<Programa>();
}

// Stores the layout as a normal close would, then destroys the program.
void AmbienteMirvale::encerraPrograma() {
    m_prog->encerra();
    m_prog.reset();
}

// Adds the folder to the root's collection with a feminine gender, the given plural and a blue
// icon.
clsPasta* AmbienteMirvale::definePasta(const QString& nome, const QString& caption, const QString& plural) {
    clsPasta* p = raiz().Pastas().Add(nome, caption);
    p->defineGenero(gpFeminino);
    p->definePlural(plural);
    p->defineIcon(Figura(Qt::blue));
    return p;
}

JanelaLista* AmbienteMirvale::abrePasta(clsPasta* p, int linhas) {
    auto* j = new JanelaLista(raiz());
    p->Inicializa(&raiz(), epSelecaoComListView, j->controles());
    // The hidden "Objeto" title of the menu bar becomes this folder's main-menu tool.
    p->defineFerramMenuPrinc(barra().banda(QStringLiteral("mnuBarra"))->ferramenta(QStringLiteral("Objeto")));
    p->defineHabilitaImpressao(true);
    for (const char* c : {"Ano", "Mês", "Número"})
        p->Colunas()->Add(std::nullopt, std::nullopt, QString::fromUtf8(c), 8, 10);
    p->Categorias()->Add(std::nullopt, QStringLiteral("AEnviar"), Figura(Qt::red));
    p->Categorias()->Add(std::nullopt, QStringLiteral("Enviado"), Figura(Qt::green));
    // Action menu band named mnuAcoes plus the folder name, for example mnuAcoesConsultaMedica. It
    // is created only when missing, so opening the same folder again reuses it.
    const QString menu = QStringLiteral("mnuAcoes") + p->Name();
    if (!barra().achaBanda(menu))
        barra().adicionaBanda(menu, TipoBanda::Popup);
    p->defineMenuAcoes(menu);
    struct DefAcao {
        const char* nome;
        const char* legenda;
        int ordem;
        bool grupo;
        int habilita;
        bool padrao;
        int tecla;
    };
    // Ação_Editar is the default action. Ação_Excluir gets key code 73, which the bar's key table
    // maps to Delete. Every habilita value is within the accepted 0..2.
    const DefAcao acoes[] = {{"Ação_Pesquisar", "Pesquisar", 1, false, 0, false, 0},
                             {"Ação_Novo", "Novo", 2, true, 0, false, 0},
                             {"Ação_Editar", "Editar", 3, false, 1, true, 0},
                             {"Ação_Excluir", "Excluir", 4, false, 2, false, 73},
                             {"Ação_GeraArquivo", "Gerar Arquivo", 5, true, 2, false, 0},
                             {"Ação_CopiaNota", "Copiar Nota", 6, true, 1, false, 0}};
    // Each action lands in the folder's action menu with a yellow icon. One ordem value is used
    // for menu, toolbar and context-menu order.
    for (const DefAcao& d : acoes) {
        auto a = p->Acoes()->Add(QString::fromUtf8(d.nome), QString::fromUtf8(d.legenda), Figura(Qt::yellow),
                                 menu);
        a->defineHabilita(d.habilita);
        a->defineOrdemMenu(d.ordem);
        a->defineOrdemBarra(d.ordem);
        a->defineOrdemMenuContexto(d.ordem);
        a->defineBeginGroup(d.grupo);
        a->defineToolTipText(QString::fromUtf8(d.legenda));
        if (d.padrao)
            a->defineDefault(true);
        if (d.tecla)
            a->defineShortcutKey(d.tecla);
    }
    // Reports band named mnuAc plus the folder name plus Relat, for example
    // mnuAcConsultaMedicaRelat. It opens from a "Relatorios" tool that starts a group in the
    // action menu, and two actions fill it.
    const QString relat = QStringLiteral("mnuAc") + p->Name() + QStringLiteral("Relat");
    if (!barra().achaBanda(relat))
        barra().adicionaBanda(relat, TipoBanda::Popup);
    Ferramenta* r = barra().banda(menu)->adiciona(0, QStringLiteral("Relatorios"));
    r->defineLegenda(QStringLiteral("&Relatórios"));
    r->defineSubBanda(relat);
    r->defineInicioGrupo(true);
    r->defineTag(6);
    auto rel = p->Acoes()->Add(QStringLiteral("Ação_RelacaoConsulta"), QStringLiteral("Relação de Consultas"),
                               Figura(Qt::cyan), relat);
    rel->defineOrdemMenu(1);
    auto crit = p->Acoes()->Add(QStringLiteral("Ação_RelatorioCritica"),
                                QStringLiteral("Relatório de Crítica"), Figura(Qt::cyan), relat);
    crit->defineOrdemMenu(2);
    // Item keys are "*1", "*2" and so on. Odd rows get AEnviar and even rows Enviado. Columns 2
    // and 3 hold i and 100+i, so row 3 shows 3 and 103 and has tag "3".
    for (int i = 1; i <= linhas; ++i) {
        clsItem it = p->Itens()->Add(std::nullopt, QStringLiteral("*%1").arg(i), QStringLiteral("2026"),
                                     QString(i % 2 ? QStringLiteral("AEnviar") : QStringLiteral("Enviado")));
        it.defineColText(2, QString::number(i));
        it.defineColText(3, QString::number(100 + i));
        it.defineTag(QString::number(i));
    }
    // Shows the folder and processes events before returning the window.
    p->Show();
    QApplication::processEvents();
    return j;
}

// Throws when the bar has no band of that name.
QStringList AmbienteMirvale::nomes(const QString& banda) {
    return nomes(barra().banda(banda));
}

// Tool names in band order.
QStringList AmbienteMirvale::nomes(Banda* banda) {
    QStringList r;
    for (Ferramenta* f : banda->ferramentas())
        r << f->nome();
    return r;
}

} // namespace zub::teste
