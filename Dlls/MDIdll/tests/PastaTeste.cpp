// A folder bound to a list window: its tools in the main bar and in its own bar, the
// enabling of its actions by the selection, the events that raise ExecutaAcao, activation,
// closing and reopening.
#include "Dlls/MDIdll/tests/AmbienteMirvale.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace zub::teste {
namespace {

using controles::Banda;
using controles::Ferramenta;

class PastaTeste : public AmbienteMirvale {
protected:
    // What the root raised, as "folder/action".
    QStringList acoes;
    // Connecting after the base SetUp means every ExecutaAcao the root emits during a test is
    // appended to acoes. The root is the context object, so Qt drops the connection when the root
    // is destroyed.
    void SetUp() override {
        AmbienteMirvale::SetUp();
        QObject::connect(&raiz(), &clsKvInterface::ExecutaAcao, &raiz(),
                         [this](const QString& p, const QString& a) { acoes << p + QLatin1Char('/') + a; });
    }
    // Looks the tool up by action name in the band whose name the folder gives as MenuAcoes, so it
    // reads the folder's menu copy rather than the window's own bar.
    Ferramenta* menu(clsPasta* p, const QString& acao) {
        return barra().banda(p->MenuAcoes())->ferramenta(acao);
    }
    // Clicks row i of the list as the user does, in the details view.
    void clicaLinha(JanelaLista* j, int i, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // View 3 puts the details view on screen, so the rect computed below belongs to the widget
        // the user sees. Rows here count from 1 while model indexes count from 0: i = 2 clicks
        // model row 1.
        j->lista->defineView(3);
        QTreeView* v = j->lista->vistaDetalhes();
        const QRect r = v->visualRect(v->model()->index(i - 1, 0));
        // The click lands at the centre of the cell in viewport coordinates, so the view's own
        // selection handling runs with the modifiers given.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, mods, r.center());
    }
};

TEST_F(PastaTeste, MostraColunasCategoriasItensEAcoesNaJanela) {
    clsPasta* p = definePasta();
    // abrePasta binds the folder to a new list window holding 3 items. The checks that follow read
    // the folder, the window and the shared bar straight after that call.
    JanelaLista* j = abrePasta(p, 3);
    EXPECT_TRUE(p->Inicializada());
    EXPECT_EQ(j->lista->contaColunas(), 3);
    EXPECT_EQ(j->lista->contaItens(), 3);
    // Item keys take the form "*n", so "*2" is the second item added.
    EXPECT_EQ(p->Itens()->Item(QStringLiteral("*2")).Categoria().toString(), QStringLiteral("Enviado"));
    EXPECT_EQ(j->lista->iconeItem(2), 2);
    // The total line joins the count with the plural name, here 3 with "Consultas Médicas".
    EXPECT_EQ(j->total->text(), QStringLiteral("3 Consultas Médicas encontradas."));
    EXPECT_EQ(p->janelaMDI()->windowTitle(), QStringLiteral("Consultas Médicas"));
    EXPECT_EQ(raiz().PastaAtiva(), p);
    // The action menu in the order of the tags, the reports entry among them.
    EXPECT_EQ(nomes(p->MenuAcoes()),
              (QStringList{"Ação_Pesquisar", "Ação_Novo", "Ação_Editar", "Ação_Excluir", "Ação_GeraArquivo",
                           "Relatorios", "Ação_CopiaNota"}));
    // Passing a band name instead of a folder reads the reports submenu that the "Relatorios"
    // entry above opens.
    EXPECT_EQ(nomes(QStringLiteral("mnuAcConsultaMedicaRelat")),
              (QStringList{"Ação_RelacaoConsulta", "Ação_RelatorioCritica"}));
    // Every action got its accelerator letter, and the menu tool carries the Del key.
    EXPECT_EQ(menu(p, QStringLiteral("Ação_Pesquisar"))->legenda(), QStringLiteral("&Pesquisar"));
    EXPECT_EQ(menu(p, QStringLiteral("Ação_Excluir"))->teclaAtalho(), 73);
    // The group mark puts a separator before Novo in the actions menu.
    EXPECT_TRUE(menu(p, QStringLiteral("Ação_Novo"))->inicioGrupo());
    // The window's own bar: the six main actions with a bar order; the report actions have none.
    EXPECT_EQ(nomes(j->banda), (QStringList{"Ação_Pesquisar", "Ação_Novo", "Ação_Editar", "Ação_Excluir",
                                            "Ação_GeraArquivo", "Ação_CopiaNota"}));
    // The window's bar tool shows the action's plain text as its tip.
    EXPECT_EQ(j->banda->ferramenta(QStringLiteral("Ação_Novo"))->dica(), QStringLiteral("Novo"));
    EXPECT_TRUE(j->banda->visivel());
    // An action with Habilita 2 asks for multiple selection.
    EXPECT_TRUE(j->lista->multiSelect());
    // The menu title shows the folder.
    Ferramenta* titulo = barra().banda(QStringLiteral("mnuBarra"))->ferramenta(QStringLiteral("Objeto"));
    EXPECT_TRUE(titulo->visivel());
    // The title's submenu is the folder's actions band, so opening the title opens the same seven
    // entries checked above.
    EXPECT_EQ(titulo->subBanda(), p->MenuAcoes());
    EXPECT_EQ(titulo->legenda(), QStringLiteral("&Consulta Médica"));
    EXPECT_EQ(titulo->descricao(), QStringLiteral("Contém comandos para trabalhar com Consultas Médicas"));
}

TEST_F(PastaTeste, PosicaoDasFerramentasPelaOrdem) {
    // A band holding tools tagged 10, 20 and 0: orders 15, 20 and 30 land at 1, 2 and 2.
    struct Caso {
        int ordem;
        int posicao;
    };
    // Each case uses its own folder and band, both named after the order, so the tools of one case
    // never meet those of the next; Unload at the end tears the case down.
    for (const Caso& c : {Caso{15, 1}, Caso{20, 2}, Caso{30, 2}}) {
        clsPasta* p = definePasta(QStringLiteral("P%1").arg(c.ordem), QStringLiteral("P"),
                                  QStringLiteral("Ps%1").arg(c.ordem));
        Banda* b = barra().adicionaBanda(QStringLiteral("mnu%1").arg(c.ordem), controles::TipoBanda::Popup);
        // Three fixed tools tagged 10, 20 and 0 give the band a known layout for the action to be
        // placed into.
        for (int tag : {10, 20, 0})
            b->adiciona(0, QStringLiteral("fixa%1").arg(tag))->defineTag(tag);
        // Each case builds the window and binds it by hand instead of calling abrePasta, so the
        // single action below is the only one the folder has.
        auto* j = new JanelaLista(raiz());
        p->Inicializa(&raiz(), epSelecaoComListView, j->controles());
        p->defineMenuAcoes(b->nome());
        p->Acoes()
            ->Add(QStringLiteral("Ação"), QStringLiteral("Ação"), Figura(Qt::red), b->nome())
            ->defineOrdemMenu(c.ordem);
        p->Show();
        // Streaming c.ordem names the failing case in the message. A count of 4 shows the action
        // went in once, beside the three fixed tools.
        EXPECT_EQ(b->posicao(b->ferramenta(QStringLiteral("Ação"))), c.posicao) << c.ordem;
        EXPECT_EQ(b->conta(), 4);
        p->Unload();
    }
}

TEST_F(PastaTeste, AcaoSemFiguraOuSemOrdemDeBarraFicaForaDaBarraDaJanela) {
    clsPasta* p = definePasta();
    auto* j = new JanelaLista(raiz());
    p->Inicializa(&raiz(), epSelecaoComListView, j->controles());
    barra().adicionaBanda(QStringLiteral("mnuA"), controles::TipoBanda::Popup);
    p->defineMenuAcoes(QStringLiteral("mnuA"));
    // Editar has a bar order but no figure; Novo has a figure but no bar order. Each lacks one of
    // the two things, so neither reaches the window's bar.
    auto editar = p->Acoes()->Add(QStringLiteral("Ação_Editar"), QStringLiteral("Editar"), std::nullopt,
                                  QStringLiteral("mnuA"));
    editar->defineOrdemMenu(1);
    editar->defineOrdemBarra(1);
    p->Acoes()
        ->Add(QStringLiteral("Ação_Novo"), QStringLiteral("Novo"), Figura(Qt::red), QStringLiteral("mnuA"))
        ->defineOrdemMenu(2);
    p->Show();
    // Both still go to the actions menu, in the order of their menu numbers 1 and 2.
    EXPECT_EQ(nomes(QStringLiteral("mnuA")), (QStringList{"Ação_Editar", "Ação_Novo"}));
    EXPECT_EQ(j->banda->conta(), 0);
    // With no tools in it, the window's bar is hidden rather than shown empty.
    EXPECT_FALSE(j->banda->visivel());
    // No action with Habilita 2: single selection.
    EXPECT_FALSE(j->lista->multiSelect());
}

TEST_F(PastaTeste, HabilitaAcoesPelaQuantidadeSelecionada) {
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 5);
    struct Caso {
        QList<int> linhas;
        bool editar;  // Habilita 1
        bool excluir; // Habilita 2
    };
    // The cases cover no rows, one row and three rows. Editar needs exactly one row, Excluir one
    // or more, and Novo is on in every case.
    const Caso casos[] = {{{}, false, false}, {{2}, true, true}, {{1, 3, 5}, false, true}};
    for (const Caso& c : casos) {
        // Item 0 means no current item. Each case therefore starts clean, and the loop then sets
        // every row from 1 to 5 on or off.
        j->lista->defineItemSelecionado(0);
        for (int r = 1; r <= 5; ++r)
            j->lista->defineSelecionado(r, c.linhas.contains(r));
        // The flags are set straight on the list, so HabilitaAcoes is called by hand to bring the
        // tools in line with them.
        p->HabilitaAcoes();
        EXPECT_TRUE(menu(p, QStringLiteral("Ação_Novo"))->habilitada());
        EXPECT_EQ(menu(p, QStringLiteral("Ação_Editar"))->habilitada(), c.editar) << c.linhas.size();
        EXPECT_EQ(menu(p, QStringLiteral("Ação_Excluir"))->habilitada(), c.excluir) << c.linhas.size();
        EXPECT_EQ(menu(p, QStringLiteral("Ação_CopiaNota"))->habilitada(), c.editar);
        // The window's bar follows the menu.
        EXPECT_EQ(j->banda->ferramenta(QStringLiteral("Ação_Excluir"))->habilitada(), c.excluir);
    }
}

// The actions follow the rows chosen by the click itself: a plain click on one of two chosen
// rows leaves it alone chosen, and the actions of one row are on at once.
TEST_F(PastaTeste, AcoesSeguemASelecaoDeCadaClique) {
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 4);
    ASSERT_TRUE(j->lista->multiSelect());
    struct Clique {
        int linha;
        Qt::KeyboardModifiers mods;
        QList<int> escolhidas;
    };
    // Trace: a Ctrl click toggles one row. The Shift click on row 1 spans from the last clicked
    // row 4 to row 1, giving 1 to 4. The last Ctrl click removes the lone chosen row 3, leaving
    // none, which turns Editar, CopiaNota and Excluir off together.
    const Clique cliques[] = {
        {2, Qt::NoModifier, {2}}, {3, Qt::ControlModifier, {2, 3}},
        {2, Qt::NoModifier, {2}}, {4, Qt::ControlModifier, {2, 4}},
        {4, Qt::NoModifier, {4}}, {1, Qt::ShiftModifier, {1, 2, 3, 4}},
        {3, Qt::NoModifier, {3}}, {3, Qt::ControlModifier, {}},
    };
    int n = 0;
    for (const Clique& c : cliques) {
        // Numbering the clicks tells a failure which step of the sequence went wrong.
        SCOPED_TRACE(++n);
        clicaLinha(j, c.linha, c.mods);
        QList<int> escolhidas;
        for (int r = 1; r <= 4; ++r) {
            if (j->lista->selecionado(r))
                escolhidas << r;
        }
        // ASSERT stops at the first wrong selection, since the action checks below only mean
        // something once the selection matches.
        ASSERT_EQ(escolhidas, c.escolhidas);
        EXPECT_EQ(menu(p, QStringLiteral("Ação_Editar"))->habilitada(), c.escolhidas.size() == 1);
        EXPECT_EQ(menu(p, QStringLiteral("Ação_CopiaNota"))->habilitada(), c.escolhidas.size() == 1);
        EXPECT_EQ(menu(p, QStringLiteral("Ação_Excluir"))->habilitada(), !c.escolhidas.isEmpty());
        EXPECT_EQ(j->banda->ferramenta(QStringLiteral("Ação_Editar"))->habilitada(),
                  c.escolhidas.size() == 1);
    }
}

TEST_F(PastaTeste, SelecaoSimplesContaALinhaQueAListaAindaIndica) {
    clsPasta* p = definePasta();
    auto* j = new JanelaLista(raiz());
    p->Inicializa(&raiz(), epSelecaoComListView, j->controles());
    // The only action has Habilita 1, so the list stays single-select and the folder has one
    // category to file its items under.
    p->Categorias()->Add(std::nullopt, QStringLiteral("AEnviar"), Figura(Qt::red));
    barra().adicionaBanda(QStringLiteral("mnuA"), controles::TipoBanda::Popup);
    p->defineMenuAcoes(QStringLiteral("mnuA"));
    p->Acoes()
        ->Add(QStringLiteral("Ação_Editar"), QStringLiteral("Editar"), Figura(Qt::red),
              QStringLiteral("mnuA"))
        ->defineHabilita(1);
    for (int i = 0; i < 3; ++i)
        p->Itens()->Add(std::nullopt, std::nullopt, QStringLiteral("x"), QStringLiteral("AEnviar"));
    p->Show();
    // Row 2 stays the list's current item while its selected flag is cleared. After the click
    // event the folder shows row 2 selected again and keeps Editar enabled.
    j->lista->defineItemSelecionado(2);
    j->lista->defineSelecionado(2, false); // a click on empty space
    p->ExecutaEventoControles(j->lista, QStringLiteral("click"), {});
    EXPECT_TRUE(j->lista->selecionado(2));
    EXPECT_TRUE(
        barra().banda(QStringLiteral("mnuA"))->ferramenta(QStringLiteral("Ação_Editar"))->habilitada());
}

TEST_F(PastaTeste, CliqueDuploEnterEBarraDeAcoesLevantamExecutaAcao) {
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 3);
    // After the single click, row 2 (model index 1) is selected, which turns on Editar, the
    // default action that the double click and Return below then raise.
    clicaLinha(j, 2);
    EXPECT_TRUE(j->lista->selecionado(2));
    EXPECT_TRUE(menu(p, QStringLiteral("Ação_Editar"))->habilitada());
    QTreeView* v = j->lista->vistaDetalhes();
    const QPoint centro = v->visualRect(v->model()->index(1, 0)).center();
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    EXPECT_EQ(acoes, QStringList{"ConsultaMedica/Ação_Editar"});
    // acoes is cleared between steps, so each check sees only what that one gesture raised.
    acoes.clear();
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(acoes, QStringList{"ConsultaMedica/Ação_Editar"});
    acoes.clear();
    // A tool of the window's own bar runs its action, whatever the selection.
    j->banda->ferramenta(QStringLiteral("Ação_Novo"))->acao()->trigger();
    EXPECT_EQ(acoes, QStringList{"ConsultaMedica/Ação_Novo"});
}

TEST_F(PastaTeste, DuploCliqueSemAcaoPadraoNadaLevantaEComDuasAPrimeiraVale) {
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 1);
    // With Editar no longer the default, the folder has no default action, so the double click
    // raises nothing.
    p->Acoes()->Item(QStringLiteral("Ação_Editar"))->defineDefault(false);
    p->ExecutaEventoControles(j->lista, QStringLiteral("DBLCLICK"), {});
    EXPECT_TRUE(acoes.isEmpty());
    // Default is one per folder; two raised by hand stay in collection order.
    p->Acoes()->Item(QStringLiteral("Ação_Novo"))->defineDefault(true);
    // Of the two key presses, only the first raises the default action, so acoes ends with Novo
    // alone.
    p->ExecutaEventoControles(j->lista, QStringLiteral("KeyPress"), {13});
    p->ExecutaEventoControles(j->lista, QStringLiteral("KeyPress"), {65});
    EXPECT_EQ(acoes, QStringList{"ConsultaMedica/Ação_Novo"});
}

TEST_F(PastaTeste, SoAPastaAtivaChegaAoPrograma) {
    clsPasta* a = definePasta();
    clsPasta* b = definePasta(QStringLiteral("ContaHospitalar"), QStringLiteral("Conta Hospitalar"),
                              QStringLiteral("Contas Hospitalares"));
    JanelaLista* ja = abrePasta(a, 2);
    JanelaLista* jb = abrePasta(b, 2);
    EXPECT_EQ(raiz().PastaAtiva(), b);
    // The inactive folder raises its event; the root does not pass it on.
    a->ExecutaEventoControles(ja->lista, QStringLiteral("DblClick"), {});
    EXPECT_TRUE(acoes.isEmpty());
    b->ExecutaEventoControles(jb->lista, QStringLiteral("DblClick"), {});
    EXPECT_EQ(acoes, QStringList{"ContaHospitalar/Ação_Editar"});
    // Activating the other window makes it the source.
    prog().area->setActiveSubWindow(a->janelaMDI());
    // processEvents delivers the subwindow activation before the active folder is read.
    QApplication::processEvents();
    EXPECT_EQ(raiz().PastaAtiva(), a);
    acoes.clear();
    b->ExecutaEventoControles(jb->lista, QStringLiteral("DblClick"), {});
    a->ExecutaEventoControles(ja->lista, QStringLiteral("DblClick"), {});
    EXPECT_EQ(acoes, QStringList{"ConsultaMedica/Ação_Editar"});
    // The shared menu title follows the active folder.
    EXPECT_EQ(barra().banda(QStringLiteral("mnuBarra"))->ferramenta(QStringLiteral("Objeto"))->subBanda(),
              QStringLiteral("mnuAcoesConsultaMedica"));
}

TEST_F(PastaTeste, UmDialogoSobreAJanelaPrincipalNaoTrocaAPastaAtiva) {
    clsPasta* p = definePasta();
    abrePasta(p, 1);
    QWidget dialogo;
    // The dialog is a separate top-level widget. Activating it leaves the MDI area's active
    // subwindow, and so the active folder, as it was.
    dialogo.show();
    dialogo.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(raiz().PastaAtiva(), p);
}

TEST_F(PastaTeste, AtivacaoAjustaAsFerramentasPadrao) {
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 2);
    EXPECT_TRUE(raiz().FerrIconesGrandes()->habilitada());
    EXPECT_TRUE(raiz().FerrOrganizarIcones()->visivel());
    EXPECT_TRUE(raiz().FerrAlinharIcones()->visivel());
    EXPECT_TRUE(raiz().FerrImprimir()->habilitada());
    EXPECT_TRUE(raiz().FerrSelecionarTudo()->habilitada());
    // The close tool names the folder, in the menus too.
    EXPECT_EQ(
        barra().banda(QStringLiteral("mnuArquivo"))->ferramenta(QStringLiteral("FecharPasta"))->legenda(),
        QStringLiteral("&Fechar Consultas Médicas"));
    EXPECT_EQ(raiz().FerrFecharPasta()->dica(), QStringLiteral("Fechar Consultas Médicas"));
    EXPECT_EQ(raiz().FerrFecharPasta()->descricao(), QStringLiteral("Fechar pasta de Consultas Médicas"));
    // The view tool of the list's view is ticked; details disable the align tool.
    p->defineView(3);
    EXPECT_TRUE(raiz().FerrDetalhes()->marcada());
    EXPECT_FALSE(raiz().FerrIconesGrandes()->marcada());
    EXPECT_TRUE(
        barra().banda(QStringLiteral("BarraFerramentas"))->ferramenta(QStringLiteral("Detalhes"))->marcada());
    EXPECT_EQ(j->lista->view(), 3);
}

TEST_F(PastaTeste, FecharAJanelaRemoveAcoesEFerramentas) {
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 2);
    Q_UNUSED(j);
    // Seven entries: the six actions and the "Relatorios" submenu entry, as listed in the first
    // test.
    ASSERT_EQ(barra().banda(p->MenuAcoes())->conta(), 7);
    p->Unload();
    // processEvents lets the window's deferred close run before the checks.
    QApplication::processEvents();
    EXPECT_FALSE(p->Inicializada());
    EXPECT_EQ(p->Acoes()->Count(), 0);
    EXPECT_EQ(barra().banda(p->MenuAcoes())->conta(), 0);
    EXPECT_EQ(barra().banda(QStringLiteral("mnuAcConsultaMedicaRelat"))->conta(), 0);
    EXPECT_FALSE(barra().banda(QStringLiteral("mnuBarra"))->ferramenta(QStringLiteral("Objeto"))->visivel());
    // The last folder window closed: the standard tools go back and no folder is active.
    EXPECT_EQ(raiz().PastaAtiva(), nullptr);
    EXPECT_FALSE(raiz().FerrIconesGrandes()->habilitada());
    EXPECT_FALSE(raiz().FerrIconesGrandes()->marcada());
    EXPECT_FALSE(raiz().FerrOrganizarIcones()->visivel());
    EXPECT_FALSE(raiz().FerrImprimir()->habilitada());
    EXPECT_EQ(raiz().FerrFecharPasta()->legenda(), QStringLiteral("&Fechar "));
    EXPECT_EQ(raiz().PastasRecentes().Count(), 1);
    // The recent folders list counts from 1; the closed folder is its only entry.
    EXPECT_EQ(raiz().PastasRecentes().Item(1)->Name(), QStringLiteral("ConsultaMedica"));
    // A closed folder's events raise nothing.
    raiz().definePastaAtiva(p);
    EXPECT_NO_THROW(p->ExecutaEventoControles(nullptr, QStringLiteral("DBLCLICK"), {}));
    EXPECT_TRUE(acoes.isEmpty());
}

TEST_F(PastaTeste, FecharPeloUsuarioFazOMesmoQueUnload) {
    clsPasta* p = definePasta();
    abrePasta(p, 1);
    // Closing the subwindow is the user's path. It ends in the same state as Unload in the test
    // above, including the recent-folders entry.
    p->janelaMDI()->close();
    QApplication::processEvents();
    EXPECT_FALSE(p->Inicializada());
    EXPECT_EQ(p->Acoes()->Count(), 0);
    EXPECT_EQ(barra().banda(p->MenuAcoes())->conta(), 0);
    EXPECT_EQ(raiz().PastasRecentes().Count(), 1);
}

TEST_F(PastaTeste, FecharUmaDeDuasJanelasNaoReiniciaAsFerramentas) {
    clsPasta* a = definePasta();
    clsPasta* b = definePasta(QStringLiteral("ContaHospitalar"), QStringLiteral("Conta Hospitalar"),
                              QStringLiteral("Contas Hospitalares"));
    abrePasta(a, 1);
    abrePasta(b, 1);
    // Closing b leaves a open, so a becomes active again: the standard tools stay on, the close
    // tool names a, and a's menu keeps its seven entries.
    b->Unload();
    QApplication::processEvents();
    EXPECT_TRUE(raiz().FerrIconesGrandes()->habilitada());
    EXPECT_EQ(raiz().PastaAtiva(), a);
    EXPECT_EQ(raiz().FerrFecharPasta()->legenda(), QStringLiteral("&Fechar Consultas Médicas"));
    EXPECT_EQ(barra().banda(a->MenuAcoes())->conta(), 7);
}

TEST_F(PastaTeste, ReabrirAPastaNaoDuplicaAsFerramentas) {
    clsPasta* p = definePasta();
    abrePasta(p, 2);
    p->Unload();
    QApplication::processEvents();
    JanelaLista* j = abrePasta(p, 2);
    // Reopening gives the first open's counts again: 7 menu entries, 2 reports, 6 bar tools and 8
    // actions (the six bar actions plus the two report actions).
    EXPECT_EQ(barra().banda(p->MenuAcoes())->conta(), 7);
    EXPECT_EQ(nomes(QStringLiteral("mnuAcConsultaMedicaRelat")).size(), 2);
    EXPECT_EQ(j->banda->conta(), 6);
    EXPECT_EQ(p->Acoes()->Count(), 8);
    EXPECT_EQ(j->lista->contaItens(), 2);
}

TEST_F(PastaTeste, TeclaDelNaListaChegaAFerramentaDoMenuDaPasta) {
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 2);
    QStringList clicadas;
    // Every tool click on the bar is recorded by name, whichever band it comes from.
    QObject::connect(&barra(), &controles::Barra::clique, &barra(),
                     [&](Ferramenta* f) { clicadas << f->nome(); });
    // With nothing selected the tool is disabled and the key goes on to the list.
    j->lista->defineItemSelecionado(0);
    p->HabilitaAcoes();
    j->lista->vistaAtual()->setFocus();
    // Excluir is disabled here, so the key reaches no tool and clicadas stays empty.
    QTest::keyClick(j->lista->vistaAtual(), Qt::Key_Delete);
    EXPECT_TRUE(clicadas.isEmpty());
    // The flag is set straight on the list, so HabilitaAcoes is called again to enable Excluir
    // before the second Delete.
    j->lista->defineSelecionado(1, true);
    p->HabilitaAcoes();
    QTest::keyClick(j->lista->vistaAtual(), Qt::Key_Delete);
    EXPECT_EQ(clicadas, QStringList{"Ação_Excluir"});
}

TEST_F(PastaTeste, CliqueNoCabecalhoOrdenaPeloTipoDaColuna) {
    clsPasta* p = definePasta();
    // The folder opens with no items, so the list holds only the three added below.
    JanelaLista* j = abrePasta(p, 0);
    for (const char* n : {"10", "9", "100"})
        p->Itens()
            ->Add(std::nullopt, std::nullopt, QString::fromUtf8(n), QStringLiteral("AEnviar"))
            .defineColText(3, QString::fromUtf8(n));
    // Column type 3 sorts by number: as text the order would be "10", "100", "9"; here it comes
    // out 9, 10, 100.
    p->Colunas()->Item(3).defineTypeCol(3);
    p->ExecutaEventoControles(j->lista, QStringLiteral("ColumnClick"), {3});
    // The click on column 3 leaves ColunaOrdenada at 2.
    EXPECT_EQ(p->ColunaOrdenada(), 2);
    EXPECT_EQ((QStringList{j->lista->textoItem(1), j->lista->textoItem(2), j->lista->textoItem(3)}),
              (QStringList{"9", "10", "100"}));
    // A second click turns the order.
    p->ExecutaEventoControles(j->lista, QStringLiteral("ColumnClick"), {3});
    EXPECT_EQ(j->lista->textoItem(1), QStringLiteral("100"));
    // OrganizarIcones ignores the order asked and sorts ascending.
    p->OrganizarIcones(3, 1);
    EXPECT_EQ(j->lista->textoItem(1), QStringLiteral("9"));
}

TEST_F(PastaTeste, MenuDeContextoComESemSelecao) {
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 2);
    Banda* ctx = barra().banda(QStringLiteral("mnuContexto"));
    j->lista->defineItemSelecionado(1);
    // The event name is matched without regard to case: "MOUSEUP" here and "MouseUp" elsewhere
    // both build the menu. With an item selected, the item actions come first, then the view and
    // edit tools.
    p->ExecutaEventoControles(j->lista, QStringLiteral("MOUSEUP"), {2, 0, 5, 5});
    EXPECT_EQ(nomes(ctx), (QStringList{"Ação_Editar", "Ação_Excluir", "Ação_GeraArquivo", "Ação_CopiaNota",
                                       "OrganizarIcones", "AlinharIcones", "Recortar", "Copiar", "Novo"}));
    EXPECT_TRUE(ctx->ferramenta(QStringLiteral("OrganizarIcones"))->inicioGrupo());
    ASSERT_NE(ctx->menu(), nullptr);
    EXPECT_TRUE(ctx->menu()->isVisible());
    // The popup is hidden before the next event, so each call is checked on its own showing.
    ctx->menu()->hide();
    j->lista->defineItemSelecionado(0);
    p->ExecutaEventoControles(j->lista, QStringLiteral("MOUSEUP"), {2, 0, 5, 5});
    // With no item selected, the menu lists the view tools and paste, then only the actions that
    // need no selection.
    EXPECT_EQ(nomes(ctx), (QStringList{"ExibirLvw", "OrganizarIcones", "AlinharIcones", "Colar", "Novo",
                                       "Ação_Pesquisar", "Ação_Novo"}));
    EXPECT_TRUE(ctx->ferramenta(QStringLiteral("Colar"))->inicioGrupo());
    ctx->menu()->hide();
    // The left button does nothing.
    ctx->removeTodas();
    p->ExecutaEventoControles(j->lista, QStringLiteral("MOUSEUP"), {1, 0, 5, 5});
    EXPECT_EQ(ctx->conta(), 0);
}

TEST_F(PastaTeste, SelecaoEProximoItem) {
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 5);
    p->SelecionarTudo();
    for (int r = 1; r <= 5; ++r)
        EXPECT_TRUE(j->lista->selecionado(r));
    p->InverterSelecao();
    for (int r = 1; r <= 5; ++r)
        EXPECT_FALSE(j->lista->selecionado(r));
    j->lista->defineSelecionado(2, true);
    // An index past the last row, 99 with five rows, selects row 5 and leaves row 2 selected.
    p->SelecionaProximoItem(99);
    EXPECT_TRUE(j->lista->selecionado(5));
    EXPECT_TRUE(j->lista->selecionado(2));
    p->RemoveSelecao(2);
    EXPECT_FALSE(j->lista->selecionado(2));
    // With no argument, RemoveSelecao leaves row 5 selected.
    p->RemoveSelecao();
    EXPECT_TRUE(j->lista->selecionado(5));
    // Setting the item with key "*4" makes list row 4 current, and SelectedItem reads the same key
    // back.
    p->defineSelectedItem(p->Itens()->Item(4));
    EXPECT_EQ(j->lista->itemSelecionado(), 4);
    ASSERT_TRUE(p->SelectedItem().has_value());
    EXPECT_EQ(p->SelectedItem()->Key(), QStringLiteral("*4"));
}

TEST_F(PastaTeste, AlinharIconesSoComArranjoZero) {
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 1);
    // With arrange 2, AlinharIcones changes nothing; with arrange 0 it runs, and the arrange value
    // stays 0.
    p->defineArrange(2);
    p->AlinharIcones(1);
    EXPECT_EQ(j->lista->arrange(), 2);
    p->defineArrange(0);
    p->AlinharIcones(2);
    EXPECT_EQ(p->Arrange(), 0);
}

TEST_F(PastaTeste, MembrosSemJanelaFalhamComObjetoNaoDefinido) {
    clsPasta* p = definePasta();
    try {
        // Before Inicializa, Show throws Erro 91, and the test fails if it returns.
        p->Show();
        FAIL() << "Show sem janela";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 91);
    }
    EXPECT_THROW(p->View(), Erro);
    EXPECT_THROW(p->Itens()->Count(), Erro);
    // A style other than 1 binds nothing.
    auto* j = new JanelaLista(raiz());
    // Style 2 leaves the folder unbound, so the window is deleted here by the test.
    p->Inicializa(&raiz(), 2, j->controles());
    EXPECT_FALSE(p->Inicializada());
    delete j;
}

TEST_F(PastaTeste, MinimizarGuardaEstadoNormalEOcultarNaoMuda) {
    clsPasta* p = definePasta();
    abrePasta(p, 1);
    EXPECT_EQ(estadoMirvale().iEstadoJanelas, 2);
    // Minimizing stores 0 in the shared window state, maximizing stores 2 again, and Hide leaves
    // the value untouched.
    p->janelaMDI()->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(estadoMirvale().iEstadoJanelas, 0);
    p->janelaMDI()->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(estadoMirvale().iEstadoJanelas, 2);
    p->Hide();
    EXPECT_EQ(estadoMirvale().iEstadoJanelas, 2);
}

TEST_F(PastaTeste, RemoverPastaHabilitaBarraDeStatusQuandoRestamPastas) {
    definePasta();
    definePasta(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("Bs"));
    Ferramenta* status =
        barra().banda(QStringLiteral("mnuExibir"))->ferramenta(QStringLiteral("BarraStatus"));
    status->defineHabilitada(false);
    // "b" finds the folder added as "B", so name lookup ignores case. One folder remains, and the
    // status bar tool is enabled again.
    raiz().Pastas().Remove(QStringLiteral("b"));
    EXPECT_TRUE(status->habilitada());
    status->defineHabilitada(false);
    // Removing the last folder, at index 1, leaves the tool disabled and the collection empty.
    raiz().Pastas().Remove(1);
    EXPECT_FALSE(status->habilitada());
    EXPECT_EQ(raiz().Pastas().Count(), 0);
}

TEST_F(PastaTeste, ColecaoDePastas) {
    // A folder added by name alone gets the plural "Pastas", masculine gender and a total line.
    clsPasta* a = raiz().Pastas().Add(QStringLiteral("Consulta"));
    EXPECT_EQ(a->Plural(), QStringLiteral("Pastas"));
    EXPECT_EQ(a->Genero(), gpMasculino);
    EXPECT_TRUE(a->MostraTotalItens());
    EXPECT_EQ(raiz().Pastas().Item(QStringLiteral("CONSULTA")), a);
    try {
        // Names ignore case, so "consulta" is a duplicate: Erro 457, and the count stays 1.
        raiz().Pastas().Add(QStringLiteral("consulta"));
        FAIL();
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 457);
    }
    EXPECT_EQ(raiz().Pastas().Count(), 1);
    try {
        // With one folder, index 2 is out of range (Erro 9); an unknown name gives Erro 5.
        raiz().Pastas().Item(2);
        FAIL();
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 9);
    }
    try {
        raiz().Pastas().Item(QStringLiteral("Outra"));
        FAIL();
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 5);
    }
}

TEST_F(PastaTeste, MenuDeContextoOfereceExibirQuandoAPastaPede) {
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 1);
    p->defineMenuExibirIconesVisivel(true);
    EXPECT_TRUE(p->MenuExibirIconesVisivel());
    j->lista->defineItemSelecionado(1);
    p->ExecutaEventoControles(j->lista, QStringLiteral("MouseUp"), {2, 0, 1, 1});
    Banda* ctx = barra().banda(QStringLiteral("mnuContexto"));
    // ExibirLvw is inserted after the four item actions (Editar, Excluir, GeraArquivo, CopiaNota),
    // so it sits at index 4, before OrganizarIcones.
    EXPECT_EQ(nomes(ctx).mid(4, 2), (QStringList{"ExibirLvw", "OrganizarIcones"}));
    EXPECT_TRUE(ctx->ferramenta(QStringLiteral("ExibirLvw"))->inicioGrupo());
    // The inserted copy's group mark is its own.
    EXPECT_FALSE(raiz().FerrExibirLvw()->inicioGrupo());
    ctx->menu()->hide();
}

TEST_F(PastaTeste, PastaSemTituloDeMenuESemMenuDeAcoes) {
    clsPasta* p = definePasta();
    auto* j = new JanelaLista(raiz());
    p->Inicializa(&raiz(), epSelecaoComListView, j->controles());
    Ferramenta* titulo = barra().banda(QStringLiteral("mnuBarra"))->ferramenta(QStringLiteral("Objeto"));
    // The folder has no actions menu and no actions, so the title stays hidden and keeps its
    // placeholder caption.
    p->Show();
    QApplication::processEvents();
    EXPECT_FALSE(titulo->visivel());
    EXPECT_EQ(titulo->legenda(), QStringLiteral("<O&bjeto>"));
    EXPECT_EQ(raiz().PastaAtiva(), p);
    EXPECT_NO_THROW(p->HabilitaAcoes());
    // With zero items, the total line uses the singular name in its "none found" form.
    EXPECT_EQ(j->total->text(), QStringLiteral("Nenhuma Consulta Médica encontrada."));
}

TEST_F(PastaTeste, FalhaAoGuardarNoFechamentoVaiParaAJanelaDeErro) {
    clsPasta* p = definePasta();
    abrePasta(p, 1);
    // Turning on the registry failure makes saving on close fail. Two answers are queued for the
    // error window, and two dialogs are then expected.
    prog().registro->falha = true;
    dialogos().respondeErro(true).respondeErro(false);
    p->janelaMDI()->close();
    QApplication::processEvents();
    const auto& vistas = dialogos().exibidas();
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_EQ(vistas.at(0).tipo, Exibicao::Erro);
    EXPECT_EQ(vistas.at(0).erro.rotina, QStringLiteral("Form_Unload"));
    EXPECT_EQ(vistas.at(0).erro.codigo, QStringLiteral("61"));
    // The error record names the routine, the code as text, and the window title as the form.
    EXPECT_EQ(vistas.at(0).erro.form, QStringLiteral("Consultas Médicas"));
    // The window goes all the same, its tools and actions with it.
    EXPECT_FALSE(p->Inicializada());
    EXPECT_EQ(p->Acoes()->Count(), 0);
    // Called by the program, the same failure reaches the program.
    prog().registro->falha = false;
    abrePasta(p, 1);
    // The failure is turned on only after reopening, so the reopen itself completes; only Unload
    // meets it.
    prog().registro->falha = true;
    try {
        p->Unload();
        FAIL() << "Unload sem erro";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 61);
    }
    // The flag is cleared before the test ends, so the failure does not outlive it.
    prog().registro->falha = false;
}

} // namespace
} // namespace zub::teste
