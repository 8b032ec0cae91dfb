// The number and text members of clsRotinas, under the Brazilian settings and under
// decimal-point settings.
#include "plataforma/Erro.h"
#include "plataforma/Regional.h"
#include "rotanel/Rotanel.h"
#include "testsupport/AmbienteTeste.h"

using namespace Rotanel;

namespace {
// Each test gets its own clsRotinas, and the base fixture turns on the Brazilian regional
// settings, so every table below is read under decimal-comma rules unless a test switches them.
class Formatacao : public zub::teste::AmbienteTeste {
protected:
    clsRotinas r;
    // Runs FormataValor and returns the zub::Erro number it raises, or 0 when it returns normally;
    // an exception of any other type passes through to the test.
    int erroDe(const QString& valor) {
        try {
            r.FormataValor(valor);
        } catch (const zub::Erro& e) {
            return e.numero();
        }
        return 0;
    }
};
} // namespace

TEST_F(Formatacao, FormataValorParaPonto) {
    struct Caso {
        const char* entrada;
        const char* esperado;
    };
    // Each row pins the exact text FormataValorParaPonto gives. A comma becomes a point, leading
    // zeros and inner or outer blanks are dropped, and a blank entry gives "0". In "1.234,56" the
    // thousands point is kept, so the result is "1.234.56".
    const Caso casos[] = {
        {"  ", "0"},   {"0", "0"},         {"007", "7"},         {"10,50", "10.5"},        {"10,00", "10."},
        {"0,0", "0."}, {",5", "0.5"},      {"-5", "0.5"},        {"1.234,56", "1.234.56"}, {"00", ""},
        {"1 2", "12"}, {" 1440 ", "1440"}, {"1440.5", "1440.5"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(r.FormataValorParaPonto(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado))
            << c.entrada;
}

TEST_F(Formatacao, FormataValorComVirgulaDecimal) {
    struct Caso {
        const char* entrada;
        double esperado;
    };
    // Under Brazilian settings both separator orders are accepted: "1.234,56" and "1,234.56" both
    // give 1234.56. Empty and blank inputs give 0.
    const Caso casos[] = {
        {"1440", 1440},
        {"1440,5", 1440.5},
        {"1440.5", 1440.5},
        {"1.234,56", 1234.56},
        {"1,234.56", 1234.56},
        {"-5", 0.5},
        {"0", 0},
        {"", 0},
        {"  ", 0},
        {"12,05", 12.05},
        {"007", 7},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(r.FormataValor(QString::fromUtf8(c.entrada)), c.esperado) << c.entrada;
    // In this table "00" is the one input that raises an error instead of returning a number.
    EXPECT_EQ(erroDe("00"), 13);
}

TEST_F(Formatacao, FormataValorComPontoDecimal) {
    // The switch lasts only for this test, because the fixture's TearDown puts the Brazilian
    // settings back.
    zub::defineRegional(zub::RegionalPonto());
    struct Caso {
        const char* entrada;
        double esperado;
    };
    // With a decimal point in force, a lone comma is still read as the decimal mark ("12,05" gives
    // 12.05). Inputs that mix both separators fail instead, as the lines below expect.
    const Caso casos[] = {{"1440", 1440}, {"1440,5", 1440.5}, {"1440.5", 1440.5}, {"0", 0}, {"12,05", 12.05}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(r.FormataValor(QString::fromUtf8(c.entrada)), c.esperado) << c.entrada;
    EXPECT_EQ(erroDe("1.234,56"), 13);
    EXPECT_EQ(erroDe("1,234.56"), 13);
    EXPECT_EQ(erroDe("00"), 13);
}

TEST_F(Formatacao, ConvDbl) {
    struct Caso {
        const char* txt;
        const char* simb;
        double esperado;
        const char* txtDepois;
    };
    // ConvDbl takes the text by reference and may rewrite it. Thousands marks for the given symbol
    // are removed ("1.234,5" with "," leaves "1234,5"), while other text is kept as it was. With
    // "," the comma is decimal, so "7,000" gives 7 and is left unchanged.
    const Caso casos[] = {
        {"1.234,5", ",", 1234.5, "1234,5"},
        {"1,234.50", ".", 1234.5, "1234.50"},
        {"1.234", ",", 1234, "1234"},
        {"12,05", ",", 12.05, "12,05"},
        {"7,000", ",", 7, "7,000"},
        {"0,5", ",", 0.5, "0,5"},
        {"1 2,5", ",", 12.5, "1 2,5"},
        {"abc", ",", 0, "abc"},
        {"3,5", ";", 35, "35"}, // any other symbol: "." decimal, "," thousands
    };
    for (const auto& c : casos) {
        // The text is copied into a local variable because ConvDbl changes its argument, and the
        // changed text is checked after the call.
        QString txt = QString::fromUtf8(c.txt);
        EXPECT_DOUBLE_EQ(r.ConvDbl(txt, QString::fromUtf8(c.simb)), c.esperado) << c.txt;
        EXPECT_EQ(txt, QString::fromUtf8(c.txtDepois)) << c.txt;
    }
}

TEST_F(Formatacao, PriMaiuscula) {
    struct Caso {
        const char* entrada;
        const char* esperado;
    };
    // The rows pin which words get an upper-case first letter, accented letters included. The rest
    // of each word is left as it is, so "aLFA" becomes "ALFA".
    const Caso casos[] = {
        {"alfa beta gama", "Alfa beta Gama"},
        {"alfa", "Alfa"},
        {"alfa ", "Alfa "},
        {" alfa", " Alfa"},
        {"", ""},
        {"água viva", "Água Viva"},
        {"éclair à ção", "Éclair à Ção"},
        {"aLFA bETA", "ALFA BETA"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(r.PriMaiuscula(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
    // Non-text variants are accepted: an integer becomes its digits. An empty QVariant raises
    // error 94.
    EXPECT_EQ(r.PriMaiuscula(42), "42");
    try {
        r.PriMaiuscula(QVariant());
        ADD_FAILURE() << "sem erro";
    } catch (const zub::Erro& e) {
        EXPECT_EQ(e.numero(), 94);
    }
}

TEST_F(Formatacao, TextoDoValorSegueOsAjustes) {
    // TextoDoValor follows the current regional settings. A whole double is shown without
    // decimals, and the order of day and month in a date changes with the settings.
    EXPECT_EQ(TextoDoValor(2.5), "2,5");
    EXPECT_EQ(TextoDoValor(1440.0), "1440");
    EXPECT_EQ(TextoDoValor(7), "7");
    EXPECT_EQ(TextoDoValor(QDate(2026, 3, 5)), "05/03/2026");
    zub::defineRegional(zub::RegionalPonto());
    EXPECT_EQ(TextoDoValor(2.5), "2.5");
    EXPECT_EQ(TextoDoValor(QDate(2026, 3, 5)), "03/05/2026");
    // What one user wrote, another reads back.
    zub::defineRegional(zub::RegionalBrasil());
    // This is text written under Brazilian settings, later read by FormataValor under
    // decimal-point settings.
    const QString escrito = TextoDoValor(1234.5);
    zub::defineRegional(zub::RegionalPonto());
    EXPECT_DOUBLE_EQ(r.FormataValor(escrito), 1234.5);
}
