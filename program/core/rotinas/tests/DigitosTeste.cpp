// Check digits and document numbers of Funcoes.
#include "plataforma/Regional.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "testsupport/AmbienteTeste.h"

#include <QRandomGenerator>
#include <QStringList>

using namespace zub;

namespace {
class Digitos : public teste::AmbienteTeste {};

struct CasoBool {
    const char* texto;
    bool esperado;
};
} // namespace

TEST_F(Digitos, ConfereDigitoMod10) {
    const CasoBool casos[] = {
        {"1000000000017", true},
        {"1000000000018", false},
        {"0123456789015", true},
        {"123456789015", true},       // the leading zero adds nothing
        {"00000000000000000", false}, // all zeros before the check digit
        {"00000000000000000000", false},
        {"0000000000000000"
         "0",
         false},
        {"00000000000000005", false}, // nothing to weigh, whatever the check digit
        {"9876543210987", true},
        {"18", true}, // 1 weighs 2 on the digit before the check digit: 2 + 8
        {"17", false},
        {"", false},
        {"abc", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConfereDigitoMod10(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST_F(Digitos, ValidaMatriculaTestaTamanhoENumeroAntesDoDigito) {
    struct Caso {
        const char* entrada;
        bool esperado;
        const char* depois;
    };
    const Caso casos[] = {
        {"1000000000017", true, "1000000000017"},
        {"1000000000018", false, "1000000000018"},
        {"0123456789015", true, "123456789015"},    // loses its leading zero
        {" 1000000000017 ", true, "1000000000017"}, // blanks around pass the length test
        {"100000000017", false, "100000000017"},    // 12 characters: no digit test, unchanged
        {"123456789015", false, "123456789015"},    // 12 characters whose check digit fits
        {"10000000000170", false, "10000000000170"},
        {"10000000000A7", false, "10000000000A7"},
        {"0000000000000", false, "0"},
    };
    for (const auto& c : casos) {
        QString s = QString::fromUtf8(c.entrada);
        EXPECT_EQ(ValidaMatricula(s), c.esperado) << c.entrada;
        EXPECT_EQ(s, QString::fromUtf8(c.depois)) << c.entrada;
    }
}

TEST_F(Digitos, ValidaMatriculaLeOSeparadorDeMilharDosAjustes) {
    QString br = QStringLiteral("1.000.000.016"); // 13 characters, read as 1000000016 with the dots
    EXPECT_TRUE(ValidaMatricula(br));
    EXPECT_EQ(br, "1000000016");

    defineRegional(RegionalPonto());
    QString ponto = QStringLiteral("1.000.000.016"); // two decimal points: not a number
    EXPECT_FALSE(ValidaMatricula(ponto));
    EXPECT_EQ(ponto, "1.000.000.016");
    QString virgulas = QStringLiteral("1,000,000,016");
    EXPECT_TRUE(ValidaMatricula(virgulas));
    EXPECT_EQ(virgulas, "1000000016");
}

TEST_F(Digitos, ConfereDigitoMod11ComOsDoisModos) {
    struct Caso {
        const char* codigo;
        bool aceitaResto1;
        bool esperado;
    };
    const Caso casos[] = {
        {"10000046", true, true}, // remainder 5: digit 6
        {"10000046", false, true},  {"10000047", true, false},
        {"10000020", true, true}, // remainder 1 accepted with 0 when the flag is set
        {"10000020", false, false}, {"10000021", true, false},
        {"00000000", true, false}, // weighted sum 0
        {"0", true, false},         {"", true, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConfereDigitoMod11(QString::fromUtf8(c.codigo), c.aceitaResto1), c.esperado)
            << c.codigo << " " << c.aceitaResto1;
}

TEST_F(Digitos, DigitosSoltosIguaisAoNumeroComBrancos) {
    // Bare digits are checked in place; with a blank in front the same number goes through the
    // general reading. Both must agree, at every length up to and past the widths.
    QRandomGenerator g(40);
    QStringList numeros = {QStringLiteral("0"),
                           QStringLiteral("00000000000000000"),
                           QStringLiteral("99999999999999999"),
                           QStringLiteral("1000000000017"),
                           QStringLiteral("11222333000181"),
                           QStringLiteral("10000020")};
    for (int tamanho = 1; tamanho <= 19; ++tamanho)
        for (int i = 0; i < 200; ++i) {
            QString n;
            for (int k = 0; k < tamanho; ++k)
                n += QChar(u'0' + g.bounded(10));
            numeros << n;
        }
    int validos10 = 0, validos11 = 0;
    for (const QString& n : numeros) {
        const QString geral = QLatin1Char(' ') + n;
        const bool mod10 = ConfereDigitoMod10(n);
        ASSERT_EQ(mod10, ConfereDigitoMod10(geral)) << qPrintable(n);
        validos10 += mod10;
        for (const bool aceita : {true, false}) {
            const bool mod11 = ConfereDigitoMod11(n, aceita);
            ASSERT_EQ(mod11, ConfereDigitoMod11(geral, aceita)) << qPrintable(n) << " " << aceita;
            validos11 += mod11;
        }
    }
    // The table holds numbers that pass as well as numbers that fail.
    EXPECT_GT(validos10, 100);
    EXPECT_GT(validos11, 100);
}

TEST_F(Digitos, ConfereCGC) {
    const CasoBool casos[] = {
        {"11222333000181", true},  {"11222333000182", false}, {"11222333000191", false},
        {"1234567000195", true}, // 13 digits: a zero in front
        {"01234567000195", true},  {"00000000000000", false}, {"", false},
        {"11222333000106", false}, // wrong first check digit, second one fits the first 13
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConfereCGC(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST_F(Digitos, ConfereCPF) {
    const CasoBool casos[] = {
        {"11144477735", true},
        {"11144477736", false},
        {"12345678909", true},
        {"01234567890", true},
        {"1234567890", true},  // zeros in front up to 11
        {"11111111111", true}, // equal digits pass: no exclusion list
        {"22222222222", true},
        {"99999999999", true},
        {"00000000000", false},
        {"0", false},
        {"1", false},
        {"111444777350", false},    // 12 significant digits
        {"0000011144477735", true}, // leading zeros are not significant
        {"111.444.777-35", false},  // the callers pass digits only
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConfereCPF(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST_F(Digitos, ValidaCPFCGCDevolveOsDigitosETentaCNPJAntesDeCPF) {
    struct Caso {
        const char* entrada;
        bool esperado;
        const char* depois;
    };
    const Caso casos[] = {
        {"111.444.777-35", true, "11144477735"},
        {" 11.222.333/0001-81 ", true, "11222333000181"},
        {"000.000.000-00", false, "00000000000"},
        {"123456789012345", false, "123456789012345"}, // 15 digits
        {"", false, ""},
        {"abc", false, ""},
        {"111.444.777-36", false, "11144477736"},
        {"11.222.333/0001-06", false, "11222333000106"}, // first CNPJ digit wrong, second fits
        // 11 digits that fail the CPF rule but pass the CNPJ rule once zero-filled to 14
        {"88910218475", true, "88910218475"},
    };
    for (const auto& c : casos) {
        QString s = QString::fromUtf8(c.entrada);
        EXPECT_EQ(ValidaCPFCGC(s), c.esperado) << c.entrada;
        EXPECT_EQ(s, QString::fromUtf8(c.depois)) << c.entrada;
    }
    EXPECT_FALSE(ConfereCPF("88910218475"));
}

TEST_F(Digitos, FormataCPFCGC) {
    struct Caso {
        const char* entrada;
        const char* esperado;
    };
    const Caso casos[] = {
        {"", ""},
        {"000", ""},
        {"00.000.000/0000-00", ""},
        {"11222333000181", "11.222.333/0001-81"},
        {"11144477735", "111.444.777-35"},
        {"111.444.777-35", "111.444.777-35"},
        {"123", "000.000.001-23"}, // up to 11 digits: the CPF mask, even when not a CPF
        {"11144477736", "111.444.777-36"},
        {"1234567000195", "01.234.567/0001-95"}, // 13 digits, valid once zero-filled: CNPJ mask
        {"88910218475", "00.088.910/2184-75"},   // not a CPF, but a CNPJ once zero-filled
        {"47646284300", "00.047.646/2843-00"},   // both a CPF and a CNPJ: the CNPJ rule is tried first
        {"11222333000182", "112223.330.001-82"}, // fails the CNPJ rule: the extra digits go in front
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataCPFCGC(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

TEST_F(Digitos, SoNumeros) {
    EXPECT_EQ(SoNumeros("111.444.777-35"), "11144477735");
    EXPECT_EQ(SoNumeros("007a"), "007");
    EXPECT_EQ(SoNumeros("abc-./,"), "");
    EXPECT_EQ(SoNumeros(""), "");
    EXPECT_EQ(SoNumeros(QStringLiteral("١٢3")), "3"); // digits of other scripts are not taken
}

TEST_F(Digitos, CompletaZeros) {
    int t = 3;
    EXPECT_EQ(CompletaZeros("7", t), "007");
    EXPECT_EQ(t, 3);
    t = 2;
    EXPECT_EQ(CompletaZeros(" 12", t), "012"); // the blank counts: the length grows to 3
    EXPECT_EQ(t, 3);
    t = 2;
    EXPECT_EQ(CompletaZeros("12345", t), "12345");
    EXPECT_EQ(t, 5);
    t = 3;
    EXPECT_EQ(CompletaZeros(QString(), t), "000");
    EXPECT_EQ(CompletaZeros("5", 4), "0005");
}

TEST_F(Digitos, ContaDigitos) {
    struct Caso {
        const char* entrada;
        short esperado;
        const char* depois;
    };
    const Caso brasil[] = {
        {"", 0, ""},           {"0", 1, "0"},        {"000", 1, "000"},
        {"00123", 3, "00123"}, {"1.234", 4, "1234"}, {"12,7", 2, "12,7"},
        {"999,5", 4, "999,5"}, {"abc", 3, "abc"},    {"12345678901234567890", 20, "12345678901234567890"},
    };
    for (const auto& c : brasil) {
        QString s = QString::fromUtf8(c.entrada);
        EXPECT_EQ(ContaDigitos(s), c.esperado) << c.entrada;
        EXPECT_EQ(s, QString::fromUtf8(c.depois)) << c.entrada;
    }
    defineRegional(RegionalPonto());
    const Caso ponto[] = {
        {"1.234", 4, "1234"}, // the dots go before the number is read
        {"12,7", 3, "12,7"},  // "," is the thousands symbol here: 127
        {"1,234", 4, "1,234"},
    };
    for (const auto& c : ponto) {
        QString s = QString::fromUtf8(c.entrada);
        EXPECT_EQ(ContaDigitos(s), c.esperado) << c.entrada;
        EXPECT_EQ(s, QString::fromUtf8(c.depois)) << c.entrada;
    }
}
