// The words of Portuguese by which the encoding rule (RegraCodificacao.h) lets a word decide a
// pair of bytes both encodings read as table text: Debian's spelling dictionary of Brazilian
// Portuguese (the package hunspell-pt-br, which the program's install script installs), read
// through libhunspell.
//
// It is installed when it loads: its two files there, readable, and the dictionary they make
// knowing the words every one knows (a damaged or emptied file, a folder in a file's place, is
// no dictionary: told as not installed). Loaded once a process (about half a second and 37 MB):
// on a thread of its own from the moment an import reads a line holding a pair its words may decide
// (ComecaACarregarDicionario), or else at the first word asked; a word asked waits for it. Where
// it is not installed no word is known, and the pairs words would decide are asked about or
// refused, saying so.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string_view>

namespace zub::leitor_linhas {

// Whether a word is one of Portuguese: all of its letters ASCII's or accented letters of
// Portuguese, of one case (all capitals, all small, or a capital and small ones: "SÓDIO",
// "Lâmina", "anápolis"; not "MANHã", nor "Mİ"), known to the dictionary in one of its case forms
// (as written, in small letters, or with a capital and small ones: the dictionary's "Anápolis"
// is also "anápolis" and "ANÁPOLIS"). The answers are kept by each thread, up to
// RespostasGuardadas words, so a table of that many distinct words costs one look-up each.
bool PalavraPortuguesa(QStringView palavra);
// The same of UTF-8 bytes, without a copy for a word already asked.
bool PalavraPortuguesaUtf8(std::string_view utf8);
constexpr std::size_t RespostasGuardadas = 1 << 18;
// How many words were looked up in the dictionary itself, the answers kept not counted.
std::uint64_t PalavrasConsultadas();

// The dictionary's files without ".aff" and ".dic": the installed one
// (/usr/share/hunspell/pt_BR) until another is set, which is loaded when next needed.
QString DicionarioPtBr();
void UsaDicionarioPtBr(const QString& base);
// Whether it loads (see above); loads it when not yet loaded.
bool DicionarioInstalado();
// Starts loading it on a thread of its own, where it is not loaded or loading: for a reader about
// to weigh the words of a file, so that the clerk waits less for its first word.
void ComecaACarregarDicionario();
// Whether it was asked to load since the process started or another was set: a file no word can
// decide (ASCII, or every pair of it decided by its bytes alone) never asks it.
bool DicionarioPedido();
// The sentence a refusal or a question about what words would decide ends with where the
// dictionary is not installed (empty where it is; asking loads it).
QString TextoSemDicionario();

// While alive, the words asked on its thread are not looked up: each is unknown, as where the
// dictionary is not installed, and the dictionary is neither loaded nor started for them. For a
// reader that weighs a line by its bytes first, and turns to the words only where nothing else
// decides it: `pedidas` tells whether any word would have been looked up.
class SemPalavras {
public:
    SemPalavras();
    ~SemPalavras();
    SemPalavras(const SemPalavras&) = delete;
    SemPalavras& operator=(const SemPalavras&) = delete;
    // How many words the dictionary would have been asked on this thread while it lived (words of
    // letters of Portuguese and one case).
    std::uint64_t pedidas() const;

private:
    std::uint64_t m_antes;
};

} // namespace zub::leitor_linhas
