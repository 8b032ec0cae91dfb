// Hexadecimal text of bytes: written in lowercase; read strictly (settings, keys) or, for
// the fixed-width fields of a peer, leniently. One contract for every reader:
// ValorHex answers -1 for a character that is not a hexadecimal digit; DeHex answers nothing
// for a text that is not whole bytes; DeHexFixo alone reads a bad digit as 0, because the
// fields it reads are defined that way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace comum {

// 0..15 for 0-9, a-f, A-F; -1 for any other character.
int ValorHex(char c);

// 2n lowercase hexadecimal characters into `saida`, no terminator.
void EscreveHex(const std::uint8_t* bytes, std::size_t n, char* saida);
std::string ParaHex(const std::uint8_t* bytes, std::size_t n);

// The bytes of a hexadecimal text, letters in either case; blanks (space, tab) may stand
// between bytes, never inside one. Nothing when any other character appears or a digit is
// left without its pair.
std::optional<std::vector<std::uint8_t>> DeHex(std::string_view texto);

// n bytes from a field of 2n hexadecimal characters ended early by a zero byte or not: a
// missing character and a character that is not a hexadecimal digit count as 0.
void DeHexFixo(const char* texto, std::size_t n, std::uint8_t* saida);

} // namespace comum
