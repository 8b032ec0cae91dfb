// The library's monthly log: one file per calendar month in the registered log folder, named
// folder + "%y%m" + registered name. The file is opened and closed for every entry, and only
// entries of level 1 to 3 reach it (level 1: the messages the transfers report; 5: routine
// entries; 6: trailer dumps; 7: details).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <ctime>
#include <string>

namespace qnt500 {

inline constexpr int LimiarLog = 3;
inline constexpr int LogOk = 1;
inline constexpr int LogSemArquivo = 9; // the month's file cannot be opened or written

class Log {
public:
    void DefineDestino(std::string pasta, std::string nome);
    const std::string& pasta() const { return m_pasta; }
    const std::string& nome() const { return m_nome; }

    // The month's file for an instant (local time).
    std::string ArquivoDoMes(std::time_t instante) const;

    // Entries before a destination is set are dropped (9).
    // Formatted entry: a 12-character time stamp "%d%m/%H%M%S " and at most 108 characters,
    // the rest in continuation lines of 12 blanks and 108 characters. Returns 1 or 9.
    int Grava(int nivel, const char* formato, ...) __attribute__((format(printf, 3, 4)));
    int GravaV(int nivel, const char* formato, va_list argumentos);
    // Raw entry: a fixed-width buffer without its trailing blanks (at least one character
    // kept), cut into lines of at most 120 characters. Returns 1 or 9.
    int GravaBruto(int nivel, const char* dados, std::size_t tamanho);

private:
    int Escreve(const std::string& texto, bool formatado);

    std::string m_pasta;
    std::string m_nome;
};

// The log of this process, written by the registration and by every transfer.
Log& LogBiblioteca();

// The library's log entry: a raw length of 0 writes a formatted entry; any other value writes
// that many bytes of `formato` as a raw entry. Returns 1, or 9 when the file cannot be opened.
int GravaLogNubrixel(int nivel, int tamBruto, const char* formato, ...) __attribute__((format(printf, 3, 4)));

} // namespace qnt500
