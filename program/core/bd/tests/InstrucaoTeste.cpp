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

// The values bound one by one are stored as the list of values stores them: whole numbers
// and reals as numbers, Windows-1252 bytes as the same text (accents, the euro sign and the
// five unassigned bytes included), an invalid date and std::nullopt as Null. A failed run
// and a wrong number of values are the same errors as with the list.
TEST_F(Instrucoes, ValoresLigadosUmAUm) {
    bdPrestador.executa(
        QStringLiteral("CREATE TABLE \"%1\".Ligados (I INTEGER, R REAL, T TEXT, D TEXT, B TEXT, U TEXT "
                       "UNIQUE)")
            .arg(bdPrestador.esquema()));
    Instrucao ins(bdPrestador, "INSERT INTO Ligados VALUES (?, ?, ?, ?, ?, ?)");
    const QString texto = QStringLiteral("JOÃO D'ÁVILA");
    const char bytes[] = "JO\xC3O \x80 \x81\x9D";
    EXPECT_EQ(ins.executaCom(std::tuple{qint64(9007199254740993LL), 12.5, texto, QDate(2026, 2, 28),
                                        TextoCp1252{std::string_view(bytes, sizeof bytes - 1)}, 1}),
              1);
    EXPECT_EQ(ins.executaCom(std::tuple{-1, 0.0, QString(), QDate(), TextoCp1252{"ABC"}, std::nullopt}), 1);
    EXPECT_EQ(erroDe([&] {
                  ins.executaCom(std::tuple{2, 1.0, texto, QDate(), TextoCp1252{""}, 1});
              }),
              erros::ChaveDuplicada);
    EXPECT_EQ(erroDe([&] { ins.executaCom(std::tuple{2, 1.0}); }), erros::ErroBanco);
    EXPECT_EQ(ins.executaCom(std::tuple{3, 1.0, texto, QDate(), TextoCp1252{""}, 2}), 1);
    EXPECT_EQ(
        linhas(arquivoPrestador(),
               "SELECT I, typeof(R), T, quote(D), B, quote(U), hex(B) FROM Ligados ORDER BY rowid"),
        (QList<QStringList>{{"9007199254740993", "real", texto, "'2026-02-28'",
                             QString::fromUtf8("JOÃO € \u0081\u009D"), "'1'", "4A4FC3834F20E282AC20C281C29D"},
                            {"-1", "real", "", "NULL", "ABC", "NULL", "414243"},
                            {"3", "real", texto, "NULL", "", "'2'", ""}}));
}

} // namespace
