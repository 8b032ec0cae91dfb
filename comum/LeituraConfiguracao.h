// The settings files the insurer delivers (the library's qnt500.conf, the program's
// servicoweb.conf) read with one set of checks: only a regular file of a sane size is read,
// opened without waiting (a FIFO in its place would hang the start-up), and its lines are cut
// alike: a UTF-8 BOM at the start skipped (Windows editors write one), blanks and CR off the
// ends, blank lines and comments left out, the first control character found. Each reader words
// its own messages from what is reported here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace comum {

// The largest settings file read: the real ones are a few kilobytes.
inline constexpr std::size_t TamanhoMaximoConfiguracao = std::size_t(1) << 20;

enum class FalhaConfiguracao {
    Nenhuma,
    NaoAbre,  // the file cannot be opened (erro: errno; ENOENT when it is missing)
    Pasta,    // a folder
    NaoComum, // a FIFO, a device, a socket
    Vazio,
    Grande, // more than TamanhoMaximoConfiguracao bytes
    Leitura // a read failed (erro: errno)
};

struct ArquivoConfiguracao {
    FalhaConfiguracao falha = FalhaConfiguracao::Nenhuma;
    int erro = 0;
    std::string texto;
    // Pasta, NaoComum: the st_mode of what is there, for a message that says what it is.
    unsigned modo = 0;
};

// Reads a whole settings file, checked as said above. `texto` is set only when `falha` is
// Nenhuma.
ArquivoConfiguracao LeArquivoConfiguracao(const std::string& caminho);

struct LinhaConfiguracao {
    int numero = 0;    // from 1
    std::string texto; // blanks, tabs and CR off both ends
    // The first control character in the text (a tab aside; DEL counts), or -1. It has no place
    // in a key or a value: a NUL would cut the value where the C side reads it.
    int controle = -1;
};

// The lines of `texto` as they stand, for a file whose blanks are part of its values: after a
// UTF-8 BOM at the start (only there), cut at each LF with one CR before it off; the text after
// the last LF is a line only when it is not empty.
std::vector<std::string_view> LinhasSemAparar(std::string_view texto);

// The lines of `texto` that say something: after a UTF-8 BOM at the start, cut at each LF;
// blank lines and those whose first character is one of `comentarios` left out.
std::vector<LinhaConfiguracao> LinhasConfiguracao(std::string_view texto, std::string_view comentarios);

// Spaces, tabs and CR off both ends.
std::string Apara(std::string_view s);

} // namespace comum
