/*
 * Converts between Windows-1252 bytes and Unicode, and between Windows-1252 text and UTF-8. Bytes
 * 0x80 to 0x9F go through the kAltos table; every other byte equals its code point. Cp1252ParaUtf8
 * maps each byte to a code point and encodes it with AcrescentaUtf8. Utf8ParaCp1252 reads each
 * sequence with LeUtf8 and maps it back through Cp1252DeUnicode, writing substituto wherever
 * either step fails.
 */
#include "comum/Cp1252.h"

#include <array>

namespace comum {
namespace {
// Codes 0x80..0x9F; 0 where the code page has no character.
constexpr std::array<char16_t, 32> kAltos = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                             0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Picks the 1 to 4 byte form by range. For example, 0xE9 becomes 0xC0|3 followed by 0x80|0x29,
// that is C3 A9.
void AcrescentaUtf8(std::string& saida, char32_t c) {
    if (c < 0x80) {
        saida += static_cast<char>(c);
    } else if (c < 0x800) {
        saida += static_cast<char>(0xC0 | (c >> 6));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        saida += static_cast<char>(0xE0 | (c >> 12));
        saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        saida += static_cast<char>(0xF0 | (c >> 18));
        saida += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character that starts at texto[i] and how many bytes it takes; 0 bytes when the
// sequence is malformed (overlong, a surrogate, beyond U+10FFFF, cut short).
std::size_t LeUtf8(std::string_view texto, std::size_t i, char32_t& c) {
    const auto b0 = static_cast<unsigned char>(texto[i]);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    std::size_t n;
    char32_t minimo;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        c = b0 & 0x1F;
        minimo = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        c = b0 & 0x0F;
        minimo = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        c = b0 & 0x07;
        minimo = 0x10000;
    } else {
        return 0;
    }
    if (i + n > texto.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(texto[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // Rejects overlong forms; for example, C0 80 yields 0, which is below minimo 0x80.
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return n;
}
} // namespace

char32_t UnicodeDeCp1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        const char16_t u = kAltos[byte - 0x80];
        // An empty slot maps the byte to the same-numbered code point.
        return u ? u : byte;
    }
    return byte;
}

int Cp1252DeUnicode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    if (c <= 0x9F)
        return kAltos[c - 0x80] == 0 ? static_cast<int>(c) : -1;
    // A linear search over the 32 slots; c is at least 0x100 here, so the empty slots never match.
    for (int i = 0; i < 32; ++i) {
        if (kAltos[i] == c)
            return 0x80 + i;
    }
    return -1;
}

std::string Cp1252ParaUtf8(std::string_view bytes) {
    std::string saida;
    saida.reserve(bytes.size());
    for (char b : bytes)
        AcrescentaUtf8(saida, UnicodeDeCp1252(static_cast<unsigned char>(b)));
    return saida;
}

std::string Utf8ParaCp1252(std::string_view texto, char substituto) {
    std::string saida;
    saida.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        char32_t c = 0;
        const std::size_t n = LeUtf8(texto, i, c);
        // A malformed sequence costs one substituto and moves on by one byte, so decoding resumes
        // at the next byte.
        if (n == 0) {
            saida += substituto;
            ++i;
            continue;
        }
        const int b = Cp1252DeUnicode(c);
        saida += b < 0 ? substituto : static_cast<char>(b);
        i += n;
    }
    return saida;
}

} // namespace comum
