// The library's two tables of texts: the three-digit return codes (its own and the server's)
// and the four-digit codes of the transport. Texts are Windows-1252 and travel in fixed-width
// buffers without a terminator.
#pragma once

#include <cstddef>
#include <string>

namespace qnt500 {

inline constexpr std::size_t TamMensagem = 130;     // the callers' message buffer
inline constexpr std::size_t TamEntradaTabela = 69; // code, blank and text, filled with blanks

struct EntradaMensagem {
    int codigo;
    const char* texto;
};

// The message table, in ascending order of code.
const EntradaMensagem* TabelaMensagens(std::size_t& quantidade);
// The transport's table (codes 0011 to 0101).
const EntradaMensagem* TabelaTransporte(std::size_t& quantidade);

// The text of a code as it goes into a message buffer: the table entry (code, blank, text,
// blanks up to 69 characters) when the code written as three digits names one, otherwise the
// code in decimal. A four-digit code takes the entry of its first three digits.
std::string TextoCodigo(int codigo);

// Writes TextoCodigo(codigo) followed by one blank over the start of the buffer, without a
// terminator and never beyond `tamanho` bytes.
void TextoErroNubrixel(int codigo, char* buffer, std::size_t tamanho = TamMensagem);

// Fills the area with blanks and writes the transport text of the code ("<text> - 0018", or
// "Ocorreu o erro 0025" for a code without entry) over its start, without a terminator.
void TextoErroTransporte(int codigo, char* area, std::size_t tamanho = TamMensagem);

// Fills a message buffer with blanks and writes a text over its start (cut to the buffer).
void EscreveMensagem(char* buffer, const std::string& texto, std::size_t tamanho = TamMensagem);
void LimpaMensagem(char* buffer, std::size_t tamanho = TamMensagem);

// A text without its trailing blanks (for the log).
std::string SemBrancosFinais(std::string texto);

} // namespace qnt500
