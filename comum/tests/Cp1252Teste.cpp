#include "comum/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(Cp1252, TabelaDosCodigosAltos) {
    struct Caso {
        unsigned char byte;
        char32_t unicode;
    };
    const Caso casos[] = {
        {0x80, U'\u20AC'}, {0x82, U'\u201A'}, {0x8A, U'\u0160'}, {0x93, U'\u201C'},
        {0x96, U'\u2013'}, {0x99, U'\u2122'}, {0x9F, U'\u0178'}, {0xA0, U'\u00A0'},
        {0xE7, U'\u00E7'}, {0xFF, U'\u00FF'}, {0x41, U'A'},      {0x00, U'\0'},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(comum::UnicodeDeCp1252(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(comum::Cp1252DeUnicode(c.unicode), int(c.byte)) << int(c.byte);
    }
}

// The corner: the five codes the code page leaves unassigned keep their value both ways, so
// a file that holds them is written back unchanged.
TEST(Cp1252, CodigosSemCaractereViramControlesC1EVoltam) {
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(comum::UnicodeDeCp1252(b), char32_t(b)) << int(b);
        EXPECT_EQ(comum::Cp1252DeUnicode(char32_t(b)), int(b)) << int(b);
    }
    // The C1 controls whose codes are taken by a character have no byte of their own.
    for (char32_t u : {U'\u0080', U'\u0085', U'\u009F'})
        EXPECT_EQ(comum::Cp1252DeUnicode(u), -1) << int(u);
}

TEST(Cp1252, SemCodigo) {
    for (char32_t u : {U'\u0100', U'\u4E2D', U'\U0001F600', U'\uFFFD'})
        EXPECT_EQ(comum::Cp1252DeUnicode(u), -1) << int(u);
}

TEST(Cp1252, TodoByteSobreviveIdaEVoltaPorUtf8) {
    std::string todos;
    for (int i = 0; i < 256; ++i)
        todos += static_cast<char>(i);
    const std::string utf8 = comum::Cp1252ParaUtf8(todos);
    EXPECT_EQ(comum::Utf8ParaCp1252(utf8), todos);
}

TEST(Cp1252, ParaUtf8) {
    EXPECT_EQ(comum::Cp1252ParaUtf8("Digita\xE7\xE3o \x80 \x93ok\x94"), "Digitação € “ok”");
    EXPECT_EQ(comum::Cp1252ParaUtf8("\x81"), "\xC2\x81");
    EXPECT_EQ(comum::Cp1252ParaUtf8(""), "");
}

TEST(Cp1252, DeUtf8UmBytePorCaractere) {
    struct Caso {
        std::string utf8;
        std::string bytes;
    };
    const Caso casos[] = {
        {"Digitação € – ç", "Digita\xE7\xE3o \x80 \x96 \xE7"},
        {"a中b", "a?b"},
        {"x😀y", "x?y"}, // four bytes, one character, one '?'
        {"a\xFF"
         "b",
         "a?b"},                 // a byte that starts nothing
        {"a\xC3", "a?"},         // cut short
        {"\xC0\xAF", "??"},      // overlong "/"
        {"\xED\xA0\x80", "???"}, // a surrogate
        {"\xE2\x82", "??"},      // cut short in a three-byte sequence
        {"linha\r\n", "linha\r\n"},
        {"\0z"s, "\0z"s},
    };
    for (const auto& c : casos)
        EXPECT_EQ(comum::Utf8ParaCp1252(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(comum::Utf8ParaCp1252("a中", '_'), "a_");
}

TEST(Cp1252, Caractere128) {
    EXPECT_EQ(comum::UnicodeDeCp1252(static_cast<unsigned char>(comum::Chr128Byte)), comum::Chr128);
}

} // namespace
