/*
 * Tests ListaLinhas, the line lists of the fee, expense and service tabs, plus two Conta helpers.
 * Guardadas fills a list with stored lines keyed by the sheet layout. The tests then remove and
 * alter lines and check three things: the positions are renumbered, each moved or edited stored
 * line's marca becomes "X" plus its stored key, and removidas() collects the stored keys of
 * removed lines. Separate cases cover the folder tag of a bill and the split of a Brasíndice code.
 */
#include "program/bills/Conta.h"
#include "program/bills/LinhasConta.h"

#include "plataforma/Texto.h"

#include <gtest/gtest.h>

using namespace zub;

namespace {

QStringList Posicoes(const ListaLinhas& l) {
    QStringList r;
    for (const LinhaConta& x : l.linhas())
        r << x.celula(0);
    return r;
}
QStringList Marcas(const ListaLinhas& l) {
    QStringList r;
    for (const LinhaConta& x : l.linhas())
        r << x.marca;
    return r;
}

ListaLinhas Guardadas(ListaConta tipo, int n) {
    ListaLinhas l(tipo);
    for (int i = 0; i < n; ++i) {
        const QString p = ListaLinhas::Posicao(tipo, i);
        const int porFolha = LinhasPorFolha(tipo);
        const int folha = porFolha ? i / porFolha + 1 : 0;
        const int seq = porFolha ? i % porFolha + 1 : i + 1;
        l.adicionaGuardada({p, "01/10/2026"}, ListaLinhas::ChaveGuardada(tipo, folha, seq));
    }
    return l;
}

} // namespace

TEST(LinhasConta, PosicoesEChavesPorLista) {
    struct Caso {
        ListaConta l;
        int n;
        const char* posicao;
    } casos[] = {{ListaConta::Honorarios, 0, "01"},
                 {ListaConta::Honorarios, 98, "99"},
                 {ListaConta::Despesas, 24, "01 - 25"},
                 {ListaConta::Despesas, 25, "02 - 01"},
                 {ListaConta::Despesas, 99 * 25 - 1, "99 - 25"},
                 {ListaConta::Servicos, 22, "01 - 23"},
                 {ListaConta::Servicos, 23, "02 - 01"}};
    for (const Caso& c : casos)
        EXPECT_EQ(ListaLinhas::Posicao(c.l, c.n), c.posicao) << c.n;
    EXPECT_EQ(ListaLinhas::ChaveGuardada(ListaConta::Honorarios, 0, 5), " 5");
    EXPECT_EQ(ListaLinhas::ChaveGuardada(ListaConta::Honorarios, 0, 12), "12");
    EXPECT_EQ(ListaLinhas::ChaveGuardada(ListaConta::Despesas, 1, 5), "0105");
}

TEST(LinhasConta, RemoverAPrimeiraDeTresGuardadasRenumeraEMarca) {
    ListaLinhas l = Guardadas(ListaConta::Honorarios, 3);
    // remove returns 0 while lines remain and -1 once the removal leaves none or there was none to
    // remove. removidas() joins stored keys with ", " in the order they were removed.
    EXPECT_EQ(l.remove(0), 0);
    EXPECT_EQ(Posicoes(l), QStringList({"01", "02"}));
    EXPECT_EQ(Marcas(l), QStringList({"X 2", "X 3"}));
    EXPECT_EQ(l.removidas(), " 1");
    // A stored line already moved records its stored key, not the position it showed.
    EXPECT_EQ(l.remove(1), 0);
    EXPECT_EQ(l.removidas(), " 1, 3");
    EXPECT_EQ(Marcas(l), QStringList({"X 2"}));
    EXPECT_EQ(l.remove(0), -1);
    EXPECT_EQ(l.remove(0), -1); // nothing left: nothing happens
    EXPECT_EQ(l.removidas(), " 1, 3, 2");
}

TEST(LinhasConta, RemoverLinhaNovaNaoRegistraEMoveAsGuardadas) {
    ListaLinhas l(ListaConta::Honorarios);
    l.adiciona({"01", "01/10/2026"});
    l.adicionaGuardada({"02", "01/10/2026"}, " 2");
    l.adicionaGuardada({"03", "01/10/2026"}, " 3");
    // A line added with adiciona has no stored key, so its removal records nothing, yet the stored
    // lines after it still shift and get marked.
    l.remove(0);
    EXPECT_EQ(l.removidas(), "");
    EXPECT_EQ(Marcas(l), QStringList({"X 2", "X 3"}));
    EXPECT_EQ(Posicoes(l), QStringList({"01", "02"}));
}

TEST(LinhasConta, QuebraDeFolhaDeDespesasEServicos) {
    // Removing index 2 of 28 stored expense lines shifts every later line up by one. Stored "0201"
    // ends up at "01 - 25" and is marked "X0201", while lines before the removal keep a mark of a
    // blank plus the key.
    ListaLinhas d = Guardadas(ListaConta::Despesas, 28);
    d.remove(2); // "01 - 03"
    const QStringList p = Posicoes(d);
    EXPECT_EQ(p.at(2), "01 - 03");
    EXPECT_EQ(p.at(23), "01 - 24");
    EXPECT_EQ(p.at(24), "01 - 25");
    EXPECT_EQ(d.linha(24).marca, "X0201");
    EXPECT_EQ(p.at(25), "02 - 01");
    EXPECT_EQ(p.at(26), "02 - 02");
    EXPECT_EQ(d.linha(1).marca, " 0102"); // before the removed line: untouched
    EXPECT_EQ(d.removidas(), "0103");

    // Service sheets hold 23 lines, so stored "0201" moves to "01 - 23".
    ListaLinhas s = Guardadas(ListaConta::Servicos, 25);
    s.remove(0);
    EXPECT_EQ(Posicoes(s).at(22), "01 - 23");
    EXPECT_EQ(s.linha(22).marca, "X0201");
    EXPECT_EQ(Posicoes(s).at(23), "02 - 01");
}

TEST(LinhasConta, LinhaGuardadaAlteradaEDepoisMovidaTemUmXESuaChave) {
    ListaLinhas l = Guardadas(ListaConta::Honorarios, 3);
    // Editing a stored line marks it at once. A later move neither adds a second X nor drops the
    // edited cells.
    l.altera(2, {"03", "02/10/2026"});
    EXPECT_EQ(l.linha(2).marca, "X 3");
    l.remove(0);
    EXPECT_EQ(l.linha(1).marca, "X 3");
    EXPECT_EQ(l.linha(1).celula(1), "02/10/2026");
    // Gaps in stored sequences are closed by the first removal.
    ListaLinhas g(ListaConta::Honorarios);
    g.adicionaGuardada({"02"}, " 2");
    g.adicionaGuardada({"05"}, " 5");
    g.adicionaGuardada({"07"}, " 7");
    g.remove(0);
    EXPECT_EQ(Posicoes(g), QStringList({"01", "02"}));
    EXPECT_EQ(Marcas(g), QStringList({"X 5", "X 7"}));
}

TEST(Conta, TagDaPastaEChave) {
    const QString e(Chr128());
    // The tag is "p", the year, the two-digit month and the number, each followed by the separator
    // character.
    EXPECT_EQ(TagDaConta({2026, 3, 12}), "p2026" + e + "03" + e + "12" + e);
    // Reading a tag also accepts a month without its leading zero; a tag missing its parts gives
    // nullopt.
    const auto c = ChaveDaTag("p2026" + e + "3" + e + "12" + e);
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, (ChaveConta{2026, 3, 12}));
    EXPECT_FALSE(ChaveDaTag("p2026"));
    EXPECT_FALSE(ChaveDaTag(""));
}

TEST(Conta, DivisaoDoBrasindiceParaGravar) {
    struct Caso {
        const char* codigo;
        const char* a;
        const char* b;
        const char* c;
    } casos[] = {{"1234567abc", "123", "4567", "ABC"},
                 {"123456789abc", "123", "45678", "9ABC"},
                 {"123456789abcd", "1234", "56789", "ABCD"}};
    for (const Caso& c : casos) {
        const auto p = DivideBrasindice(c.codigo);
        ASSERT_TRUE(p) << c.codigo;
        EXPECT_EQ((*p)[0], c.a);
        EXPECT_EQ((*p)[1], c.b);
        EXPECT_EQ((*p)[2], c.c);
    }
    for (const char* x : {"", "123456789", "12345678901", "12345678901234"})
        EXPECT_FALSE(DivideBrasindice(x)) << x;
}
