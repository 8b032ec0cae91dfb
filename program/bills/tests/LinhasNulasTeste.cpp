// A stored line that a list cannot show stops the reading of its tab with an error that names
// the list and the line, instead of showing an empty date that the save refuses later.
#include "program/bills/ConsultasConta.h"
#include "program/bills/Conta.h"
#include "program/bills/LinhasConta.h"

#include "plataforma/Erro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ErrosBanco.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <gtest/gtest.h>

using namespace zub;
using namespace zub::teste;

namespace linhasnulasteste {

// Stores bill 2026/10/5 with three lines in each list, sequences 1 to 3, so a case can blank
// sequence 2 in any of the tables.
class LinhasNulas : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaPrestador();
        ASSERT_TRUE(AbreBD());
        dialogos().limpa();
        bdPrestador.executa(
            "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, Quantidade, Matricula, "
            "Nome, GuiaAtendimento, CID, MotivoCobranca, Transmitido, CtrDatAlt) VALUES "
            "(0, 2026, 10, 5, 1, '2026-10-20', 3, 1234567890123, 'Maria', 260101, 'J18', '1', 0, "
            "'2026-11-01T08:00:00.000')");
        for (int i = 1; i <= 3; ++i) {
            bdPrestador.executa(
                "INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, "
                "CodigoHonorario, Dias, OcorrDia, CGCCPF, Auxiliar, ViasAcesso, Urgencia, Valor) "
                "VALUES (0, 2026, 10, 5, ?, ?, '00000701', 1, 1, 11222333000181, 0, 0, 0, 10)",
                {i, QDate(2026, 10, i)});
            bdPrestador.executa(
                "INSERT INTO DespesasHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                "CodigoDespesa, Dias, OcorrDia, Valor, Urgencia, CGCCPF, unidadeMedida) VALUES "
                "(0, 2026, 10, 5, 1, ?, '2026-10-03', '00001015', 1, 1, 5.5, 0, '', '0')",
                {i});
            bdPrestador.executa(
                "INSERT INTO ServicosHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                "CodigoServico, Dias, OcorrDia, Valor, Urgencia, CGCCPF) VALUES "
                "(0, 2026, 10, 5, 1, ?, '2026-10-04', '00000701', 1, 1, 7, 0, 11222333000181)",
                {i});
        }
    }
};

} // namespace linhasnulasteste

using linhasnulasteste::LinhasNulas;

// The message names the column, then the list title and the position as that list shows it: "02"
// for fees and "01 - 02" for the sheet lists.
TEST_F(LinhasNulas, ValorNuloNaLinhaGuardadaNomeiaListaELinha) {
    struct Caso {
        const char* tabela;
        const char* coluna;
        ListaConta lista;
        const char* esperado;
    } casos[] = {
        {"HonorariosHosp", "DataInicio", ListaConta::Honorarios,
         "Uso inválido de Null: DataInicio (Honorários Profissionais, linha 02)"},
        {"HonorariosHosp", "Dias", ListaConta::Honorarios,
         "Uso inválido de Null: Dias (Honorários Profissionais, linha 02)"},
        {"HonorariosHosp", "CodigoHonorario", ListaConta::Honorarios,
         "Uso inválido de Null: CodigoHonorario (Honorários Profissionais, linha 02)"},
        {"DespesasHosp", "DataInicio", ListaConta::Despesas,
         "Uso inválido de Null: DataInicio (Despesas Hospitalares, linha 01 - 02)"},
        {"ServicosHosp", "DataInicio", ListaConta::Servicos,
         "Uso inválido de Null: DataInicio (Serviços Complementares, linha 01 - 02)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.coluna);
        // The savepoint lets each case blank its column and then restore the row before the next
        // case.
        bdPrestador.executa(QStringLiteral("SAVEPOINT caso"));
        bdPrestador.executa(QStringLiteral("UPDATE ") + QLatin1String(c.tabela) + QStringLiteral(" SET ") +
                            QLatin1String(c.coluna) + QStringLiteral(" = NULL WHERE Sequencia = 2"));
        Conta conta(0, false);
        // The header still reads; only reading the line list fails.
        ASSERT_TRUE(LeConta(conta, {2026, 10, 5}));
        ListaLinhasConta& lista = conta.lista(c.lista);
        try {
            LeLinhas(conta.tipo(), *conta.chaveGuardada, lista);
            ADD_FAILURE() << "a null value was read without an error";
        } catch (const Erro& e) {
            // A failed read must throw Erro with number UsoInvalidoNulo; reaching the next line
            // without it counts as a failure.
            EXPECT_EQ(e.numero(), erros::UsoInvalidoNulo);
            EXPECT_EQ(e.descricao(), QString::fromUtf8(c.esperado));
        }
        bdPrestador.executa(QStringLiteral("ROLLBACK TO caso"));
        bdPrestador.executa(QStringLiteral("RELEASE caso"));
        // The same list reads whole once the line is complete again.
        LeLinhas(conta.tipo(), *conta.chaveGuardada, lista);
        EXPECT_EQ(lista.tamanho(), 3);
    }
}

TEST_F(LinhasNulas, NulosQueAListaMostraComoZeroNaoParamALeitura) {
    // Expense and service lines show 0 or empty text for these, as the list always did.
    bdPrestador.executa("UPDATE DespesasHosp SET Dias = NULL, OcorrDia = NULL, CodigoDespesa = NULL, "
                        "CGCCPF = NULL, Valor = NULL WHERE Sequencia = 2");
    Conta conta(0, false);
    ASSERT_TRUE(LeConta(conta, {2026, 10, 5}));
    ListaLinhasConta& lista = conta.lista(ListaConta::Despesas);
    LeLinhas(conta.tipo(), *conta.chaveGuardada, lista);
    ASSERT_EQ(lista.tamanho(), 3);
    // The date is untouched, the NULL code shows as "00000000" and the NULL days as "0".
    EXPECT_EQ(lista.linha(1).celula(1), QStringLiteral("03/10/2026"));
    EXPECT_EQ(lista.linha(1).celula(2), QStringLiteral("00000000"));
    EXPECT_EQ(lista.linha(1).celula(4), QStringLiteral("0"));
}
