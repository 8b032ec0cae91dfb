/*
 * Checks the Brasindice lookup and manual entry against a seeded provider database. The fixture
 * loads three medicines, two presentations and five code triples. Each lookup test opens a
 * ConsultaBrasindice, changes its ordering, filter, search or chosen row, then compares list
 * columns and the messages dialogos() recorded. The entry tests ask InclusaoBrasindice for the
 * state of a code (Novo, Manual or Existente), call inclui, and read the stored rows back with
 * texto and conta.
 */
#include "program/tables/ConsultaBrasindice.h"
#include "program/tables/InclusaoBrasindice.h"

#include "program/tables/tests/ApoioTabelas.h"

using namespace zub;
using namespace zub::teste;

namespace {

class Brasindice : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        // Codes are inserted out of order so that the sorted lists prove the ordering. "CEFALEXINA
        // 200" and A001's "CX 20 COMP 00200" let the search tests find "200" and "00200" inside
        // descriptions as well as in codes.
        bdPrestador.executa("INSERT INTO AbaMedi VALUES ('00200', 'AMOXICILINA'), ('00100', 'DIPIRONA'), "
                            "('00300', 'CEFALEXINA 200')");
        bdPrestador.executa("INSERT INTO AbaApre VALUES ('B002', 'AMP 2ML'), ('A001', 'CX 20 COMP 00200')");
        // Laboratories '200' and '1000' on the same pair show text ordering, where "1000" sorts
        // first. The triple for medicine 00999 has no AbaMedi row, so none of the filters below
        // lists it.
        bdPrestador.executa(
            "INSERT INTO AbaPrecSol VALUES ('200', '00100', 'A001'), ('1000', '00100', 'A001'), "
            "('123', '00200', 'B002'), ('123', '00300', 'A001'), ('555', '00999', 'A001')");
    }
    // Gathers column c of each row. QStringList::value returns an empty string for a short row, so
    // a missing column compares as "" instead of failing.
    static QStringList Coluna(const ListaBrasindice& l, int c) {
        QStringList r;
        for (const QStringList& linha : l.linhas)
            r << linha.value(c);
        return r;
    }
};

TEST_F(Brasindice, OrdemEFiltros) {
    ConsultaBrasindice c;
    c.abre({});
    EXPECT_EQ(Coluna(c.medicamentos, 0), QStringList({"00100", "00200", "00300"}));
    EXPECT_EQ(Coluna(c.apresentacoes, 0), QStringList({"A001", "B002"}));
    // First medicine and first presentation: 00100 / A001, ordered by laboratory as text.
    EXPECT_EQ(Coluna(c.codigos, 0), QStringList({"1000", "200"}));
    // Reordering by description reloads only the medicines, so the first row, and with it the
    // selected medicine, becomes AMOXICILINA.
    c.medicamentosPorDescricao = true;
    c.carregaMedicamentos();
    EXPECT_EQ(Coluna(c.medicamentos, 1), QStringList({"AMOXICILINA", "CEFALEXINA 200", "DIPIRONA"}));
    EXPECT_EQ(Coluna(c.codigos, 0), QStringList({"1000", "200"})); // the code list keeps its rows
    const struct {
        ConsultaBrasindice::Filtro f;
        QStringList labs;
    } casos[] = {
        {ConsultaBrasindice::DoMedicamento, {"123"}}, // selected medicine is now AMOXICILINA (00200)
        {ConsultaBrasindice::DaApresentacao, {"1000", "123", "200"}},
        {ConsultaBrasindice::Todos, {"1000", "123", "123", "200"}}, // 00999 has no medicine row
        {ConsultaBrasindice::MedicamentoEApresentacao, {}},
    };
    // Each filter reloads the codes for the current selection, medicine 00200 and presentation
    // A001. Trace for DaApresentacao: the A001 triples are 200, 1000, 123 (with 00300) and 555
    // (with 00999, which has no medicine row), leaving "1000", "123", "200" in text order.
    // Streaming caso.f names the failing filter.
    for (const auto& caso : casos) {
        c.filtro = caso.f;
        c.carregaCodigos();
        EXPECT_EQ(Coluna(c.codigos, 0), caso.labs) << caso.f;
    }
    EXPECT_TRUE(dialogos().mensagens().isEmpty());
}

TEST_F(Brasindice, PesquisaCodigoAntesDaDescricaoEPrimeiraLinhaVence) {
    ConsultaBrasindice c;
    c.abre({});
    // Presentations A001, B002: A001's description holds "00200" and wins over any later row.
    ASSERT_TRUE(c.pesquisar("00200", ConsultaBrasindice::Apresentacoes));
    EXPECT_EQ(c.apresentacoes.celula(0), "A001");
    // Medicines: 00100 DIPIRONA, 00200 AMOXICILINA, 00300 CEFALEXINA 200: "200" first in row 1's code.
    ASSERT_TRUE(c.pesquisar("200", ConsultaBrasindice::Medicamentos));
    EXPECT_EQ(c.medicamentos.celula(0), "00200");
    // Lower case finds upper case.
    ASSERT_TRUE(c.pesquisar("cefa", ConsultaBrasindice::TodasListas));
    EXPECT_EQ(c.medicamentos.celula(0), "00300");
    EXPECT_EQ(c.apresentacoes.celula(0), "A001"); // no match there: unchanged
    EXPECT_TRUE(dialogos().mensagens().isEmpty());
    // A search that matches nothing returns false, records the fixed not-found message once, and
    // leaves the previous selection in place.
    EXPECT_FALSE(c.pesquisar("XYZ", ConsultaBrasindice::TodasListas));
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{QStringLiteral("O argumento de pesquisa não foi localizado.")});
    EXPECT_EQ(c.medicamentos.celula(0), "00300");
}

TEST_F(Brasindice, AbreNoCodigoDaLinhaEPegaCodigo12E13) {
    const struct {
        const char* codigo;
        const char *medi, *apre, *esperado;
    } casos[] = {
        {"12300200B002", "00200", "B002", "12300200B002"},
        {"100000100A001", "00100", "A001", "100000100A001"},
        {"20000100a001", "00100", "A001", "20000100A001"},
    };
    // With laboratories of three and four digits, the last nine characters split into five
    // medicine digits and four presentation characters: "12300200B002" gives 123, 00200 and B002.
    // A lower-case presentation still selects A001, and pegaCodigo hands the code back in upper
    // case.
    for (const auto& caso : casos) {
        ConsultaBrasindice c;
        c.abre(caso.codigo);
        EXPECT_EQ(c.medicamentos.celula(0), caso.medi) << caso.codigo;
        EXPECT_EQ(c.apresentacoes.celula(0), caso.apre) << caso.codigo;
        EXPECT_EQ(c.pegaCodigo(), caso.esperado) << caso.codigo;
    }
    EXPECT_TRUE(dialogos().mensagens().isEmpty());
}

// A row whose parts the expense line cannot take (a 5-digit laboratory; parts that would be cut
// into another row) is not handed out: the message says why.
TEST_F(Brasindice, PegaCodigoQueAContaNaoAceitaDizPorque) {
    bdPrestador.executa("DELETE FROM AbaPrecSol");
    const struct {
        const char *lab, *medi, *apre, *esperado, *mensagem;
    } casos[] = {
        {"12345", "00100", "A001", "", "O código 1234500100A001 não pode ser usado numa conta"},
        {"12", "00100", "A001", "", "O código 1200100A001 não pode ser usado numa conta"},
        {"123", "00100", "A001", "12300100A001", ""},
        // 1+5+4 joined is 10 characters, which the line cuts 3+4+3: another row.
        {"1", "00100", "A001", "", "O código 100100A001 não pode ser usado numa conta"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.lab);
        // Clears the previous case's messages so the size check counts only this case. The triple
        // table is emptied so the single row inserted is the one the lookup opens on.
        dialogos().limpa();
        bdPrestador.executa("DELETE FROM AbaPrecSol");
        bdPrestador.executa("INSERT INTO AbaPrecSol (CodLabo, CodMedi, CodApre) VALUES (?, ?, ?)",
                            {caso.lab, caso.medi, caso.apre});
        ConsultaBrasindice c;
        c.abre({});
        EXPECT_EQ(c.pegaCodigo(), QString::fromUtf8(caso.esperado));
        // An empty expected message means the code is handed out with no message at all.
        if (*caso.mensagem) {
            ASSERT_EQ(dialogos().mensagens().size(), 1);
            EXPECT_TRUE(dialogos().mensagens()[0].startsWith(QString::fromUtf8(caso.mensagem)))
                << dialogos().mensagens()[0].toStdString();
        } else {
            EXPECT_TRUE(dialogos().mensagens().isEmpty());
        }
    }
}

// With no triples the pick returns a null string and shows the empty-list message once.
TEST_F(Brasindice, PegaCodigoComListaVazia) {
    bdPrestador.executa("DELETE FROM AbaPrecSol");
    ConsultaBrasindice c;
    c.abre({});
    EXPECT_EQ(c.pegaCodigo(), QString());
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(
        dialogos().mensagens()[0].startsWith(QStringLiteral("Não há nenhum item na lista do Brasindice.")));
}

// Without medicines no triple joins, under the default filter or the presentation filter, and the
// empty list raises no message.
TEST_F(Brasindice, ListaDeMedicamentosVaziaNaoDaErro) {
    bdPrestador.executa("DELETE FROM AbaMedi");
    ConsultaBrasindice c;
    c.abre({});
    EXPECT_TRUE(c.codigos.linhas.isEmpty());
    c.filtro = ConsultaBrasindice::DaApresentacao;
    c.carregaCodigos();
    EXPECT_TRUE(c.codigos.linhas.isEmpty()); // no medicine row joins
    EXPECT_TRUE(dialogos().mensagens().isEmpty());
}

TEST_F(Brasindice, InclusaoNovaComMarcaETamanhos) {
    InclusaoBrasindice inc;
    // Unknown codes are Novo. The presentation lookup takes its argument by reference and writes
    // it back upper-cased.
    EXPECT_EQ(InclusaoBrasindice::ConsultaMedicamento("77777").estado, InclusaoBrasindice::Estado::Novo);
    QString apr = "z9z9";
    EXPECT_EQ(InclusaoBrasindice::ConsultaApresentacao(apr).estado, InclusaoBrasindice::Estado::Novo);
    EXPECT_EQ(apr, "Z9Z9");
    // The laboratory is given with spaces but stored as '321'. The 36-character description is
    // stored with the four-character " (n)" marker, 40 in all; the 56-character presentation
    // description is stored as 60 characters.
    ASSERT_TRUE(inc.inclui(" 321 ", "77777", QString(36, 'M'), apr, QString(56, 'P')));
    EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '77777'"), QString(36, 'M') + " (n)");
    EXPECT_EQ(texto("SELECT length(Med_Desc) FROM AbaMedi WHERE Med_Codi = '77777'"), "40");
    EXPECT_EQ(texto("SELECT length(Apr_Desc) FROM AbaApre WHERE Apr_Codi = 'Z9Z9'"), "60");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM AbaPrecSol WHERE CodLabo = '321'"), "1");

    // Looked up again: manual, shown without its marker.
    const auto m = InclusaoBrasindice::ConsultaMedicamento("77777");
    // A row carrying the marker reads back as Manual, and its description comes back without the
    // marker.
    EXPECT_EQ(m.estado, InclusaoBrasindice::Estado::Manual);
    EXPECT_EQ(m.descricao, QString(36, 'M'));
    // Imported rows are locked and reused.
    EXPECT_EQ(InclusaoBrasindice::ConsultaMedicamento("00100").estado, InclusaoBrasindice::Estado::Existente);
    // A 4-digit medicine code is not looked up.
    EXPECT_EQ(InclusaoBrasindice::ConsultaMedicamento("0010").estado, InclusaoBrasindice::Estado::Novo);
}

TEST_F(Brasindice, TriploExistente) {
    InclusaoBrasindice inc;
    inc.medicamento = inc.apresentacao = InclusaoBrasindice::Estado::Existente;
    // With both parts Existente, a triple already present (200/00100/A001) is refused with its
    // joined code, and the medicine description is left untouched.
    EXPECT_FALSE(inc.inclui("200", "00100", "X", "A001", "Y"));
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{QStringLiteral("O código de Brasíndice 20000100A001 já existe.")});
    EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '00100'"), "DIPIRONA");
    // With a manual description, the description is written back, and no triple added.
    bdPrestador.executa("UPDATE AbaMedi SET Med_Desc = 'VELHA (n)' WHERE Med_Codi = '00100'");
    inc.medicamento = InclusaoBrasindice::Estado::Manual;
    // For a Manual medicine the empty description given is written back with the marker, giving "
    // (n)", and the five seeded triples stay five.
    EXPECT_TRUE(inc.inclui("200", "00100", "", "A001", "Y"));
    EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '00100'"), " (n)");
    EXPECT_EQ(conta("AbaPrecSol"), 5);
    // A 3-character presentation is refused by the code check; nothing written.
    dialogos().limpa();
    // Only the code check's single message is expected.
    EXPECT_FALSE(inc.inclui("200", "00100", "", "A01", "Y"));
    EXPECT_EQ(dialogos().mensagens().size(), 1);
}

} // namespace
