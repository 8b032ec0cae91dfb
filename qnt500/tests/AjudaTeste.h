// What the library's tests share: a temporary folder removed with its contents, whole-file
// reads and writes, hexadecimal text and a settings file with the tests' own values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qnt500::teste {

class PastaTemporaria {
public:
    // Under zub::teste::RaizDasPastasDoTeste(), or under `raiz`.
    PastaTemporaria();
    explicit PastaTemporaria(const std::string& raiz);
    ~PastaTemporaria();
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;

    // The folder, with a final "/".
    const std::string& caminho() const { return m_caminho; }
    std::string operator/(const std::string& nome) const { return m_caminho + nome; }

private:
    std::string m_caminho;
};

std::string LeArquivo(const std::string& caminho);
void GravaArquivo(const std::string& caminho, const std::string& conteudo);
bool Existe(const std::string& caminho);
// The library's log file with each entry on one line: an entry longer than a log line (a long
// folder path, say) goes on in continuation lines of 12 blanks, which are joined here. Empty when
// the file does not exist.
std::string EntradasLog(const std::string& arquivo);
// The permission bits of a file (0 when it is missing).
unsigned Permissoes(const std::string& caminho);

// The process's file-creation mask set for a test (022: files readable by others unless the code
// asks otherwise), restored at the end.
class MascaraCriacao {
public:
    explicit MascaraCriacao(unsigned mascara = 022);
    ~MascaraCriacao();
    MascaraCriacao(const MascaraCriacao&) = delete;
    MascaraCriacao& operator=(const MascaraCriacao&) = delete;

private:
    unsigned m_anterior;
};

std::string Hex(const void* dados, std::size_t n);
std::vector<std::uint8_t> DeHex(const std::string& hex);

// A settings file with made-up keys and tables (none of them a real deployment value); the
// server is 127.0.0.1:15400 unless named.
std::string ConfiguracaoDeTeste();
std::string ConfiguracaoDeTeste(const std::string& host, int porta);

// The protocol values of ConfiguracaoDeTeste, for the fake peers.
struct ChavesTeste {
    std::array<std::uint8_t, 16> mensagem;
    std::array<std::uint8_t, 256> envio;
    std::array<std::uint8_t, 256> retorno;
    std::array<std::uint8_t, 16> logon;
    std::array<std::uint8_t, 16> ticket;       // the password ticket's key
    std::array<std::uint8_t, 16> mascaraSelo;  // the per-file key: mask,
    std::array<std::uint16_t, 16> indicesSelo; // index table
    std::uint16_t inicioSelo = 0;              // and start of the run of key material
};
ChavesTeste ChavesDeTeste();

} // namespace qnt500::teste
