#include "qnt500/tests/AjudaTeste.h"
#include "testsupport/PastasTeste.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace qnt500::teste {

// The files sent and received lie in it: its paths within the library's limits wherever the
// temporary folder lies.
PastaTemporaria::PastaTemporaria() : PastaTemporaria(zub::teste::RaizDasPastasDoTeste()) {}

PastaTemporaria::PastaTemporaria(const std::string& raiz) {
    std::string modelo = raiz + "/qnt500-teste-XXXXXX";
    std::vector<char> nome(modelo.begin(), modelo.end());
    nome.push_back('\0');
    if (!::mkdtemp(nome.data()))
        throw std::runtime_error("mkdtemp " + modelo + ": " + std::strerror(errno));
    m_caminho = std::string(nome.data()) + "/";
}

PastaTemporaria::~PastaTemporaria() {
    std::error_code erro;
    std::filesystem::permissions(m_caminho, std::filesystem::perms::owner_all, erro);
    std::filesystem::remove_all(m_caminho, erro);
}

std::string LeArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    if (!f)
        throw std::runtime_error("cannot read " + caminho);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void GravaArquivo(const std::string& caminho, const std::string& conteudo) {
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    if (!f)
        throw std::runtime_error("cannot write " + caminho);
}

bool Existe(const std::string& caminho) {
    struct stat info {};
    return ::lstat(caminho.c_str(), &info) == 0;
}

std::string EntradasLog(const std::string& arquivo) {
    std::string texto = Existe(arquivo) ? LeArquivo(arquivo) : std::string();
    const std::string continuacao = "\r\n" + std::string(12, ' ');
    for (auto p = texto.find(continuacao); p != std::string::npos; p = texto.find(continuacao, p))
        texto.erase(p, continuacao.size());
    return texto;
}

unsigned Permissoes(const std::string& caminho) {
    struct stat info {};
    return ::stat(caminho.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0u;
}

MascaraCriacao::MascaraCriacao(unsigned mascara) : m_anterior(::umask(static_cast<mode_t>(mascara))) {}

MascaraCriacao::~MascaraCriacao() {
    ::umask(static_cast<mode_t>(m_anterior));
}

std::string Hex(const void* dados, std::size_t n) {
    static const char k[] = "0123456789abcdef";
    std::string s;
    auto* p = static_cast<const unsigned char*>(dados);
    for (std::size_t i = 0; i < n; ++i) {
        s += k[p[i] >> 4];
        s += k[p[i] & 15];
    }
    return s;
}

std::vector<std::uint8_t> DeHex(const std::string& hex) {
    std::vector<std::uint8_t> r;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        r.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return r;
}

ChavesTeste ChavesDeTeste() {
    ChavesTeste c{};
    for (int i = 0; i < 16; ++i) {
        c.mensagem[i] = static_cast<std::uint8_t>(i);
        c.logon[i] = static_cast<std::uint8_t>(0x10 + i);
        c.ticket[i] = static_cast<std::uint8_t>(0x20 + i);
        c.mascaraSelo[i] = static_cast<std::uint8_t>(0x30 + i);
        c.indicesSelo[i] = static_cast<std::uint16_t>(i == 15 ? 511 : 31 * i);
    }
    c.inicioSelo = 100;
    for (int i = 0; i < 256; ++i) {
        c.envio[i] = static_cast<std::uint8_t>(i);
        c.retorno[i] = static_cast<std::uint8_t>(255 - i);
    }
    return c;
}

std::string ConfiguracaoDeTeste() {
    return ConfiguracaoDeTeste("127.0.0.1", 15400);
}

std::string ConfiguracaoDeTeste(const std::string& host, int porta) {
    // The upper half of the password table: the 129 byte values that code page 1047 leaves
    // free, in ascending order (any one-to-one choice would do for the tests).
    static const char kLivres1047[] = "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f"
                                      "4142434445464748494a51525354555657585962636465666768696a70717273"
                                      "7475767778808a8b8c8d8e8f909a9b9c9d9e9fa0aaabacaeafb0b1b2b3b4b5b6"
                                      "b7b8b9babbbcbebfcacbcccdcecfdadbdcdddedfe1eaebecedeeeffafbfcfdfe"
                                      "ff";
    const ChavesTeste c = ChavesDeTeste();
    std::string texto;
    texto += "# values for the tests only\r\n";
    texto += "servidor.host = " + host + "\n";
    texto += "servidor.porta = " + std::to_string(porta) + "\n";
    texto += "mensagem.chave = " + Hex(c.mensagem.data(), c.mensagem.size()) + "\n";
    texto += "mensagem.tabela_envio = " + Hex(c.envio.data(), c.envio.size()) + "\n";
    texto += "mensagem.tabela_retorno = " + Hex(c.retorno.data(), c.retorno.size()) + "\n";
    texto += "logon.chave = " + Hex(c.logon.data(), c.logon.size()) + "\n";
    texto += "ticket.chave = " + Hex(c.ticket.data(), c.ticket.size()) + "\n";
    texto += "selo.mascara = " + Hex(c.mascaraSelo.data(), c.mascaraSelo.size()) + "\n";
    texto += "selo.indices = ";
    for (std::size_t i = 0; i < c.indicesSelo.size(); ++i)
        texto += (i ? ", " : "") + std::to_string(c.indicesSelo[i]);
    texto += "\n";
    texto += "selo.inicio = " + std::to_string(c.inicioSelo) + "\n";
    texto += "senha.chave = 133457799bbcdff1\n";
    texto += std::string("senha.ebcdic_superior = ") + kLivres1047 + "\n";
    texto += "rede.chave = 0e329232ea6d0d73\n";
    texto += "rede.ordem = 3,0,15,7,1,9,12,4,2,14,6,11,5,8,13,10\n";
    return texto;
}

} // namespace qnt500::teste
