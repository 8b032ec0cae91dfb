/*
 * Reads a settings file whole, after checking through the opened descriptor that it is a regular,
 * non-empty file within the size limit. It also splits text into lines. LinhasSemAparar cuts raw
 * lines, and LinhasConfiguracao numbers them, trims them with Apara, drops blank and comment lines
 * and records the first control character. Failures come back in ArquivoConfiguracao as falha plus
 * errno, with an empty texto.
 */
#include "comum/LeituraConfiguracao.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace comum {

namespace {

// A result with only the failure kind and errno set, its texto left empty.
ArquivoConfiguracao Falha(FalhaConfiguracao falha, int erro = 0) {
    ArquivoConfiguracao r;
    r.falha = falha;
    r.erro = erro;
    return r;
}

} // namespace

ArquivoConfiguracao LeArquivoConfiguracao(const std::string& caminho) {
    // Opened without waiting and checked before anything is read.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Falha(FalhaConfiguracao::NaoAbre, errno);
    // Closes the descriptor on every return below, the failure paths included.
    struct Fecha {
        int fd;
        ~Fecha() { ::close(fd); }
    } fecha{fd};
    // fstat on the open descriptor examines the object that will actually be read, not whatever
    // the path names afterwards.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Falha(FalhaConfiguracao::NaoAbre, errno);
    if (!S_ISREG(st.st_mode)) {
        ArquivoConfiguracao r =
            Falha(S_ISDIR(st.st_mode) ? FalhaConfiguracao::Pasta : FalhaConfiguracao::NaoComum);
        r.modo = st.st_mode;
        return r;
    }
    if (st.st_size == 0)
        return Falha(FalhaConfiguracao::Vazio);
    if (std::size_t(st.st_size) > TamanhoMaximoConfiguracao)
        return Falha(FalhaConfiguracao::Grande);
    // One byte more than allowed: a file that grows while it is read is found out too.
    ArquivoConfiguracao r;
    r.texto.assign(TamanhoMaximoConfiguracao + 1, '\0');
    std::size_t lido = 0;
    // Stops at end of file or when the buffer is full; a read interrupted by a signal is retried,
    // and any other error returns Leitura with errno.
    while (lido < r.texto.size()) {
        const ssize_t n = ::read(fd, r.texto.data() + lido, r.texto.size() - lido);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Falha(FalhaConfiguracao::Leitura, errno);
        if (n == 0)
            break;
        lido += std::size_t(n);
    }
    if (lido > TamanhoMaximoConfiguracao)
        return Falha(FalhaConfiguracao::Grande);
    // A file that shrank to nothing after fstat is still reported as empty.
    if (lido == 0)
        return Falha(FalhaConfiguracao::Vazio);
    r.texto.resize(lido);
    return r;
}

std::string Apara(std::string_view s) {
    const auto ini = s.find_first_not_of(" \t\r");
    if (ini == std::string_view::npos)
        return {};
    const auto fim = s.find_last_not_of(" \t\r");
    // Example: "  a b \r" gives ini=2 and fim=4, so the result is "a b".
    return std::string(s.substr(ini, fim - ini + 1));
}

std::vector<std::string_view> LinhasSemAparar(std::string_view texto) {
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (texto.substr(0, Bom.size()) == Bom)
        texto.remove_prefix(Bom.size());
    std::vector<std::string_view> linhas;
    while (!texto.empty()) {
        const auto fim = texto.find('\n');
        std::string_view linha = texto.substr(0, fim);
        // Text after the last LF becomes the final line, while a trailing LF leaves texto empty;
        // so "a\n" yields one line, not two.
        texto.remove_prefix(fim == std::string_view::npos ? texto.size() : fim + 1);
        if (linha.ends_with('\r'))
            linha.remove_suffix(1);
        linhas.push_back(linha);
    }
    return linhas;
}

std::vector<LinhaConfiguracao> LinhasConfiguracao(std::string_view texto, std::string_view comentarios) {
    std::vector<LinhaConfiguracao> linhas;
    // Counts every raw line, skipped ones included, so numero matches the line in the file.
    int numero = 0;
    for (const std::string_view crua : LinhasSemAparar(texto)) {
        ++numero;
        LinhaConfiguracao l;
        l.numero = numero;
        l.texto = Apara(crua);
        if (l.texto.empty() || comentarios.find(l.texto[0]) != std::string_view::npos)
            continue;
        for (const char ch : l.texto) {
            const auto b = static_cast<unsigned char>(ch);
            // Only the first control character is kept; "a=1\r2" keeps its inner CR after trimming
            // and is marked with 13.
            if ((b < 0x20 && ch != '\t') || b == 0x7F) {
                l.controle = b;
                break;
            }
        }
        linhas.push_back(std::move(l));
    }
    return linhas;
}

} // namespace comum
