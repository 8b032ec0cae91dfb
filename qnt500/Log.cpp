/*
 * Writes the library's log entries, formatted or raw, into a per-month file whose name
 * ArquivoDoMes builds from the destination given to DefineDestino. Grava, GravaV and GravaBruto
 * drop entries above level 3, shape the text and hand it to Escreve. Escreve opens the month's
 * file in append mode for that single entry, writes it and closes it again. The free entry point
 * at the end routes to the single process-wide Log according to the raw length it is given.
 */
#include "qnt500/Log.h"

#include "qnt500/Relogio.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace qnt500 {

namespace {

constexpr std::size_t LarguraCarimbo = 12;
constexpr std::size_t LarguraTexto = 108;
constexpr std::size_t LarguraBruta = 120;

struct FechaArquivo {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string Formata(const char* formato, va_list argumentos) {
    va_list copia;
    va_copy(copia, argumentos);
    // This first call only measures the text. It works on a va_copy because it consumes the list
    // that the second vsnprintf still needs.
    int n = std::vsnprintf(nullptr, 0, formato, copia);
    va_end(copia);
    if (n <= 0)
        return {};
    std::vector<char> texto(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(texto.data(), texto.size(), formato, argumentos);
    return std::string(texto.data(), static_cast<std::size_t>(n));
}

} // namespace

void Log::DefineDestino(std::string pasta, std::string nome) {
    m_pasta = std::move(pasta);
    m_nome = std::move(nome);
}

std::string Log::ArquivoDoMes(std::time_t instante) const {
    std::tm local{};
    localtime_r(&instante, &local);
    char mes[8];
    std::strftime(mes, sizeof mes, "%y%m", &local);
    // Folder and name are joined with no separator, so the folder must end in its own separator:
    // folder "logs/" and name "q.log" give "logs/" + two-digit year and month + "q.log".
    return m_pasta + mes + m_nome;
}

int Log::Grava(int nivel, const char* formato, ...) {
    va_list argumentos;
    va_start(argumentos, formato);
    int r = GravaV(nivel, formato, argumentos);
    va_end(argumentos);
    return r;
}

int Log::GravaV(int nivel, const char* formato, va_list argumentos) {
    if (nivel > LimiarLog)
        return LogOk;
    return Escreve(formato ? Formata(formato, argumentos) : std::string(), true);
}

int Log::GravaBruto(int nivel, const char* dados, std::size_t tamanho) {
    if (nivel > LimiarLog)
        return LogOk;
    std::string texto(dados ? dados : "", dados ? tamanho : 0);
    auto fim = texto.find_last_not_of(' ');
    // Example: "AB   " becomes "AB", an all-blank buffer keeps one blank, and an empty buffer
    // stays empty.
    texto.erase(fim == std::string::npos ? std::min<std::size_t>(texto.size(), 1) : fim + 1);
    return Escreve(texto, false);
}

int Log::Escreve(const std::string& texto, bool formatado) {
    // Before any registration there is no log: nothing goes to a stray file in the current folder.
    if (m_pasta.empty() && m_nome.empty())
        return LogSemArquivo;
    std::time_t agora = Agora();
    // The log names files and users: it is created owner-only.
    const int fd = ::open(ArquivoDoMes(agora).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return LogSemArquivo;
    std::unique_ptr<std::FILE, FechaArquivo> arquivo(::fdopen(fd, "ab"));
    if (!arquivo) {
        ::close(fd);
        return LogSemArquivo;
    }
    // An empty entry still creates or opens the month's file and reports 1, writing nothing.
    if (texto.empty())
        return LogOk;

    std::string saida;
    if (formatado) {
        std::tm local{};
        localtime_r(&agora, &local);
        char carimbo[LarguraCarimbo + 8];
        std::strftime(carimbo, sizeof carimbo, "%d%m/%H%M%S ", &local);
        // Example: a 250-character text gives lines of 108, 108 and 34 characters. The first line
        // follows the stamp, the others follow 12 blanks, and each ends in CR LF.
        for (std::size_t i = 0; i < texto.size(); i += LarguraTexto) {
            saida += i == 0 ? std::string(carimbo) : std::string(LarguraCarimbo, ' ');
            saida.append(texto, i, LarguraTexto);
            saida += "\r\n";
        }
    } else {
        for (std::size_t i = 0; i < texto.size(); i += LarguraBruta) {
            saida.append(texto, i, LarguraBruta);
            saida += "\r\n";
        }
    }
    bool escrito = std::fwrite(saida.data(), 1, saida.size(), arquivo.get()) == saida.size();
    // release() hands the file to fclose so the deleter does not close it again. A failed close
    // counts as a failed write.
    bool fechado = std::fclose(arquivo.release()) == 0;
    return escrito && fechado ? LogOk : LogSemArquivo;
}

Log& LogBiblioteca() {
    static Log log;
    return log;
}

int GravaLogNubrixel(int nivel, int tamBruto, const char* formato, ...) {
    if (tamBruto != 0)
        return LogBiblioteca().GravaBruto(nivel, formato,
                                          tamBruto > 0 ? static_cast<std::size_t>(tamBruto) : 0);
    va_list argumentos;
    va_start(argumentos, formato);
    int r = LogBiblioteca().GravaV(nivel, formato, argumentos);
    va_end(argumentos);
    return r;
}

} // namespace qnt500
