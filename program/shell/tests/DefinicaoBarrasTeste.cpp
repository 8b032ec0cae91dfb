/*
 * Checks the main window's bars as data: each band in its order with its number of tools, and that
 * every sub-band a tool points to is a band that exists. It also checks the size and some fixed
 * entries of the tool catalogue and of the customisation texts. Last, it checks the window band's
 * three ArrangeForms tools, which are told apart only by their tags.
 */
#include "program/shell/DefinicaoBarras.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace zub;

// Entry i is checked against band i, so the test checks the bands' order as well as their
// contents; several bands are declared with no tools at all.
TEST(DefinicaoBarras, BandasNaOrdemComSuasFerramentas) {
    const std::pair<const char*, int> esperadas[] = {{"mnuBarra", 7},
                                                     {"mnuArquivo", 10},
                                                     {"mnuAAbrirPasta", 0},
                                                     {"mnuEditar", 9},
                                                     {"mnuExibir", 11},
                                                     {"mnuFerramentas", 15},
                                                     {"mnuJanela", 4},
                                                     {"mnuAjuda", 2},
                                                     {"mnuExOrganizar", 2},
                                                     {"BarraFerramentas", 12},
                                                     {"mnuExItemAnterior", 2},
                                                     {"mnuExItemProximo", 2},
                                                     {"Pastas", 0},
                                                     {"mnuAcaoObjeto", 9},
                                                     {"mnuAcRelatorio", 3},
                                                     {"mnuExBarra", 3},
                                                     {"mnuANovoObjeto", 0},
                                                     {"mnuContexto", 0},
                                                     {"mnuExListView", 4},
                                                     {"popupTabelas", 4}, // with the disease-code import
                                                     {"mnuPrestador", 5}, // with the local-mode list
                                                     {"popupLaudosOnline", 7},
                                                     {"popupHistoricoTransmissoes", 2}};
    const auto& bandas = BandasPrincipais();
    // The assertion stops the test before the loop can index past the end of the shorter list.
    ASSERT_EQ(bandas.size(), std::size(esperadas));
    for (qsizetype i = 0; i < bandas.size(); ++i) {
        EXPECT_EQ(bandas[i].nome, QString::fromUtf8(esperadas[i].first));
        EXPECT_EQ(bandas[i].ferramentas.size(), esperadas[i].second) << esperadas[i].first;
    }
}

// All band names are gathered before any reference is checked, so a tool may point to a band
// declared after its own.
TEST(DefinicaoBarras, TodaSubBandaExiste) {
    QSet<QString> nomes;
    for (const auto& b : BandasPrincipais())
        nomes.insert(b.nome);
    for (const auto& b : BandasPrincipais()) {
        for (const auto& f : b.ferramentas) {
            if (!f.subBanda.isEmpty()) {
                EXPECT_TRUE(nomes.contains(f.subBanda))
                    << f.nome.toStdString() << " -> " << f.subBanda.toStdString();
            }
        }
    }
}

// Entry 30 is an ArrangeForms with tag 2, and entry 33 has the caption "&Novo...". The last entry
// has no name, and the customisation texts are 26 entries long, with index 3 empty.
TEST(DefinicaoBarras, CatalogoComTrintaEOitoDefinicoes) {
    const auto& c = CatalogoFerramentas();
    ASSERT_EQ(c.size(), 38);
    EXPECT_EQ(c.first().legenda, "&Novo");
    EXPECT_EQ(c[30].nome, "ArrangeForms");
    EXPECT_EQ(c[30].tag, 2);
    EXPECT_EQ(c[33].legenda, "&Novo...");
    EXPECT_TRUE(c.last().nome.isEmpty());
    EXPECT_EQ(c.last().legenda, "New Tool1");
    EXPECT_EQ(TextosPersonalizacao().size(), 26);
    EXPECT_EQ(TextosPersonalizacao()[3], "");
}

// Index 6 must be mnuJanela; its first three tools share the name ArrangeForms and differ only by
// their tags 1, 2 and 0.
TEST(DefinicaoBarras, TresArranjosMesmoNomeTagsDiferentes) {
    const auto& janela = BandasPrincipais()[6];
    ASSERT_EQ(janela.nome, "mnuJanela");
    EXPECT_EQ(janela.ferramentas[0].tag, 1);
    EXPECT_EQ(janela.ferramentas[1].tag, 2);
    EXPECT_EQ(janela.ferramentas[2].tag, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(janela.ferramentas[i].nome, "ArrangeForms");
}
