/*
 * Tests of the line list behind a note's editing. A stored line carries a tag of a space and its
 * two-digit sequence, a new line carries an empty tag, and X marks a stored line to be rewritten.
 * Removing a line renumbers the lines after it and marks the stored ones among them with X; only a
 * stored line's original sequence goes into tagRemovidas. remove returns the index to select next.
 * A list built with a limit throws Erro on an add past that limit, and on an edit or remove at an
 * index outside the list.
 */
#include "program/notes/ListaLinhas.h"

#include "plataforma/Erro.h"

#include <gtest/gtest.h>

using namespace zub;

namespace {

// Each line as "text tag", the way the list shows its items and marks.
QStringList Itens(const ListaLinhas& l) {
    QStringList r;
    for (const LinhaNota& x : l.linhas())
        r << x.texto() + QLatin1Char('|') + x.tag();
    return r;
}

// Builds n stored lines with sequences 1 to n, each holding its own number as its single column.
ListaLinhas Gravadas(int n) {
    ListaLinhas l;
    for (int i = 1; i <= n; ++i)
        l.acrescentaGravada(i, {QString::number(i)});
    return l;
}

TEST(ListaLinhas, RemoverRenumeraEMarcaAsGravadasSeguintes) {
    // Stored 01, 02, 03: removing the first, then the first again.
    ListaLinhas l = Gravadas(3);
    EXPECT_EQ(Itens(l), (QStringList{"01| 01", "02| 02", "03| 03"}));
    // The returned index is the line to select next. The -1 further down means the list became
    // empty.
    EXPECT_EQ(l.remove(0), 0);
    EXPECT_EQ(l.tagRemovidas(), "01");
    EXPECT_EQ(Itens(l), (QStringList{"01|X02", "02|X03"}));
    EXPECT_EQ(l.remove(0), 0);
    EXPECT_EQ(l.tagRemovidas(), "01,02");
    EXPECT_EQ(Itens(l), (QStringList{"01|X03"}));
    EXPECT_EQ(l.linha(0).colunas, QStringList{"3"});
    EXPECT_EQ(l.remove(0), -1);
    EXPECT_EQ(l.tamanho(), 0);
}

TEST(ListaLinhas, RemoverOUltimoSelecionaONovoUltimo) {
    ListaLinhas l = Gravadas(3);
    EXPECT_EQ(l.remove(2), 1);
    // Nothing after it moved: the others stay unchanged.
    EXPECT_EQ(Itens(l), (QStringList{"01| 01", "02| 02"}));
}

TEST(ListaLinhas, LinhaNovaRemovidaNaoEntraNaListaDeExclusao) {
    ListaLinhas l = Gravadas(1);
    l.adiciona({"a"});
    l.adiciona({"b"});
    EXPECT_EQ(Itens(l), (QStringList{"01| 01", "02|", "03|"}));
    l.remove(1);
    EXPECT_EQ(l.tagRemovidas(), "");
    EXPECT_EQ(Itens(l), (QStringList{"01| 01", "02|"}));
    EXPECT_EQ(l.linha(1).colunas, QStringList{"b"});
}

TEST(ListaLinhas, EditarMarcaAGravadaMesmoSemMudancaEDeixaANovaComoNova) {
    ListaLinhas l = Gravadas(3);
    l.adiciona({"novo"});
    // Editing a stored line marks it even when its columns are unchanged; editing a new line
    // leaves its tag empty.
    l.edita(2, l.linha(2).colunas);
    l.edita(3, {"outro"});
    EXPECT_EQ(Itens(l), (QStringList{"01| 01", "02| 02", "03|X03", "04|"}));
    EXPECT_EQ(l.linha(3).colunas, QStringList{"outro"});
}

TEST(ListaLinhas, LimiteDeLinhas) {
    ListaLinhas l(2);
    l.adiciona({});
    EXPECT_FALSE(l.cheia());
    l.adiciona({});
    EXPECT_TRUE(l.cheia());
    EXPECT_THROW(l.adiciona({}), Erro);
    EXPECT_THROW(l.edita(5, {}), Erro);
    EXPECT_THROW(l.remove(-1), Erro);
}

} // namespace
