// What the library's tests share: a temporary folder removed with its contents, whole-file
// reads and writes, hexadecimal text and a settings file with the tests' own values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qnt500::teste {

class PastaTemporaria {
public:
    PastaTemporaria();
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

std::string Hex(const void* dados, std::size_t n);
std::vector<std::uint8_t> DeHex(const std::string& hex);

// A settings file with made-up keys and tables (none of them a real deployment value).
std::string ConfiguracaoDeTeste();

} // namespace qnt500::teste
