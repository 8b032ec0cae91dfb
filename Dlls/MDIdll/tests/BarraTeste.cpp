// The bar set: bands and named tools drawn as Qt menus and toolbars, copies made by Insert,
// catalogue tools driving the band tools of their name, sub-bands, the events, and the
// shortcut keys.
#include "Dlls/MDIdll/tests/AmbienteMirvale.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace zub::teste {
namespace {

using controles::Banda;
using controles::Barra;
using controles::Ferramenta;
using controles::TipoBanda;

// Bare fixture: a main window with a Barra child and no program or root, so the bar is tested
// alone. The window owns the bar, which is why the bar is held by a raw pointer and only the
// window is reset.
class BarraTeste : public AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        janela = std::make_unique<QMainWindow>();
        barra = new Barra(janela.get());
    }
    void TearDown() override {
        janela.reset();
        AmbienteTeste::TearDown();
    }
    std::unique_ptr<QMainWindow> janela;
    Barra* barra = nullptr;
};

// Band types map onto window parts: a BarraMenus band becomes the window's menu widget, a band of
// the default type becomes a top toolbar, and a Popup band has a QMenu.
TEST_F(BarraTeste, BandasViramMenusEBarrasDaJanela) {
    Banda* menus = barra->adicionaBanda(QStringLiteral("mnuBarra"), TipoBanda::BarraMenus);
    Banda* arquivo = barra->adicionaBanda(QStringLiteral("mnuArquivo"), TipoBanda::Popup);
    Banda* padrao = barra->adicionaBanda(QStringLiteral("BarraFerramentas"));
    EXPECT_EQ(janela->menuWidget(), menus->barraMenus());
    EXPECT_EQ(janela->toolBarArea(padrao->barraFerramentas()), Qt::TopToolBarArea);
    // A title whose sub-band is defined later still opens it.
    Ferramenta* titulo = menus->adiciona(1, QStringLiteral("Arquivo"));
    // mnuEditar does not exist yet when it is named here.
    titulo->defineSubBanda(QStringLiteral("mnuEditar"));
    Banda* editar = barra->adicionaBanda(QStringLiteral("mnuEditar"), TipoBanda::Popup);
    EXPECT_EQ(titulo->acao()->menu<QMenu*>(), editar->menu());
    titulo->defineSubBanda(arquivo->nome());
    EXPECT_EQ(titulo->acao()->menu<QMenu*>(), arquivo->menu());
    // The caption carries the key; the tick is the code's.
    Ferramenta* sair = arquivo->adiciona(2, QStringLiteral("Sair"));
    sair->defineLegenda(QStringLiteral("Sai&r"));
    // Code 16 is Ctrl+P. The action text is the caption, a tab, and the shortcut in native text.
    sair->defineTeclaAtalho(16);
    EXPECT_EQ(sair->acao()->text(),
              QStringLiteral("Sai&r\t") +
                  QKeySequence(Qt::CTRL | Qt::Key_P).toString(QKeySequence::NativeText));
    // The QAction's objectName is the tool's name, not its caption.
    EXPECT_EQ(sair->acao()->objectName(), QStringLiteral("Sair"));
    // Separators stand before the tools that begin a group, while they show.
    sair->defineInicioGrupo(true);
    // The separator is a QAction of its own, so the menu holds two actions.
    const QList<QAction*> acoes = arquivo->menu()->actions();
    ASSERT_EQ(acoes.size(), 2);
    EXPECT_TRUE(acoes.at(0)->isSeparator());
    EXPECT_TRUE(acoes.at(0)->isVisible());
    // Hiding the tool also hides the separator in front of it.
    sair->defineVisivel(false);
    EXPECT_FALSE(acoes.at(0)->isVisible());
    EXPECT_FALSE(sair->acao()->isVisible());
}

// A band's caption is its own title; the menu or button shows the caption of the tool that
// opens it, whichever of the two is set last and whether the band exists before the tool.
TEST_F(BarraTeste, LegendaDaBandaNaoMudaAFerramentaQueAAbre) {
    // The four cases order the same four steps differently. Every order must end in the same
    // captions.
    enum class Passo { CriaBanda, LegendaBanda, CriaFerramentas, LegendaFerramentas };
    struct Caso {
        const char* nome;
        QList<Passo> passos;
    };
    const QList<Caso> casos = {
        {"ferramenta, depois banda",
         {Passo::CriaBanda, Passo::CriaFerramentas, Passo::LegendaFerramentas, Passo::LegendaBanda}},
        {"banda, depois ferramenta",
         {Passo::CriaBanda, Passo::CriaFerramentas, Passo::LegendaBanda, Passo::LegendaFerramentas}},
        {"banda criada depois da ferramenta",
         {Passo::CriaFerramentas, Passo::LegendaFerramentas, Passo::CriaBanda, Passo::LegendaBanda}},
        {"legenda da banda antes das ferramentas",
         {Passo::CriaBanda, Passo::LegendaBanda, Passo::CriaFerramentas, Passo::LegendaFerramentas}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh window and bar for each case, so nothing carries over between orders.
        auto j = std::make_unique<QMainWindow>();
        auto* bar = new Barra(j.get());
        Banda* menus = bar->adicionaBanda(QStringLiteral("mnuBarra"), TipoBanda::BarraMenus);
        Banda* botoes = bar->adicionaBanda(QStringLiteral("BarraFerramentas"));
        Banda* popup = nullptr;
        Ferramenta* titulo = nullptr;
        Ferramenta* botao = nullptr;
        for (Passo p : c.passos) {
            switch (p) {
            case Passo::CriaBanda:
                popup = bar->adicionaBanda(QStringLiteral("mnuFerramentas"), TipoBanda::Popup);
                break;
            case Passo::LegendaBanda:
                popup->defineLegenda(QStringLiteral("Serviços"));
                break;
            case Passo::CriaFerramentas:
                titulo = menus->adiciona(1, QStringLiteral("Ferramentas"));
                titulo->defineSubBanda(QStringLiteral("mnuFerramentas"));
                botao = botoes->adiciona(2, QStringLiteral("Servicos"));
                botao->defineSubBanda(QStringLiteral("mnuFerramentas"));
                break;
            case Passo::LegendaFerramentas:
                titulo->defineLegenda(QStringLiteral("&Ferramentas"));
                // Sets the button's caption through the property name "Caption".
                botao->defineTexto(QStringLiteral("Caption"), QStringLiteral("Ser&viços"));
                break;
            }
        }
        ASSERT_EQ(titulo->acao()->menu<QMenu*>(), popup->menu());
        ASSERT_EQ(botao->acao()->menu<QMenu*>(), popup->menu());
        // What the menu bar and the toolbar show.
        const QList<QAction*> naBarra = menus->barraMenus()->actions();
        ASSERT_TRUE(naBarra.contains(titulo->acao()));
        EXPECT_EQ(titulo->acao()->text(), QStringLiteral("&Ferramentas"));
        EXPECT_EQ(titulo->legenda(), QStringLiteral("&Ferramentas"));
        EXPECT_EQ(botao->acao()->text(), QStringLiteral("Ser&viços"));
        // iconText drops the & marker, so the toolbar shows "Serviços".
        EXPECT_EQ(botao->acao()->iconText(), QStringLiteral("Serviços"));
        EXPECT_EQ(popup->legenda(), QStringLiteral("Serviços"));
        // A caption set later on either side still leaves the other alone.
        popup->defineLegenda(QStringLiteral("mnuFerramentas"));
        EXPECT_EQ(titulo->acao()->text(), QStringLiteral("&Ferramentas"));
        EXPECT_EQ(botao->acao()->text(), QStringLiteral("Ser&viços"));
        titulo->defineLegenda(QStringLiteral("F&erramentas"));
        EXPECT_EQ(popup->legenda(), QStringLiteral("mnuFerramentas"));
        // Once no tool opens it, the menu's title is the band's caption again.
        titulo->defineSubBanda(QString());
        botao->defineSubBanda(QString());
        EXPECT_EQ(popup->menu()->title(), QStringLiteral("mnuFerramentas"));
        EXPECT_EQ(titulo->acao()->text(), QStringLiteral("F&erramentas"));
    }
}

// Insert copies the model's name, tag, id and caption as they are at that moment. Later changes to
// the model's name and tag leave the copy unchanged.
TEST_F(BarraTeste, InsertPoeUmaCopiaIndependente) {
    Banda* b = barra->adicionaBanda(QStringLiteral("mnuA"), TipoBanda::Popup);
    Ferramenta* modelo = barra->adicionaFerramenta(7, QStringLiteral("Pasta"));
    modelo->defineNome(QStringLiteral("Pasta:Consulta"));
    modelo->defineLegenda(QStringLiteral("Consulta"));
    modelo->defineTag(3);
    Ferramenta* copia = b->insere(-1, *modelo);
    modelo->defineNome(QStringLiteral("Pasta"));
    modelo->defineTag(0);
    EXPECT_EQ(copia->nome(), QStringLiteral("Pasta:Consulta"));
    EXPECT_EQ(copia->tag(), 3);
    EXPECT_EQ(copia->id(), 7);
    EXPECT_EQ(copia->legenda(), QStringLiteral("Consulta"));
    // Positions: 0 in front, -1 after the last, beyond the end refused.
    b->insere(0, *modelo);
    // Band positions start at 0 here. The band now holds two tools, so position 5 is beyond the
    // end and raises 35600.
    EXPECT_EQ(b->ferramenta(0)->nome(), QStringLiteral("Pasta"));
    try {
        b->insere(5, *modelo);
        FAIL();
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 35600);
    }
    // An unknown tool name in a band raises 35601. An unknown band name in the bar also throws.
    try {
        b->ferramenta(QStringLiteral("Nenhuma"));
        FAIL();
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 35601);
    }
    EXPECT_THROW(barra->banda(QStringLiteral("mnuB")), Erro);
    // Removing position 0 leaves the first copy alone in the band.
    b->remove(0);
    EXPECT_EQ(b->conta(), 1);
}

// Changes to a catalogue tool's enabled state, tick and caption reach every band copy inserted
// from it. Detalhes, added to the band directly, is not affected.
TEST_F(BarraTeste, FerramentaDoCatalogoComandaAsDeMesmoNome) {
    Ferramenta* lista = barra->adicionaFerramenta(1, QStringLiteral("Lista"));
    lista->defineTag(2);
    Banda* exibir = barra->adicionaBanda(QStringLiteral("mnuExibir"), TipoBanda::Popup);
    Banda* padrao = barra->adicionaBanda(QStringLiteral("BarraFerramentas"));
    Ferramenta* noMenu = exibir->insere(-1, *lista);
    Ferramenta* naBarra = padrao->insere(-1, *lista);
    Ferramenta* outra = padrao->adiciona(2, QStringLiteral("Detalhes"));
    lista->defineHabilitada(false);
    lista->defineMarcada(true);
    lista->defineLegenda(QStringLiteral("&Lista"));
    for (Ferramenta* f : {noMenu, naBarra}) {
        EXPECT_FALSE(f->habilitada());
        EXPECT_FALSE(f->acao()->isEnabled());
        EXPECT_TRUE(f->marcada());
        EXPECT_TRUE(f->acao()->isChecked());
        EXPECT_EQ(f->legenda(), QStringLiteral("&Lista"));
    }
    EXPECT_TRUE(outra->habilitada());
    // A band tool's own change stays its own; Tag is never shared.
    noMenu->defineHabilitada(true);
    EXPECT_FALSE(naBarra->habilitada());
    // The copy keeps the tag 2 it was given at insertion.
    lista->defineTag(9);
    EXPECT_EQ(noMenu->tag(), 2);
}

TEST_F(BarraTeste, EventosDeCliqueAberturaFechamentoESobre) {
    Banda* menus = barra->adicionaBanda(QStringLiteral("mnuBarra"), TipoBanda::BarraMenus);
    Banda* arquivo = barra->adicionaBanda(QStringLiteral("mnuArquivo"), TipoBanda::Popup);
    Ferramenta* titulo = menus->adiciona(1, QStringLiteral("Arquivo"));
    titulo->defineSubBanda(QStringLiteral("mnuArquivo"));
    Ferramenta* status = arquivo->adiciona(2, QStringLiteral("BarraStatus"));
    status->defineMarcada(true);
    // The spies are attached before anything is shown, so every signal is recorded.
    QSignalSpy cliques(barra, &Barra::clique);
    QSignalSpy abertas(barra, &Barra::bandaAbrindo);
    QSignalSpy fechadas(barra, &Barra::bandaFechada);
    QSignalSpy sobre(barra, &Barra::ferramentaSobre);
    QSignalSpy titulos(barra, &Barra::tituloMenuSobre);
    QSignalSpy fim(barra, &Barra::fimSobre);
    janela->show();
    // Opening the popup raises bandaAbrindo with the band as its argument.
    arquivo->exibePopup(10, 10);
    ASSERT_EQ(abertas.count(), 1);
    EXPECT_EQ(abertas.at(0).at(0).value<Banda*>(), arquivo);
    // Hovering a menu item raises ferramentaSobre, and hovering a menu-bar title raises
    // tituloMenuSobre.
    status->acao()->hover();
    EXPECT_EQ(sobre.count(), 1);
    titulo->acao()->hover();
    EXPECT_EQ(titulos.count(), 1);
    status->acao()->trigger();
    ASSERT_EQ(cliques.count(), 1);
    EXPECT_EQ(cliques.at(0).at(0).value<Ferramenta*>(), status);
    // The click does not take the tick away.
    EXPECT_TRUE(status->acao()->isChecked());
    // Hiding the menu raises bandaFechada once. Only a lower bound is checked for fimSobre.
    arquivo->menu()->hide();
    EXPECT_EQ(fechadas.count(), 1);
    EXPECT_GE(fim.count(), 1);
}

TEST_F(BarraTeste, RemoverAFerramentaDuranteOProprioCliqueESeguro) {
    Banda* b = barra->adicionaBanda(QStringLiteral("mnuA"), TipoBanda::Popup);
    Ferramenta* f = b->adiciona(1, QStringLiteral("Fechar"));
    // The handler empties the band while the clicked tool's action is still triggering.
    QObject::connect(barra, &Barra::clique, b, [b] { b->removeTodas(); });
    f->acao()->trigger();
    EXPECT_EQ(b->conta(), 0);
    // Runs the deferred deletions while the window and bar still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A toolbar tool with a sub-band becomes a QToolButton in MenuButtonPopup mode: the main part
// clicks the tool and the arrow opens the menu.
TEST_F(BarraTeste, BotaoDeBarraComSubBandaAbreMenuEClica) {
    Banda* padrao = barra->adicionaBanda(QStringLiteral("BarraFerramentas"));
    barra->adicionaBanda(QStringLiteral("mnuANovoObjeto"), TipoBanda::Popup);
    Ferramenta* novo = padrao->adiciona(1, QStringLiteral("Novo"));
    novo->defineSubBanda(QStringLiteral("mnuANovoObjeto"));
    auto* botao = qobject_cast<QToolButton*>(padrao->barraFerramentas()->widgetForAction(novo->acao()));
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->popupMode(), QToolButton::MenuButtonPopup);
    // Hiding the band hides its toolbar.
    padrao->defineVisivel(false);
    EXPECT_TRUE(padrao->barraFerramentas()->isHidden());
}

TEST_F(BarraTeste, CodigosDeTecla) {
    struct Caso {
        int codigo;
        QKeySequence tecla;
    };
    const Caso casos[] = {{1, QKeySequence(Qt::CTRL | Qt::Key_A)},
                          {22, QKeySequence(Qt::CTRL | Qt::Key_V)},
                          {27, QKeySequence(Qt::Key_F1)},
                          {35, QKeySequence(Qt::Key_F9)},
                          {36, QKeySequence(Qt::Key_F11)},
                          {37, QKeySequence(Qt::Key_F12)},
                          {38, QKeySequence(Qt::CTRL | Qt::Key_F1)},
                          {48, QKeySequence(Qt::CTRL | Qt::Key_F12)},
                          {49, QKeySequence(Qt::SHIFT | Qt::Key_F1)},
                          {60, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F1)},
                          {70, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F12)},
                          {71, QKeySequence(Qt::CTRL | Qt::Key_Insert)},
                          {72, QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
                          {73, QKeySequence(Qt::Key_Delete)},
                          {74, QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
                          {75, QKeySequence(Qt::ALT | Qt::Key_Backspace)}};
    for (const Caso& c : casos) {
        EXPECT_EQ(controles::SequenciaDoCodigo(c.codigo), c.tecla) << c.codigo;
        // Element 0 is the sequence's only key combination, split into key and modifiers for the
        // reverse lookup.
        const QKeyCombination k = c.tecla[0];
        EXPECT_EQ(controles::CodigoDaTecla(k.key(), k.keyboardModifiers()), c.codigo) << c.codigo;
    }
    EXPECT_TRUE(controles::SequenciaDoCodigo(0).isEmpty());
    EXPECT_TRUE(controles::SequenciaDoCodigo(79).isEmpty());
    EXPECT_EQ(controles::CodigoDaTecla(Qt::Key_F10, Qt::NoModifier), 0);
    EXPECT_EQ(controles::CodigoDaTecla(Qt::Key_A, Qt::NoModifier), 0);
}

// Both tools share key 73 (Delete). Only a tool that is reachable through a visible menu-bar title
// and is enabled gets triggered. teclaPressionada reports whether a tool took the key.
TEST_F(BarraTeste, AtalhoAcionaAFerramentaAlcancavelEHabilitada) {
    Banda* menus = barra->adicionaBanda(QStringLiteral("mnuBarra"), TipoBanda::BarraMenus);
    Banda* a = barra->adicionaBanda(QStringLiteral("mnuAcoesA"), TipoBanda::Popup);
    Banda* b = barra->adicionaBanda(QStringLiteral("mnuAcoesB"), TipoBanda::Popup);
    Ferramenta* titulo = menus->adiciona(1, QStringLiteral("Objeto"));
    Ferramenta* excluirA = a->adiciona(2, QStringLiteral("Ação_Excluir"));
    Ferramenta* excluirB = b->adiciona(3, QStringLiteral("Ação_Excluir"));
    excluirA->defineTeclaAtalho(73);
    excluirB->defineTeclaAtalho(73);
    QSignalSpy cliques(barra, &Barra::clique);
    // Only the band the menu title opens is reachable.
    titulo->defineSubBanda(QStringLiteral("mnuAcoesB"));
    EXPECT_TRUE(barra->teclaPressionada(Qt::Key_Delete, Qt::NoModifier));
    ASSERT_EQ(cliques.count(), 1);
    EXPECT_EQ(cliques.at(0).at(0).value<Ferramenta*>(), excluirB);
    excluirB->defineHabilitada(false);
    // With the only reachable tool disabled, the key is not taken.
    EXPECT_FALSE(barra->teclaPressionada(Qt::Key_Delete, Qt::NoModifier));
    titulo->defineVisivel(false);
    excluirB->defineHabilitada(true);
    // Once the title is hidden, its band is unreachable even with the tool enabled again.
    EXPECT_FALSE(barra->teclaPressionada(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(cliques.count(), 1);
    Q_UNUSED(excluirA);
}

TEST_F(BarraTeste, AtalhosDaJanelaPassamPelaBarraAntes) {
    Banda* padrao = barra->adicionaBanda(QStringLiteral("BarraFerramentas"));
    Ferramenta* imprimir = padrao->adiciona(1, QStringLiteral("Imprimir"));
    imprimir->defineTeclaAtalho(16);
    auto* campo = new QLineEdit(janela.get());
    janela->setCentralWidget(campo);
    janela->show();
    janela->activateWindow();
    campo->setFocus();
    // Installing makes the bar see the window's keys before the focused field does. The second
    // call must not make Ctrl+P click twice.
    barra->instalaAtalhos(janela.get());
    barra->instalaAtalhos(janela.get()); // once is enough
    QSignalSpy cliques(barra, &Barra::clique);
    QTest::keyClick(campo, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(cliques.count(), 1);
    // Other keys reach the field.
    QTest::keyClick(campo, Qt::Key_X);
    // The plain key was typed into the field and caused no click.
    EXPECT_EQ(campo->text(), QStringLiteral("x"));
    EXPECT_EQ(cliques.count(), 1);
}

// Pixels of the mask colour become transparent, so an all-red pixmap masked with red has alpha 0.
// Index 1 throws, and an empty icon clears the figure.
TEST_F(BarraTeste, FiguraComCorDeMascaraTransparente) {
    Banda* b = barra->adicionaBanda(QStringLiteral("mnuA"), TipoBanda::Popup);
    Ferramenta* f = b->adiciona(1, QStringLiteral("Novo"));
    QPixmap p(4, 4);
    p.fill(Qt::red);
    f->defineFigura(0, QIcon(p), QColor(Qt::red));
    const QImage img = f->figura().pixmap(4, 4).toImage();
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 0);
    EXPECT_THROW(f->defineFigura(1, QIcon(p)), Erro);
    f->defineFigura(0, QIcon());
    EXPECT_TRUE(f->figura().isNull());
}

} // namespace
} // namespace zub::teste
