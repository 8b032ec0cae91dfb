// Where the program reads a provider's database, as the opening, the backup and the restore ask.
#include "program/core/LugarBancoPrestador.h"

#include <gtest/gtest.h>

using namespace zub;

namespace {

TEST(LugarBancoPrestador, SoOLugarQueOCadastroDaEOBancoLido) {
    // Provider 123 registered as a registration writes it, 77 as an older registry wrote it.
    const QMap<qint64, QString> cadastro = {{123, QStringLiteral("000123")}, {77, QStringLiteral("77")}};
    struct Caso {
        const char* nome;
        std::optional<qint64> codigo; // shaped as a provider's database
        bool lido;                    // where the program reads it
    };
    const Caso casos[] = {
        {"Cod000123/ZubWin.Mdb", 123, true},
        {"Cod000123/zubwin.mdb", 123, true}, // the opening finds the file in any case
        {"Cod123/ZubWin.Mdb", 123, false},
        {"Cod0000123/ZubWin.Mdb", 123, false},
        {"COD000123/ZubWin.Mdb", 123, false},
        {"cod000123/ZUBWIN.MDB", 123, false},
        {"Cod12345/ZubWin.Mdb", 12345, false}, // not registered: six digits
        {"Cod012345/ZubWin.Mdb", 12345, true},
        {"Cod1234567/ZubWin.Mdb", 1234567, true},
        {"Cod77/ZubWin.Mdb", 77, true}, // as the registry writes it
        {"Cod000077/ZubWin.Mdb", 77, false},
        {"Cod1234567890/ZubWin.Mdb", std::nullopt, false},
        {"Cod/ZubWin.Mdb", std::nullopt, false},
        {"Cod00012a/ZubWin.Mdb", std::nullopt, false},
        {"Cod000123/anexos/ZubWin.Mdb", std::nullopt, false},
        {"Cod000123/ZubWin-copia.Mdb", std::nullopt, false},
        {"Pasta/ZubWin.Mdb", std::nullopt, false},
        {"ZubWin.Mdb", std::nullopt, false},
    };
    for (const Caso& c : casos) {
        const QString nome = QString::fromUtf8(c.nome);
        EXPECT_EQ(CodigoDoBancoDePrestador(nome), c.codigo) << c.nome;
        EXPECT_EQ(BancoNoLugarLido(nome, cadastro), c.lido) << c.nome;
    }
    EXPECT_EQ(PastaLidaDoCodigo(123, cadastro), QStringLiteral("Cod000123"));
    EXPECT_EQ(PastaLidaDoCodigo(77, cadastro), QStringLiteral("Cod77"));
    EXPECT_EQ(PastaLidaDoCodigo(12345, cadastro), QStringLiteral("Cod012345"));
    EXPECT_EQ(PastaDoNumero(QStringLiteral(" 000123 ")), QStringLiteral("Cod000123"));
    EXPECT_TRUE(EhModeloPrestador(QStringLiteral("ZUBWIN.MDB")));
    EXPECT_FALSE(EhModeloPrestador(QStringLiteral("Cod000123/ZubWin.Mdb")));
}

} // namespace
