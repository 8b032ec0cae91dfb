/*
 * Tests Centavos, a whole-cent money value: conversion from a double of reais rounding half away
 * from zero, out-of-range and NaN input, reading a stored QVariant, formatting and parsing under
 * two regional settings, and exact integer arithmetic. Each table-driven test streams the failing
 * input, so a broken case names itself.
 */
#include "program/core/Centavos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

using namespace zub;

namespace {

// Rounding applies to the double as stored: 1.005 * 100 is 100.4999..., so it gives 100, while
// 19.99 * 100 is 1998.9999... and gives 1999.
TEST(Centavos, DeReaisArredondaComoLlroundDeVezesCem) {
    struct Caso {
        double reais;
        qint64 centavos;
    };
    const Caso casos[] = {
        {0, 0},
        {19.99, 1999}, // 1998.9999999999998 before rounding
        {0.125, 13},   // halves away from zero
        {-0.125, -13},
        {-0.005, -1},
        {-0.004, 0},
        {1.005, 100}, // 100.49999999999999: the stored REAL is below the half
        {2.675, 268},
        {1234567.891, 123456789},
        {-1234567.891, -123456789},
        {0.1 + 0.2, 30},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Centavos::DeReais(c.reais).valor(), c.centavos) << c.reais;
}

// NaN and infinity collapse to 0, while a finite value past the qint64 range clamps to that bound.
TEST(Centavos, ValoresForaDoAlcance) {
    EXPECT_EQ(Centavos::DeReais(std::nan("")).valor(), 0);
    EXPECT_EQ(Centavos::DeReais(HUGE_VAL).valor(), 0);
    EXPECT_EQ(Centavos::DeReais(1e300).valor(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Centavos::DeReais(-1e300).valor(), std::numeric_limits<qint64>::min());
}

// A null QVariant, even one typed as double, gives 0. Strings are trimmed and parsed with "."
// only, so "1,5" and "abc" give 0 rather than failing.
TEST(Centavos, DeValorGuardado) {
    struct Caso {
        QVariant valor;
        qint64 centavos;
    };
    const Caso casos[] = {
        {QVariant(), 0},
        {QVariant(QMetaType::fromType<double>()), 0}, // Null of a REAL column
        {QVariant(12.5), 1250},
        {QVariant(-7.333), -733},
        {QVariant(qint64(3)), 300},
        {QVariant(QStringLiteral(" 45.10 ")), 4510},
        {QVariant(QStringLiteral("")), 0},
        {QVariant(QStringLiteral("abc")), 0},
        {QVariant(QStringLiteral("1,5")), 0}, // stored texts use "."
    };
    for (const auto& c : casos)
        EXPECT_EQ(Centavos::DeValor(c.valor).valor(), c.centavos) << c.valor.toString().toStdString();
}

// The qint64 minimum case checks formatting of the one value whose negation overflows.
TEST(Centavos, TextoComOsAjustesRegionais) {
    struct Caso {
        qint64 centavos;
        const char* brasil;
        const char* ponto;
    };
    const Caso casos[] = {
        {0, "0,00", "0.00"},
        {5, "0,05", "0.05"},
        {-5, "-0,05", "-0.05"},
        {123456, "1.234,56", "1,234.56"},
        {-100000000, "-1.000.000,00", "-1,000,000.00"},
        {99999, "999,99", "999.99"},
        {std::numeric_limits<qint64>::min(), "-92.233.720.368.547.758,08", "-92,233,720,368,547,758.08"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Centavos(c.centavos).texto(RegionalBrasil()), QString::fromUtf8(c.brasil)) << c.centavos;
        EXPECT_EQ(Centavos(c.centavos).texto(RegionalPonto()), QString::fromUtf8(c.ponto)) << c.centavos;
    }
}

// Unlike DeValor, Le reports malformed or empty text as nullopt. Extra decimals round as DeReais
// does, so "0,125" gives 13.
TEST(Centavos, LeTextoDigitado) {
    struct Caso {
        const char* texto;
        std::optional<qint64> centavos;
    };
    const Caso casos[] = {
        {"1.234,56", 123456}, {"-0,5", -50},         {" 12 ", 1200},     {",99", 99},
        {"0,125", 13},        {"12a", std::nullopt}, {"", std::nullopt}, {"1,2,3", std::nullopt},
    };
    for (const auto& c : casos) {
        const auto lido = Centavos::Le(QString::fromUtf8(c.texto), RegionalBrasil());
        ASSERT_EQ(lido.has_value(), c.centavos.has_value()) << c.texto;
        if (lido) {
            EXPECT_EQ(lido->valor(), *c.centavos) << c.texto;
        }
    }
    EXPECT_EQ(Centavos::Le(QStringLiteral("1,234.56"), RegionalPonto())->valor(), 123456);
}

// Each addition adds the rounded 1999 cents, so a million of them must total exactly
// 1,999,000,000.
TEST(Centavos, SomasExatas) {
    // A million values of 19,99 (1998.9999999999998 cents as a double) summed in cents.
    Centavos soma;
    for (int i = 0; i < 1'000'000; ++i)
        soma += Centavos::DeReais(19.99);
    EXPECT_EQ(soma.valor(), 1'999'000'000);

    // These sum to zero: 1050 - 250 + 1 - 801 = 0.
    const std::vector<Centavos> valores = {Centavos(1050), Centavos(-250), Centavos(1), Centavos(-801)};
    EXPECT_EQ(std::accumulate(valores.begin(), valores.end(), Centavos()), Centavos(0));
    EXPECT_EQ(Centavos(1050) - Centavos(2000), Centavos(-950));
    EXPECT_EQ(-Centavos(5), Centavos(-5));
    EXPECT_LT(Centavos(-1), Centavos(0));
    EXPECT_DOUBLE_EQ(Centavos(-12345).reais(), -123.45);
}

} // namespace
