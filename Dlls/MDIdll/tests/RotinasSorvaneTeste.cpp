// The outside routines: access letters, tool ids, the toolbar switches, the texts of a tool
// by name, and the selection of a field's text.
#include "Dlls/MDIdll/tests/AmbienteMirvale.h"

#include "Dlls/MDIdll/controles/RotinasSorvane.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zub::teste {
namespace {

using controles::Banda;
using controles::Barra;
using controles::Ferramenta;
using controles::TipoBanda;

// Each test gets a fresh main window with its own Barra, so no bands carry over between tests.
class RotinasSorvaneTeste : public AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        janela = std::make_unique<QMainWindow>();
        barra = new Barra(janela.get());
    }
    void TearDown() override {
        // The window is destroyed before the base TearDown; the raw barra pointer is used only
        // while it lives.
        janela.reset();
        AmbienteTeste::TearDown();
    }
    // Lists the captions in band order, so the tests can read every chosen access letter at once.
    QStringList legendas(Banda* b) {
        QStringList r;
        for (Ferramenta* f : b->ferramentas())
            r << f->legenda();
        return r;
    }
    std::unique_ptr<QMainWindow> janela;
    Barra* barra = nullptr;
    controles::RotinasSorvane rot;
};

TEST_F(RotinasSorvaneTeste, LetrasDeAtalhoSemRepetir) {
    Banda* b = barra->adicionaBanda(QStringLiteral("mnuAcoes"), TipoBanda::Popup);
    for (const char* c :
         {"Pesquisar", "Novo", "Editar", "Excluir", "Gerar Arquivo", "&Relatórios", "Copiar Nota", "Oculta"})
        b->adiciona(0, QString::fromUtf8(c))->defineLegenda(QString::fromUtf8(c));
    b->ferramenta(QStringLiteral("Oculta"))->defineVisivel(false);
    // Trace: P, N and E go to the first three. E is then taken, so Excluir gets x. "&Relatórios"
    // keeps its R, Copiar Nota gets C, and the hidden tool gets no letter.
    rot.LetrasAtalhoActiveBar(*barra, b);
    EXPECT_EQ(legendas(b), (QStringList{"&Pesquisar", "&Novo", "&Editar", "E&xcluir", "&Gerar Arquivo",
                                        "&Relatórios", "&Copiar Nota", "Oculta"}));
    // Chosen again from scratch: the "&" of the caption does not hold its letter.
    b->ferramenta(QStringLiteral("Pesquisar"))->defineLegenda(QStringLiteral("Pes&quisar"));
    b->ferramenta(QStringLiteral("Novo"))->defineLegenda(QStringLiteral("Novo"));
    // The third argument clears every previous choice first, so "Pes&quisar" goes back to P.
    rot.LetrasAtalhoActiveBar(*barra, b, true);
    EXPECT_EQ(b->ferramenta(0)->legenda(), QStringLiteral("&Pesquisar"));
    EXPECT_EQ(b->ferramenta(1)->legenda(), QStringLiteral("&Novo"));
    // Without it, a title gets a letter the others leave free.
    Banda* menus = barra->adicionaBanda(QStringLiteral("mnuBarra"), TipoBanda::BarraMenus);
    for (const char* c : {"&Arquivo", "&Editar", "Consulta Médica"})
        menus->adiciona(0, QString::fromUtf8(c))->defineLegenda(QString::fromUtf8(c));
    rot.LetrasAtalhoActiveBar(*barra, menus);
    EXPECT_EQ(menus->ferramenta(2)->legenda(), QStringLiteral("&Consulta Médica"));
    // "&&" is a plain "&", not a letter.
    menus->ferramenta(2)->defineLegenda(QStringLiteral("&& Ação"));
    menus->adiciona(0, QStringLiteral("c"))->defineLegenda(QStringLiteral("Caixa"));
    rot.LetrasAtalhoActiveBar(*barra, menus);
    // "&&" is skipped as plain text. The A of Ação is taken by "&Arquivo", so the next letter, ç,
    // is marked, and Caixa gets the C that is now free.
    EXPECT_EQ(menus->ferramenta(2)->legenda(), QStringLiteral("&& A&ção"));
    EXPECT_EQ(menus->ferramenta(3)->legenda(), QStringLiteral("&Caixa"));
}

TEST_F(RotinasSorvaneTeste, IdsDasFerramentas) {
    Banda* b = barra->adicionaBanda(QStringLiteral("A"), TipoBanda::Popup);
    barra->adicionaFerramenta(5, QStringLiteral("x"));
    Ferramenta* f1 = b->adiciona(0, QStringLiteral("y"));
    Ferramenta* f2 = b->adiciona(0, QStringLiteral("z"));
    // The next id is one above the highest id on the bar: 5 + 1 = 6.
    EXPECT_EQ(rot.ProximaToolIdActiveBar(*barra), 6);
    // Tools y and z were added with id 0, so they are numbered from 6 in band order, and the next
    // free id becomes 8.
    rot.ToolIDsActiveBar(*barra);
    EXPECT_EQ(f1->id(), 6);
    EXPECT_EQ(f2->id(), 7);
    EXPECT_EQ(rot.ProximaToolIdActiveBar(*barra), 8);
}

TEST_F(RotinasSorvaneTeste, MenuDasBarrasDeFerramentas) {
    barra->adicionaBanda(QStringLiteral("mnuBarra"), TipoBanda::BarraMenus);
    Banda* padrao = barra->adicionaBanda(QStringLiteral("BarraFerramentas"));
    padrao->defineLegenda(QStringLiteral("&Padrão"));
    Banda* pastas = barra->adicionaBanda(QStringLiteral("Pastas"));
    pastas->defineVisivel(false);
    Banda* menu = barra->adicionaBanda(QStringLiteral("mnuExBarra"), TipoBanda::Popup);
    menu->adiciona(0, QStringLiteral("velha"));
    // The old entry "velha" is removed. Only the two toolbar bands are listed; the menu bar and
    // the popup are not.
    rot.MontaMenuBarrasActiveBar(menu, *barra, QStringLiteral("BarraFerramentas"));
    ASSERT_EQ(menu->conta(), 3);
    EXPECT_EQ(menu->ferramenta(0)->nome(), QStringLiteral("BarraFerramentas"));
    // Entries are tagged from 1 in band order. The visible BarraFerramentas is ticked and carries
    // the band's own caption; the hidden Pastas is not ticked.
    EXPECT_EQ(menu->ferramenta(0)->tag(), 1);
    EXPECT_TRUE(menu->ferramenta(0)->marcada());
    EXPECT_EQ(menu->ferramenta(0)->legenda(), QStringLiteral("&Padrão"));
    EXPECT_EQ(menu->ferramenta(1)->tag(), 2);
    EXPECT_FALSE(menu->ferramenta(1)->marcada());
    // Last, the customisation entry: Tag 0, which the main window answers with the dialog.
    EXPECT_EQ(menu->ferramenta(2)->nome(), QStringLiteral("BarraFerramentas"));
    EXPECT_EQ(menu->ferramenta(2)->tag(), 0);
    EXPECT_EQ(menu->ferramenta(2)->legenda(), QStringLiteral("&Personalizar..."));
    EXPECT_TRUE(menu->ferramenta(2)->inicioGrupo());
}

TEST_F(RotinasSorvaneTeste, TextosDaFerramentaPorNome) {
    Ferramenta* cat = barra->adicionaFerramenta(1, QStringLiteral("FecharPasta"));
    Banda* b = barra->adicionaBanda(QStringLiteral("mnuArquivo"), TipoBanda::Popup);
    // Inserting cat into the menu creates a copy there, and setting a property by name reaches
    // that copy as well as the original.
    Ferramenta* noMenu = b->insere(-1, *cat);
    Ferramenta* soNoMenu = b->adiciona(2, QStringLiteral("Sozinha"));
    rot.SetaProprToolActiveBar(*barra, QStringLiteral("FecharPasta"), QStringLiteral("Caption"),
                               QStringLiteral("&Fechar X"));
    rot.SetaProprToolActiveBar(*barra, QStringLiteral("FecharPasta"), QStringLiteral("Tooltiptext"),
                               QStringLiteral("Fechar X"));
    // Property names ignore case ("Tooltiptext", "DESCRIPTION"), and a tool that exists only in a
    // menu is found too.
    rot.SetaProprToolActiveBar(*barra, QStringLiteral("Sozinha"), QStringLiteral("DESCRIPTION"),
                               QStringLiteral("d"));
    EXPECT_EQ(noMenu->legenda(), QStringLiteral("&Fechar X"));
    EXPECT_EQ(cat->dica(), QStringLiteral("Fechar X"));
    EXPECT_EQ(soNoMenu->descricao(), QStringLiteral("d"));
    // "Tag" is not among the properties it sets, so it throws Erro.
    EXPECT_THROW(rot.SetaProprToolActiveBar(*barra, QStringLiteral("Sozinha"), QStringLiteral("Tag"),
                                            QStringLiteral("1")),
                 Erro);
}

TEST_F(RotinasSorvaneTeste, SelecionaOTextoDoCampoAtivo) {
    QWidget form;
    auto* l = new QVBoxLayout(&form);
    auto* a = new QLineEdit(QStringLiteral("abc"));
    auto* b = new QLineEdit(QStringLiteral("12345"));
    l->addWidget(a);
    l->addWidget(b);
    form.show();
    form.activateWindow();
    b->setFocus();
    b->deselect();
    // Only the focused field gets all its text selected; field a keeps no selection.
    rot.SelTexto(&form);
    EXPECT_EQ(b->selectedText(), QStringLiteral("12345"));
    EXPECT_FALSE(a->hasSelectedText());
    b->deselect();
    // TestaSelTexto arms the field, so a later cursor move, once its events are processed, selects
    // the whole text again.
    rot.TestaSelTexto(&form);
    b->setCursorPosition(2); // as a click would
    QCoreApplication::processEvents();
    EXPECT_EQ(b->selectedText(), QStringLiteral("12345"));
}

} // namespace
} // namespace zub::teste
