#include "comum/Numeros.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

TEST(Val, ForaDaFaixa) {
    const std::string grande = "9" + std::string(400, '0');
    EXPECT_TRUE(std::isinf(comum::Val(grande)));
    EXPECT_GT(comum::Val(grande), 0);
    EXPECT_LT(comum::Val("-" + grande), 0);
    EXPECT_EQ(comum::Val("0." + std::string(400, '0') + "1"), 0);
}

} // namespace
