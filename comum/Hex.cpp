/*
 * Converts bytes to lowercase hexadecimal text and back. ValorHex is the digit reader under both
 * readers. ParaHex sizes a string and lets EscreveHex fill it, while DeHex refuses malformed text
 * and DeHexFixo always fills its n output bytes.
 */
#include "comum/Hex.h"

#include <cstring>

namespace comum {

int ValorHex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void EscreveHex(const std::uint8_t* bytes, std::size_t n, char* saida) {
    static const char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < n; ++i) {
        saida[2 * i] = kHex[bytes[i] >> 4];
        saida[2 * i + 1] = kHex[bytes[i] & 0x0F];
    }
}

std::string ParaHex(const std::uint8_t* bytes, std::size_t n) {
    std::string s(2 * n, '\0');
    EscreveHex(bytes, n, s.data());
    return s;
}

std::optional<std::vector<std::uint8_t>> DeHex(std::string_view texto) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(texto.size() / 2);
    // alto holds the pending high digit, -1 when the next digit starts a new byte; a blank is
    // refused while a digit is pending, so "0 1" fails.
    int alto = -1;
    for (char c : texto) {
        if (c == ' ' || c == '\t') {
            if (alto >= 0)
                return std::nullopt;
            continue;
        }
        const int v = ValorHex(c);
        if (v < 0)
            return std::nullopt;
        if (alto < 0) {
            alto = v;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(alto << 4 | v));
            alto = -1;
        }
    }
    if (alto >= 0)
        return std::nullopt;
    return bytes;
}

void DeHexFixo(const char* texto, std::size_t n, std::uint8_t* saida) {
    // strnlen never looks past 2n characters, so an unterminated field is safe to read; "1" with
    // n=4 gives presentes=1 and bytes 0x10,0,0,0.
    const std::size_t presentes = texto ? ::strnlen(texto, 2 * n) : 0;
    auto digito = [&](std::size_t i) {
        const int v = i < presentes ? ValorHex(texto[i]) : 0;
        return v < 0 ? 0 : v;
    };
    for (std::size_t i = 0; i < n; ++i)
        saida[i] = static_cast<std::uint8_t>(digito(2 * i) << 4 | digito(2 * i + 1));
}

} // namespace comum
