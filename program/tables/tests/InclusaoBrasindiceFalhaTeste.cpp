// A manual Brasíndice inclusion is one transaction: when its last insert is refused, the
// medicine and presentation written before it are taken back.
#include "program/tables/InclusaoBrasindice.h"

#include "plataforma/Erro.h"
#include "program/tables/tests/ApoioTabelas.h"

using namespace zub;
using namespace zub::teste;

namespace teste_inclusaobrasindicefalha {

// The fixture adds nothing to the shared tables environment; the test works on its bdPrestador
// database.
class InclusaoBrasindiceFalha : public AmbienteTabelas {};

TEST_F(InclusaoBrasindiceFalha, TriploRecusadoNaoDeixaMedicamentoNemApresentacao) {
    // A medicine already present: the manual case includes with its code 00100, and the refused
    // inclusion must leave this row as it was.
    bdPrestador.executa("INSERT INTO AbaMedi VALUES ('00100', 'DIPIRONA (n)')");
    // The trigger aborts every insert into AbaPrecSol, so each inclusion fails after its medicine
    // and presentation inserts; it is created in bdPrestador's schema and dropped there by the
    // same name.
    bdPrestador.executa("CREATE TRIGGER \"" + bdPrestador.esquema() +
                        "\".falha BEFORE INSERT ON AbaPrecSol "
                        "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END");
    const struct {
        const char* nome;
        InclusaoBrasindice::Estado medicamento;
        const char* codMedicamento;
    } casos[] = {
        {"medicamento novo", InclusaoBrasindice::Estado::Novo, "77777"},
        {"medicamento manual", InclusaoBrasindice::Estado::Manual, "00100"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        InclusaoBrasindice inc;
        inc.medicamento = c.medicamento;
        inc.apresentacao = InclusaoBrasindice::Estado::Novo;
        // After the Erro, no price row or presentation remains, and AbaMedi holds only 00100: in
        // the new case 77777 is gone too.
        EXPECT_THROW(inc.inclui("321", c.codMedicamento, "NOVA", "Z9Z9", "CAIXA"), Erro);
        EXPECT_EQ(conta("AbaPrecSol"), 0);
        EXPECT_EQ(conta("AbaApre"), 0);
        EXPECT_EQ(texto("SELECT group_concat(Med_Codi || '=' || Med_Desc) FROM AbaMedi"),
                  QStringLiteral("00100=DIPIRONA (n)"));
    }
    // Without the refusal the same inclusion is written whole.
    bdPrestador.executa("DROP TRIGGER \"" + bdPrestador.esquema() + "\".falha");
    InclusaoBrasindice inc;
    // Left at its default states, the inclusion writes the descriptions with " (n)" added: NOVA is
    // stored as "NOVA (n)".
    EXPECT_TRUE(inc.inclui("321", "77777", "NOVA", "Z9Z9", "CAIXA"));
    // Laboratory 321, medicine 77777 and presentation Z9Z9, joined, give 32177777Z9Z9.
    EXPECT_EQ(texto("SELECT CodLabo || CodMedi || CodApre FROM AbaPrecSol"), QStringLiteral("32177777Z9Z9"));
    EXPECT_EQ(texto("SELECT Med_Desc FROM AbaMedi WHERE Med_Codi = '77777'"), QStringLiteral("NOVA (n)"));
    EXPECT_EQ(texto("SELECT Apr_Desc FROM AbaApre WHERE Apr_Codi = 'Z9Z9'"), QStringLiteral("CAIXA (n)"));
}

} // namespace teste_inclusaobrasindicefalha
