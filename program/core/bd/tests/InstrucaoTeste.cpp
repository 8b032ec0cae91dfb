#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "testsupport/programa/AmbientePrograma.h"

using namespace zub;
using namespace zub::teste;

namespace {

class Instrucoes : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        abrePrograma();
    }
};

// One preparation, many runs with their own values; a run that fails (a duplicate key) leaves
// the statement usable, and the text is recorded once, without values.
TEST_F(Instrucoes, PreparaUmaVezERodaComValoresNovos) {
    Instrucao ins(bdPrestador, "INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome) VALUES (1, ?, ?, ?)");
    EXPECT_EQ(ultimoSQL, "INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome) VALUES (1, ?, ?, ?)");
    EXPECT_EQ(ins.executa({7, 1, "ANA D'ÁVILA"}), 1);
    EXPECT_EQ(ins.executa({7, 2, QString()}), 1);
    EXPECT_EQ(erroDe([&] { ins.executa({7, 2, "DE NOVO"}); }), erros::ChaveDuplicada);
    EXPECT_EQ(ins.executa({7, 3, "DEPOIS"}), 1);
    EXPECT_EQ(erroDe([&] { ins.executa({7}); }), erros::ErroBanco);
    EXPECT_EQ(ultimoSQL, "INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome) VALUES (1, ?, ?, ?)");
    EXPECT_EQ(
        linhas(arquivoPrestador(), "SELECT Sequencia, Nome FROM NotaLan25 WHERE Tmp = 1 ORDER BY Sequencia"),
        (QList<QStringList>{{"1", "ANA D'ÁVILA"}, {"2", ""}, {"3", "DEPOIS"}}));
}

} // namespace
