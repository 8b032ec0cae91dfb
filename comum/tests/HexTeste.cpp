/*
 * Checks the hexadecimal helpers against their contract. It covers ValorHex for every char value,
 * lowercase output with no terminator, the cases strict DeHex refuses, a round trip of all bytes,
 * and lenient fixed-width reading.
 */
#include "comum/Hex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Hex, ValorDeCadaCaractere) {
    // All 256 values go through char, so bytes above 0x7F are also checked as non-digits.
    for (int c = 0; c < 256; ++c) {
        int esperado = -1;
        if (c >= '0' && c <= '9')
            esperado = c - '0';
        else if (c >= 'a' && c <= 'f')
            esperado = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            esperado = c - 'A' + 10;
        EXPECT_EQ(comum::ValorHex(static_cast<char>(c)), esperado) << c;
    }
}

TEST(Hex, EscreveEmMinusculas) {
    const std::uint8_t b[] = {0x00, 0x0f, 0xa5, 0xff};
    EXPECT_EQ(comum::ParaHex(b, 4), "000fa5ff");
    EXPECT_EQ(comum::ParaHex(b, 0), "");
    char saida[9];
    // The '#' fill makes the ninth character show that EscreveHex wrote no terminator.
    std::memset(saida, '#', sizeof saida);
    comum::EscreveHex(b, 4, saida);
    EXPECT_EQ(std::string(saida, 9), "000fa5ff#") << "sem terminador";
}

TEST(Hex, DeHexEstrito) {
    struct Caso {
        const char* texto;
        std::optional<Bytes> bytes;
    };
    // An empty text must give zero bytes, distinct from nullopt, which marks a refusal.
    const Caso casos[] = {
        {"", Bytes{}},
        {"00ff", Bytes{0x00, 0xff}},
        {"A5b6", Bytes{0xa5, 0xb6}},
        {" 01 02\t03 ", Bytes{1, 2, 3}},
        {"0 1", std::nullopt}, // a blank inside a byte
        {"abc", std::nullopt}, // a digit without its pair
        {"0g", std::nullopt},
        {"0x01", std::nullopt},
        {"01-02", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(comum::DeHex(c.texto), c.bytes) << '"' << c.texto << '"';
}

TEST(Hex, IdaEVolta) {
    Bytes todos;
    for (int i = 0; i < 256; ++i)
        todos.push_back(static_cast<std::uint8_t>(i));
    // Writing every byte value and reading it back shows that both directions agree.
    EXPECT_EQ(comum::DeHex(comum::ParaHex(todos.data(), todos.size())), todos);
}

// A field of fixed width: the missing end and anything that is not a digit count as 0.
TEST(Hex, DeHexFixoLeniente) {
    struct Caso {
        const char* texto;
        Bytes bytes;
    };
    // Example "zz1g": 'z','z' count as 0,0, giving 0x00; '1','g' give 1,0, i.e. 0x10; the missing
    // rest is 0.
    const Caso casos[] = {
        {"0102a0FF", {0x01, 0x02, 0xa0, 0xff}},
        {"01", {0x01, 0, 0, 0}},
        {"1", {0x10, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"zz1g", {0x00, 0x10, 0, 0}},
        {"0102a0FF99", {0x01, 0x02, 0xa0, 0xff}}, // only 2n characters are read
    };
    for (const auto& c : casos) {
        // The 0xEE fill shows that every byte is written, zero-filled ones included.
        Bytes saida(4, 0xEE);
        comum::DeHexFixo(c.texto, 4, saida.data());
        EXPECT_EQ(saida, c.bytes) << '"' << c.texto << '"';
    }
    Bytes saida(2, 0xEE);
    // A null text counts as no characters present, so all output bytes become 0.
    comum::DeHexFixo(nullptr, 2, saida.data());
    EXPECT_EQ(saida, (Bytes{0, 0}));
    // A zero byte ends the field even when characters follow it.
    const char comZero[] = {'a', 'b', '\0', 'c', 'd'};
    // strnlen stops at the zero byte (presentes=2), so 'c' and 'd' are never read.
    comum::DeHexFixo(comZero, 2, saida.data());
    EXPECT_EQ(saida, (Bytes{0xab, 0}));
}

} // namespace
