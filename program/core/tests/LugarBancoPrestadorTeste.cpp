// Where the program reads a provider's database, as the opening, the backup and the restore ask.
#include "program/core/LugarBancoPrestador.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zub;

namespace {

TEST(LugarBancoPrestador, SoOLugarQueUmaLinhaDoCadastroDaEOBancoLido) {
    // Provider 123 registered twice, as a registration writes it and as an older row wrote it;
    // 77 only as an older row wrote it.
    const NumerosCadastrados cadastro = {{"123", {QStringLiteral("000123"), QStringLiteral("123")}},
                                         {"77", {QStringLiteral("77")}}};
    struct Caso {
        const char* nome;
        bool forma;                    // shaped as a provider's database
        std::optional<QString> codigo; // its code
        bool lido;                     // where the program reads it
    };
    const Caso casos[] = {
        {"Cod000123/ZubWin.Mdb", true, "123", true},
        {"Cod000123/zubwin.mdb", true, "123", true}, // the opening finds the file in any case
        {"Cod123/ZubWin.Mdb", true, "123", true},    // the older row's folder is read too
        {"Cod0000123/ZubWin.Mdb", true, "123", false},
        {"COD000123/ZubWin.Mdb", true, "123", false},
        {"cod000123/ZUBWIN.MDB", true, "123", false},
        {"Cod77/ZubWin.Mdb", true, "77", true},
        {"Cod000077/ZubWin.Mdb", true, "77", false},
        // Codes no row holds: never read, however they are written.
        {"Cod12345/ZubWin.Mdb", true, "12345", false},
        {"Cod012345/ZubWin.Mdb", true, "12345", false},
        {"Cod999999/ZubWin.Mdb", true, "999999", false},
        {"Cod0000123455/ZubWin.Mdb", true, "123455", false},
        {"Cod1234567890/ZubWin.Mdb", true, "1234567890", false},
        {"Cod000000000000000000000123/ZubWin.Mdb", true, "123", false},
        // Codes of any length are compared as digits: no row holds this one, never read.
        {"Cod99999999999999999999/ZubWin.Mdb", true, "99999999999999999999", false},
        {"Cod00099999999999999999999/ZubWin.Mdb", true, "99999999999999999999", false},
        {"Cod/ZubWin.Mdb", false, std::nullopt, false},
        {"Cod00012a/ZubWin.Mdb", false, std::nullopt, false},
        {"Cod+123/ZubWin.Mdb", false, std::nullopt, false},
        {"Cod000123/anexos/ZubWin.Mdb", false, std::nullopt, false},
        {"Cod000123/ZubWin-copia.Mdb", false, std::nullopt, false},
        {"Pasta/ZubWin.Mdb", false, std::nullopt, false},
        {"ZubWin.Mdb", false, std::nullopt, false},
    };
    for (const Caso& c : casos) {
        const QString nome = QString::fromUtf8(c.nome);
        EXPECT_EQ(FormaDeBancoDePrestador(nome), c.forma) << c.nome;
        EXPECT_EQ(CodigoDoBancoDePrestador(nome), c.codigo) << c.nome;
        EXPECT_EQ(BancoNoLugarLido(nome, cadastro), c.lido) << c.nome;
    }
    EXPECT_EQ(PastasLidasDoCodigo("123", cadastro), (QStringList{"Cod000123", "Cod123"}));
    EXPECT_EQ(PastasLidasDoCodigo("77", cadastro), QStringList{"Cod77"});
    EXPECT_TRUE(PastasLidasDoCodigo("12345", cadastro).isEmpty());
    EXPECT_EQ(PastaDoNumero(QStringLiteral(" 000123 ")), QStringLiteral("Cod000123"));
    EXPECT_TRUE(EhModeloPrestador(QStringLiteral("ZUBWIN.MDB")));
    EXPECT_FALSE(EhModeloPrestador(QStringLiteral("Cod000123/ZubWin.Mdb")));
}

TEST(LugarBancoPrestador, CodigoDoNumeroSoDeDigitos) {
    const struct {
        const char* numero;
        std::optional<QString> codigo;
    } casos[] = {
        {"000123", "123"},
        {" 123 ", "123"},
        {"0", "0"},
        {"000", "0"},
        {"9223372036854775807", "9223372036854775807"},
        // Past what a 64-bit number holds: digits all the same.
        {"9223372036854775808", "9223372036854775808"},
        {"123456789012345678901", "123456789012345678901"},
        {"000123456789012345678901", "123456789012345678901"},
        {"", std::nullopt},
        {"+123", std::nullopt},
        {"-123", std::nullopt},
        {"12a", std::nullopt},
        {"1 23", std::nullopt},
        {"١٢٣", std::nullopt}, // Arabic-Indic digits
    };
    for (const auto& c : casos)
        EXPECT_EQ(CodigoDoNumero(QString::fromUtf8(c.numero)), c.codigo) << c.numero;
}

// Whatever the number of digits a row writes its code with, the place of its database is the
// one the opening reads for it ("Cod" and the row's text), and no other spelling of that code:
// one digit, 18, 19 (past the largest 32-bit and up to the largest 64-bit number), 20 and 21
// (past any 64-bit number), each bare and with leading zeros.
TEST(LugarBancoPrestador, OLugarValeParaCodigosDeQualquerTamanho) {
    const char* numeros[] = {"7",
                             "000007",
                             "123456789012345678",
                             "000123456789012345678",
                             "9223372036854775807",
                             "09223372036854775807",
                             "18446744073709551616",
                             "0018446744073709551616",
                             "123456789012345678901",
                             "000123456789012345678901"};
    for (const char* n : numeros) {
        SCOPED_TRACE(n);
        const QString numero = QString::fromLatin1(n);
        QString semZeros = numero;
        while (semZeros.size() > 1 && semZeros.startsWith(QLatin1Char('0')))
            semZeros.remove(0, 1);
        const std::optional<QString> codigo = CodigoDoNumero(numero);
        ASSERT_EQ(codigo, semZeros);
        const NumerosCadastrados cadastro = {{*codigo, {numero}}};
        const QString lido = PastaDoNumero(numero) + QLatin1Char('/') + ArquivoBancoPrestador;
        EXPECT_EQ(CodigoDoBancoDePrestador(lido), codigo);
        EXPECT_TRUE(BancoNoLugarLido(lido, cadastro));
        EXPECT_TRUE(BancoNoLugarLido(PastaDoNumero(numero) + QStringLiteral("/zubwin.mdb"), cadastro));
        EXPECT_EQ(PastasLidasDoCodigo(*codigo, cadastro), QStringList{PastaDoNumero(numero)});
        // Another spelling of the same code, or a code one digit longer, is never read.
        for (const QString& outro : {QStringLiteral("0") + numero, semZeros + QStringLiteral("0")}) {
            if (outro == numero)
                continue;
            const QString fora = PastaDoNumero(outro) + QLatin1Char('/') + ArquivoBancoPrestador;
            EXPECT_TRUE(FormaDeBancoDePrestador(fora)) << outro.toStdString();
            EXPECT_FALSE(BancoNoLugarLido(fora, cadastro)) << outro.toStdString();
        }
    }
}

// Of the spellings in case a folder holds, the opening reads "ZubWin.Mdb" itself, else the first
// by name; the names and the file system give the same answer.
TEST(LugarBancoPrestador, AGrafiaQueAAberturaLe) {
    const struct {
        QStringList nomes;
        const char* lido;
    } casos[] = {
        {{"ZUBWIN.MDB", "ZubWin.Mdb", "zubwin.mdb"}, "ZubWin.Mdb"},
        {{"zubwin.mdb", "ZUBWIN.MDB", "laudo.pdf"}, "ZUBWIN.MDB"},
        {{"zubwin.mdb", "zubWin.mdb"}, "zubWin.mdb"},
        {{"laudo.pdf", "ZubWin.Mdb-journal", "ZubWin.Mdb.lck"}, ""},
        {{}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nomes.join(' ').toStdString());
        EXPECT_EQ(NomeLidoNaPasta(c.nomes), QString::fromUtf8(c.lido));
        QTemporaryDir d;
        ASSERT_TRUE(d.isValid());
        for (const QString& n : c.nomes) {
            QFile f(d.filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const QString pasta = d.path() + QLatin1Char('/');
        EXPECT_EQ(ArquivoLidoNaPasta(pasta),
                  pasta + (*c.lido ? QString::fromUtf8(c.lido) : ArquivoBancoPrestador));
    }
}

} // namespace
