// Windows-1252, the code page of every file the system exchanges, and the list separator
// "character 128". One table for the program and for qnt500.
//
// The five codes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the
// C1 control characters of the same value and are written back as those bytes, so any byte
// of a file survives a trip through Unicode (display, database) unchanged.
#pragma once

#include <string>
#include <string_view>

namespace comum {

// The list separator of value lists, folder tags, the value store and archives: code 128 of
// Windows-1252, the euro sign. U+20AC in memory, the byte 0x80 in files.
inline constexpr char32_t Chr128 = U'\u20AC';
inline constexpr char Chr128Byte = '\x80';

// The character a Windows-1252 byte stands for.
char32_t UnicodeDeCp1252(unsigned char byte);
// The byte of a character in Windows-1252; -1 when the code page has no such character.
int Cp1252DeUnicode(char32_t caractere);

// Windows-1252 bytes as UTF-8 (every byte becomes a character; a zero byte included).
std::string Cp1252ParaUtf8(std::string_view bytes);
// UTF-8 text as Windows-1252 bytes: one byte per character; a character without a code, and
// each byte of a malformed sequence, becomes `substituto`.
std::string Utf8ParaCp1252(std::string_view texto, char substituto = '?');

} // namespace comum
