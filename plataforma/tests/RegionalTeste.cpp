/*
 * Checks the regional formats for numbers and dates: the Brazilian one with dot groups and a
 * decimal comma, and the point one with the separators swapped and month before day. It covers
 * rounding, reading typed text back, and the window that completes two-digit years.
 */
#include "plataforma/Regional.h"

#include <gtest/gtest.h>

using namespace zub;

TEST(Regional, FormataNumeroNosDoisAjustes) {
    struct Caso {
        double v;
        int casas;
        bool agrupa;
        const char* brasil;
        const char* ponto;
    };
    // 0.005 rounds to 0,01 and 999.995 carries into a new group as 1.000,00; a negative that
    // rounds to zero loses its sign.
    const Caso casos[] = {
        {1234567.891, 2, true, "1.234.567,89", "1,234,567.89"},
        {0.005, 2, true, "0,01", "0.01"},
        {-12.5, 2, true, "-12,50", "-12.50"},
        {-0.001, 2, true, "0,00", "0.00"},
        {999.995, 2, true, "1.000,00", "1,000.00"},
        {1000, 0, false, "1000", "1000"},
        {123, 0, true, "123", "123"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(RegionalBrasil().formataNumero(c.v, c.casas, c.agrupa), QString::fromUtf8(c.brasil)) << c.v;
        EXPECT_EQ(RegionalPonto().formataNumero(c.v, c.casas, c.agrupa), QString::fromUtf8(c.ponto)) << c.v;
    }
}

TEST(Regional, LeNumero) {
    const auto br = RegionalBrasil();
    // Grouping dots are dropped and surrounding spaces trimmed; text with any other character, or
    // with none, gives no value.
    EXPECT_EQ(br.leNumero(QStringLiteral("1.234,56")), 1234.56);
    EXPECT_EQ(br.leNumero(QStringLiteral(" -3,5 ")), -3.5);
    EXPECT_FALSE(br.leNumero(QStringLiteral("12a")).has_value());
    EXPECT_FALSE(br.leNumero(QString()).has_value());
    EXPECT_EQ(RegionalPonto().leNumero(QStringLiteral("1,234.56")), 1234.56);
}

TEST(Regional, JanelaDeAnoComDoisDigitos) {
    const auto br = RegionalBrasil();
    // The default window ends at 2029, so 29 becomes 2029 and 30 becomes 1930; anoLimite moves
    // that end.
    EXPECT_EQ(br.anoCompleto(29), 2029);
    EXPECT_EQ(br.anoCompleto(30), 1930);
    EXPECT_EQ(br.anoCompleto(0), 2000);
    EXPECT_EQ(br.anoCompleto(99), 1999);
    Regional outra = br;
    outra.anoLimite = 2049;
    EXPECT_EQ(outra.anoCompleto(49), 2049);
    EXPECT_EQ(outra.anoCompleto(50), 1950);
}

TEST(Regional, LeEFormataData) {
    const auto br = RegionalBrasil();
    EXPECT_EQ(br.leData(QStringLiteral("05/03/2024")), QDate(2024, 3, 5));
    EXPECT_EQ(br.leData(QStringLiteral("05/03/31")), QDate(1931, 3, 5));
    EXPECT_FALSE(br.leData(QStringLiteral("31/02/2024")).isValid());
    EXPECT_EQ(br.formataData(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(RegionalPonto().leData(QStringLiteral("03/05/2024")), QDate(2024, 3, 5));
}
