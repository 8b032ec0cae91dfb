/*
 * Checks the error sheet: how a text block is cut into 60-character pieces, each with a 25-space
 * margin and an underscore at the end. It also checks the full sheet as a list of LinhaFolha
 * values in order, compared whole with their numeric fields, plus the text of the fixed labels.
 */
#include "program/shell/FolhaErro.h"

#include <gtest/gtest.h>

using namespace zub;

// Empty or blank text gives no lines at all. Any other text gives one line per piece and then a
// margin line ending in "_". With 61 characters that makes three lines: the 60 'a's, "b", and the
// closing line.
TEST(FolhaErro, BlocoEmPedacosDeSessenta) {
    const QString m(25, ' ');
    struct Caso {
        QString texto;
        QStringList linhas;
    };
    const QString sessenta(60, 'a');
    const Caso casos[] = {
        {"", {}},
        {"   ", {}},
        {"curto", {m + "curto_", m + "_"}},
        {sessenta, {m + sessenta + "_", m + "_"}},
        {sessenta + "b", {m + sessenta + "_", m + "b_", m + "_"}},
        // A blank piece that starts at a multiple of 60 ends the block early.
        {sessenta + QString(60, ' ') + "resto", {m + sessenta + "_", m + QString(60, ' ') + "_"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(BlocoFolha(c.texto), c.linhas) << c.texto.toStdString();
}

TEST(FolhaErro, FolhaNaOrdemComSeusTamanhos) {
    DadosErro d{"frmMDI", "Main", "53", "Arquivo não encontrado", "", "linha", " (coluna, tamanho)"};
    // The date and the support number are passed in as arguments and appear only in their labelled
    // lines.
    const auto l = LinhasFolhaErro(d, "12/12/2026", "0800");
    ASSERT_GE(l.size(), 10);
    EXPECT_EQ(l[0], (LinhaFolha{1.5, 24, true, "Módulo de Segurança"}));
    EXPECT_EQ(l[1], (LinhaFolha{1.5, 16, true, "Sistema: ZUB"}));
    EXPECT_EQ(l[2], (LinhaFolha{1.5, 12, false, "Data: 12/12/2026"}));
    EXPECT_EQ(l[5].texto, "Nome do Form: frmMDI");
    EXPECT_EQ(l[6].texto, "Nome da Rotina: Main");
    EXPECT_EQ(l[7].texto, "Código do Erro: 53");
    EXPECT_EQ(l[10].texto, "Descrição: ");
    EXPECT_EQ(l[12].texto, QString(25, ' ') + "Arquivo não encontrado_");
    // An empty SQL box prints its label and one empty line, no block.
    const auto sql = std::find_if(l.begin(), l.end(), [](const LinhaFolha& x) { return x.texto == "SQL: "; });
    // The assertion ensures sql + 1 to sql + 3 are read only when the label was found.
    ASSERT_NE(sql, l.end());
    EXPECT_TRUE((sql + 1)->texto.isEmpty());
    EXPECT_TRUE((sql + 2)->texto.isEmpty());
    EXPECT_EQ((sql + 3)->texto, "Linha arquivo: ");
    // The sheet ends with an empty line, then "CALDREV", then the support line; all three are
    // checked from the end of the list.
    EXPECT_EQ(l.last(), (LinhaFolha{11.0, 8, false, "Atendimento ao Sistema ZubWin: 0800"}));
    EXPECT_EQ(l[l.size() - 2], (LinhaFolha{11.0, 8, false, "CALDREV"}));
    EXPECT_EQ(l[l.size() - 3].texto, "");
}
