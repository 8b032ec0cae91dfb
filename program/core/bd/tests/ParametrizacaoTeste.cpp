/*
 * Tests the configuration lookups: ValidaTipo checks a provider type against a document's length
 * and a record type, fValidade reads a whole-number setting, ListaDado joins configured values
 * into one text split by Chr128, and CodigoNaLista searches such a text. Each fixture test creates
 * a provider, seeds rows by SQL, opens the databases with AbreBD and compares results. Where a
 * stored value is bad, the test scripts the answers of the error window through dialogos() and
 * counts what it showed. Inputs that carry quotes must match nothing, so quoted text cannot widen
 * a query.
 */
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Parametrizacao.h"
#include "testsupport/programa/AmbientePrograma.h"

using namespace zub;
using namespace zub::teste;

namespace {

class Parametrizacao : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaPrestador();
        // Type 01: CPF only, consultations; type 02: CNPJ, ambulatory bills only.
        sql(arquivoConfiguracao(),
            "INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, TR75, TR85) VALUES "
            "('01', 'Médico', 0, 1, 1, 0, 0, 0, 0), ('02', 'Clínica', 1, 0, 0, 0, 0, 0, 1)");
        ASSERT_TRUE(AbreBD());
    }
};

TEST_F(Parametrizacao, ValidaTipoPorDocumentoETipoDeRegistro) {
    struct Caso {
        int tr;
        QString documento;
        QString codigo;
        bool esperado;
    };
    // An 11-digit document is checked against the CPF column and a 14-digit one against CGC, after
    // the blanks around it are trimmed; with TR 0, each record-type column is tried until one
    // allows the type.
    const Caso casos[] = {
        {25, "12345678909", "01", true},
        {25, " 12345678909 ", "01", true},   // blanks around do not count
        {25, "11222333000181", "01", false}, // 14 digits: CNPJ column
        {85, "11222333000181", "02", true},
        {85, "00000000000191", "02", true}, // leading zeros count in the length
        {75, "11222333000181", "02", false},
        {0, "11222333000181", "02", true}, // 85 is the last one tried
        {0, "12345678909", "02", false},
        {25, "12345678909", "99", false}, // unknown type: false, not an error
        {25, "12345678909", "01' OR '1'='1", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((QString::number(c.tr) + " " + c.documento + " " + c.codigo).toStdString());
        EXPECT_EQ(ValidaTipo(c.tr, c.documento, c.codigo), c.esperado);
    }
    // Run once more on its own so that ultimoSQL holds the last statement of the TR 0 search,
    // which is the TR85 test combined with CGC.
    ValidaTipo(0, "11222333000181", "02");
    EXPECT_TRUE(ultimoSQL.contains("TR85 <> 0 and CGC <> 0")) << ultimoSQL.toStdString();
    // A record type with no column in TipoPrestador is an Erro with number 3078, not a false
    // result like an unknown type code.
    try {
        ValidaTipo(45, "1", "01");
        ADD_FAILURE() << "tipo de registro sem coluna";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 3078);
    }
}

// fValidade reads Geral.Valor for one TR and field name; a row that is not there gives 0 without a
// dialog, and the field name reaches the SQL as quoted text.
TEST_F(Parametrizacao, FValidadeLeOValorOuZero) {
    EXPECT_EQ(fValidade(25, "Validade"), 1);
    EXPECT_EQ(fValidade(75, "Sequencia"), 99);
    EXPECT_EQ(fValidade(25, "Sequencia"), 0);
    EXPECT_EQ(fValidade(25, "Validade' OR 'x'='x"), 0);
    bdCustomiza.executa("UPDATE Geral SET Valor = 3 WHERE TR = 35");
    EXPECT_EQ(fValidade(35, "Validade"), 3);
    EXPECT_EQ(ultimoSQL, "SELECT Valor FROM Geral WHERE TR = 35 and Campo = 'Validade'");

    // A value that is not a whole number in range goes to the error window; then 0.
    struct Caso {
        const char* valor;
        const char* codigo;
    };
    // NULL, text and 40000 are each rejected with their own code (94, 13, 6), and the first dialog
    // is always the one from fValidade.
    for (const Caso& c : {Caso{"NULL", "94"}, Caso{"'abc'", "13"}, Caso{"40000", "6"}}) {
        dialogos().limpa();
        bdCustomiza.executa(QString("UPDATE Geral SET Valor = %1 WHERE TR = 55").arg(c.valor));
        // The first answer asks to try again and the second does not, so each bad value reads
        // twice, shows two dialogs and then yields 0.
        dialogos().respondeErro(true).respondeErro(false);
        EXPECT_EQ(fValidade(55, "Validade"), 0) << c.valor;
        ASSERT_EQ(dialogos().exibidas().size(), 2) << "Repetir tenta de novo";
        EXPECT_EQ(dialogos().exibidas()[0].erro.rotina, "fValidade");
        EXPECT_EQ(dialogos().exibidas()[0].erro.codigo, c.codigo);
    }
}

// Each row becomes Valor, trimmed, then " - " and Descricao as stored; an empty or null
// description drops the " - ", and a null value leaves only " - D". With soAtivos 1, only rows
// whose Flag is 1 remain, so 0 and NULL are left out.
TEST_F(Parametrizacao, ListaDadoMontaALista) {
    const QString sep = QString(Chr128());
    struct Caso {
        const char* nome;
        const char* linhas; // VALUES of (Valor, Descricao, Flag) for TR 75 "Auxiliar"
        int soAtivos;
        QString esperado;
    };
    const Caso casos[] = {
        {"sem linhas", "", 0, ""},
        {"uma sem descrição", "(' 01 ', '', 1)", 0, "01"},
        {"primeira com descrição", "('01', 'Cirurgião', 1), ('02', NULL, 1)", 0,
         "01 - Cirurgião" + sep + "02"},
        {"descrição não é aparada", "('01', ' Aux ', 1)", 0, "01 -  Aux "},
        {"valor nulo", "(NULL, 'D', 1), ('03', '', 1)", 0, " - D" + sep + "03"},
        {"só ativos", "('01', 'a', 1), ('02', 'b', 0), ('03', 'c', NULL), ('04', 'd', 1)", 1,
         "01 - a" + sep + "04 - d"},
        {"todos", "('01', 'a', 1), ('02', 'b', 0)", 0, "01 - a" + sep + "02 - b"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The table is emptied for each case, and TR and DescrDado are set afterwards on every
        // row, so the inserts name only three columns.
        bdCustomiza.executa("DELETE FROM ConfigDados");
        if (*c.linhas)
            bdCustomiza.executa(
                QString("INSERT INTO ConfigDados (Valor, Descricao, Flag) VALUES %1").arg(c.linhas));
        bdCustomiza.executa("UPDATE ConfigDados SET TR = 75, DescrDado = 'Auxiliar'");
        EXPECT_EQ(ListaDado(75, "Auxiliar", c.soAtivos), c.esperado);
    }
    EXPECT_EQ(ListaDado(85, "Auxiliar", 0), "");
    EXPECT_EQ(ListaDado(75, "Auxiliar' OR ''='", 0), "");

    // With the table dropped, the query fails: one dialog, answered without retry, and the list
    // comes back empty.
    bdCustomiza.executa("DROP TABLE ConfigDados");
    dialogos().respondeErro(false);
    EXPECT_EQ(ListaDado(75, "Auxiliar", 0), "");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].erro.rotina, "ListaDado");
}

// The list test of the checks: a substring search in the list's text, exact case; an empty
// or blank code is never found (a blank field would otherwise match any list with a blank).
TEST(CodigoNaListaTeste, BuscaNoTextoDaListaSemCodigoVazio) {
    // A code is found as a substring of the whole list text, so it may match inside another code
    // or a description; an empty or blank code, and a null list, are never found.
    const QString sep = Chr128();
    const QString lista = "10101012 - Consulta" + sep + "30 - Cirurgião auxiliar" + sep + "4";
    struct Caso {
        const char* nome;
        QString codigo;
        bool achado;
    };
    const Caso casos[] = {
        {"código inteiro", "10101012", true},
        {"código dentro de outro código", "010101", true},
        {"código dentro de uma descrição", "Cirurgião", true},
        {"o último, sem separador depois", "4", true},
        {"maiúsculas contam", "consulta", false},
        {"ausente", "99", false},
        {"vazio", "", false},
        {"só brancos", "  ", false},
        {"branco que ocorre na lista", " ", false},
        {"com brancos ao redor não é aparado", " 30 ", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CodigoNaLista(lista, c.codigo), c.achado);
    }
    EXPECT_FALSE(CodigoNaLista(QString(), "1"));
}

} // namespace
