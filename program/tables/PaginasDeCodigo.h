// The code pages of one byte a character that dBase tables name by their language driver byte,
// read by the program's own tables: no converter of the system needs to know them. The bytes
// below 0x80 are ASCII in all of them.
#pragma once

#include <QString>

namespace zub::paginas_codigo {

struct PaginaUmByte {
    int numero;           // as Windows numbers it: 437, 850, 1250, 10000...
    const char16_t* nome; // as a refusal names it: "DOS 850", "Windows-1250"
    // The characters of the bytes 0x80 to 0xFF; 0 where the page defines none.
    char16_t altos[128];
};

// The page of that number; none for a page of more than one byte a character, or unknown.
const PaginaUmByte* PaginaUmByteDe(int numero);

} // namespace zub::paginas_codigo
