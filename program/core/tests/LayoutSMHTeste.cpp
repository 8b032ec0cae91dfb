// The record layouts checked against themselves: a typo in a start or a width shows as a gap,
// an overlap or a record of the wrong length.
#include "program/core/LayoutSMH.h"

#include <gtest/gtest.h>

#include <string>

using namespace zub::smh;

namespace {

// SCOPED_TRACE takes a std::string here, so names held as string_view are copied into one first.
std::string Nome(std::string_view s) {
    return std::string(s);
}

TEST(LayoutSMH, CamposContiguosCobremORegistro) {
    ASSERT_EQ(Registros.size(), 13u);
    for (const Registro& r : Registros) {
        SCOPED_TRACE(Nome(r.nome));
        ASSERT_FALSE(r.campos.empty());
        // Positions count from 1: a record's first field must start at 1, and after Zeros at 1
        // with width 2 the next field, TR, is expected at 3.
        int proximo = 1, soma = 0;
        for (std::size_t i = 0; i < r.campos.size(); ++i) {
            const Campo& c = r.campos[i];
            SCOPED_TRACE(Nome(c.nome));
            EXPECT_GE(c.largura, 1);
            // Each field starts right after the one before: no gap, no overlap.
            EXPECT_EQ(c.inicio, proximo);
            proximo = c.fim() + 1;
            soma += c.largura;
            // Only the last field may be written without filling; the record's fixed part ends
            // where it starts.
            if (c.forma == Forma::TextoLivre) {
                EXPECT_EQ(i, r.campos.size() - 1);
                EXPECT_EQ(c.inicio, r.comprimento + 1);
            }
        }
        // The widths must add up to the record's maximum, and the last field must end there; in
        // Lancamento035, whose fixed part is 81 long and whose maximum is 131, the free-text field
        // starts at 82 and is 50 wide.
        EXPECT_EQ(soma, r.maximo);
        EXPECT_EQ(r.campos.back().fim(), r.maximo);
        // Without a free-text field at the end a record has a single length, so its fixed part is
        // the whole record.
        if (r.campos.back().forma != Forma::TextoLivre) {
            EXPECT_EQ(r.comprimento, r.maximo);
        }
    }
}

TEST(LayoutSMH, ComprimentosDosRegistros) {
    struct Caso {
        std::string_view registro;
        int comprimento;
        int maximo;
    };
    // Rows follow the order of Registros so that index i pairs each row with its record; the name
    // check catches a record moved or renamed.
    const Caso casos[] = {
        {"Cabecalho025", 80, 80},
        {"CabecalhoNota", 79, 79},
        {"CabecalhoConta", 160, 160},
        {"Designativo025", 80, 80},
        {"Lancamento025", 80, 80},
        {"Designativo035", 81, 81},
        {"Lancamento035", 81, 131},
        {"Designativo055", 99, 99},
        {"Lancamento055", 99, 99},
        {"DesignativoConta", 160, 160},
        {"DesignativoFolha", 160, 160},
        {"LancamentoConta", 160, 160},
        {"LancamentoContaAntigo", 160, 160},
    };
    // Checked first so that the loop below, indexed by Registros, never reads past the end of
    // casos.
    ASSERT_EQ(std::size(casos), Registros.size());
    for (std::size_t i = 0; i < Registros.size(); ++i) {
        SCOPED_TRACE(Nome(casos[i].registro));
        EXPECT_EQ(Registros[i].nome, casos[i].registro);
        EXPECT_EQ(Registros[i].comprimento, casos[i].comprimento);
        EXPECT_EQ(Registros[i].maximo, casos[i].maximo);
    }
}

// Positions that the readers use to tell records apart, the same in every record that has them.
TEST(LayoutSMH, PosicoesQueDistinguemOsRegistros) {
    struct Caso {
        const char* nome;
        Campo campo;
        int inicio, largura;
    };
    const Caso casos[] = {
        {"zeros .025", Designativo025::Zeros, 1, 2},
        {"TR .025", Designativo025::TR, 3, 2},
        {"zeros .035", Designativo035::Zeros, 1, 2},
        {"TR .035", Designativo035::TR, 3, 2},
        {"zeros .055", Designativo055::Zeros, 1, 2},
        {"TR .055", Designativo055::TR, 3, 2},
        {"Ref conta", DesignativoConta::Ref, 14, 2},
        {"Ref folha", DesignativoFolha::Ref, 14, 2},
        {"Ref linha", LancamentoConta::Ref, 14, 2},
        {"TR conta", DesignativoConta::TR, 16, 2},
        {"TR folha", DesignativoFolha::TR, 16, 2},
        {"TR linha", LancamentoConta::TR, 16, 2},
        {"Folha conta", DesignativoConta::Folha, 18, 2},
        {"Folha folha", DesignativoFolha::Folha, 18, 2},
        {"Folha linha", LancamentoConta::Folha, 18, 2},
        // A bill's sheets follow it while their number is the bill's.
        {"NroNota conta", DesignativoConta::NroNota, 68, 5},
        {"NroNota folha", DesignativoFolha::NroNota, 68, 5},
        {"DataInicio conta", DesignativoConta::DataInicio, 50, 6},
        {"DataInicio folha", DesignativoFolha::DataInicio, 50, 6},
        // Every note line begins with its sequence and the beneficiary number.
        {"Sequencia .025", Lancamento025::Sequencia, 1, 2},
        {"Matricula .025", Lancamento025::Matricula, 3, 13},
        {"Sequencia .035", Lancamento035::Sequencia, 1, 2},
        {"Matricula .035", Lancamento035::Matricula, 3, 13},
        {"Sequencia .055", Lancamento055::Sequencia, 1, 2},
        {"Matricula .055", Lancamento055::Matricula, 3, 13},
    };
    // Each named constant is compared with literal numbers, so a shift in any one record shows
    // even where the records would still agree with each other.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.campo.inicio, c.inicio);
        EXPECT_EQ(c.campo.largura, c.largura);
    }
}

TEST(LayoutSMH, PartesDosCampos) {
    struct Caso {
        const char* nome;
        Campo parte;
        int inicio, largura;
    };
    // The bill record's six-character start date at 50, split below into day, month and year of
    // two characters each at 50, 52 and 54.
    constexpr Campo Inicio = DesignativoConta::DataInicio;
    // Ate joins two fields into one running from the first's start to the second's end: in .035,
    // Mes and Ano make a four-wide Periodo at 45.
    const Caso casos[] = {
        {"dia", DiaDe(Inicio), 50, 2},
        {"mês", MesDe(Inicio), 52, 2},
        {"ano", AnoDe(Inicio), 54, 2},
        {"mês da linha", LancamentoConta::MesInicio, 20, 2},
        {"dia da linha", LancamentoConta::DiaInicio, 22, 2},
        {"laboratório", LancamentoConta::BrasindiceLabo, 70, 4},
        {"medicamento", LancamentoConta::BrasindiceMedi, 74, 5},
        {"apresentação", LancamentoConta::BrasindiceApre, 79, 4},
        {"laboratório antigo", LancamentoContaAntigo::BrasindiceLabo, 70, 3},
        {"medicamento antigo", LancamentoContaAntigo::BrasindiceMedi, 73, 5},
        {"apresentação antiga", LancamentoContaAntigo::BrasindiceApre, 78, 4},
        {"laboratório de 10", LancamentoContaAntigo::Brasindice10Labo, 70, 3},
        {"medicamento de 10", LancamentoContaAntigo::Brasindice10Medi, 73, 4},
        {"apresentação de 10", LancamentoContaAntigo::Brasindice10Apre, 77, 3},
        {"período .035", Ate(Designativo035::Mes, Designativo035::Ano, "Periodo"), 45, 4},
        {"período .055", Ate(Designativo055::Mes, Designativo055::Ano, "Periodo"), 43, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.parte.inicio, c.inicio);
        EXPECT_EQ(c.parte.largura, c.largura);
    }
    // The three parts of each code fill it exactly.
    EXPECT_EQ(LancamentoConta::BrasindiceApre.fim(), LancamentoConta::Brasindice.fim());
    EXPECT_EQ(LancamentoContaAntigo::BrasindiceApre.fim(), LancamentoContaAntigo::Brasindice.fim());
}

TEST(LayoutSMH, ParteForaDoCampoERecusada) {
    // Parte takes an offset inside the field and a width: DataInicio is six wide, so offset 5 with
    // width 2 passes its end by one, while offset 4 with width 2 ends on its last character, as
    // the last check shows.
    EXPECT_ANY_THROW(Parte(DesignativoConta::DataInicio, 5, 2));
    // A negative offset and a zero width are refused as well.
    EXPECT_ANY_THROW(Parte(DesignativoConta::DataInicio, -1, 2));
    EXPECT_ANY_THROW(Parte(DesignativoConta::DataInicio, 0, 0));
    // Ate refuses a pair whose second field, Zeros at 1, lies before the first.
    EXPECT_ANY_THROW(Ate(Designativo035::Ano, Designativo035::Zeros, "x"));
    EXPECT_NO_THROW(Parte(DesignativoConta::DataInicio, 4, 2));
}

} // namespace
