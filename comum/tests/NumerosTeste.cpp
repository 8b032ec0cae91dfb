#include "comum/Numeros.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct CasoVal {
    const char* texto;
    double valor;
};

const CasoVal kCasos[] = {
    {"", 0},          {"abc", 0},     {"12", 12},
    {"0012", 12},     {"  7", 7},     {"7  ", 7},
    {"1 2 3", 123},                                // blanks inside are skipped
    {"\t4\r\n5", 45},                              // tabs and line ends too
    {"12a34", 12},    {"3.25", 3.25}, {"3,25", 3}, // only "." is the decimal point
    {"1.2.3", 1.2},   {".5", 0.5},    {"5.", 5},
    {".", 0},         {"-8", -8},     {"+8", 8},
    {" - 8", -8},     {"-", 0},       {"--8", 0},
    {"8-", 8},        {"-.5", -0.5},  {"1e3", 1}, // no exponent
    {"&H10", 0},      {"000", 0},     {"99999999999999999999", 1e20 - 1},
    {"٣", 0}, // digits of other scripts are not digits
};

TEST(Val, Casos) {
    for (const auto& c : kCasos) {
        EXPECT_DOUBLE_EQ(comum::Val(std::string_view(c.texto)), c.valor) << '"' << c.texto << '"';
    }
}

TEST(Val, Utf16LeComoOsBytes) {
    for (const auto& c : kCasos) {
        std::u16string u;
        // The cases are ASCII except the last; widen byte by byte, keeping non-ASCII bytes
        // non-digits.
        for (unsigned char b : std::string(c.texto))
            u += static_cast<char16_t>(b < 0x80 ? b : 0x0663);
        EXPECT_DOUBLE_EQ(comum::Val(std::u16string_view(u)), c.valor) << '"' << c.texto << '"';
    }
    EXPECT_DOUBLE_EQ(comum::Val(std::u16string_view(u"\uFF11")), 0) << "fullwidth digit";
}

TEST(Val, InteiroIgualAoMesmoNumeroComPonto) {
    // A whole number is read in place; with ".0" after it the same number goes through the
    // general reading. Both must give the very same double, past 2^53 and past 18 digits too.
    std::vector<std::string> numeros = {"0",
                                        "-0",
                                        "9007199254740993",
                                        "9007199254740995",
                                        "18014398509481985",
                                        "999999999999999999",
                                        "1000000000000000001",
                                        "18446744073709551615",
                                        "18446744073709551617",
                                        "000000000000000000000012",
                                        " 1 2 3",
                                        "-42"};
    unsigned long long x = 88172645463325252ull;
    for (int tamanho = 1; tamanho <= 22; ++tamanho)
        for (int i = 0; i < 50; ++i) {
            std::string n;
            for (int k = 0; k < tamanho; ++k) {
                x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                n += char('0' + x % 10);
            }
            numeros.push_back(n);
        }
    for (const std::string& n : numeros) {
        const double direto = comum::Val(n);
        EXPECT_EQ(direto, comum::Val(n + ".0")) << n;
        EXPECT_EQ(std::signbit(direto), std::signbit(comum::Val(n + ".0"))) << n;
        std::u16string u(n.begin(), n.end());
        EXPECT_EQ(comum::Val(std::u16string_view(u)), direto) << n;
    }
}

TEST(Val, ForaDaFaixa) {
    const std::string grande = "9" + std::string(400, '0');
    EXPECT_TRUE(std::isinf(comum::Val(grande)));
    EXPECT_GT(comum::Val(grande), 0);
    EXPECT_LT(comum::Val("-" + grande), 0);
    EXPECT_EQ(comum::Val("0." + std::string(400, '0') + "1"), 0);
}

} // namespace
