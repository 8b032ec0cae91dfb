// The library's deployment values (server address, keys and tables shared with the server):
// read from a key=value settings file, never held in the code. Its path comes from
// Qnt500DefineConfiguracao or the environment variable QNT500_CONFIG; README.md lists the keys.
// Every failure is ErroBiblioteca with code 590 and a text that names the file and the key.
#pragma once

#include "comum/LeituraConfiguracao.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qnt500 {

inline constexpr const char* VariavelConfiguracao = "QNT500_CONFIG";
// The largest settings file read: the real one is a few kilobytes.
inline constexpr long long TamanhoMaximoConfiguracao = (long long)comum::TamanhoMaximoConfiguracao;

template <std::size_t N> using Bytes = std::array<std::uint8_t, N>;

struct Configuracao {
    std::string origem; // the file, for the messages

    std::optional<std::string> hostServidor;                  // servidor.host
    std::optional<std::uint16_t> portaServidor;               // servidor.porta
    std::optional<Bytes<16>> chaveMensagem;                   // mensagem.chave
    std::optional<Bytes<256>> tabelaEnvio;                    // mensagem.tabela_envio
    std::optional<Bytes<256>> tabelaRetorno;                  // mensagem.tabela_retorno
    std::optional<Bytes<16>> chaveLogon;                      // logon.chave
    std::optional<Bytes<16>> chaveTicket;                     // ticket.chave
    std::optional<Bytes<16>> mascaraSelo;                     // selo.mascara
    std::optional<std::array<std::uint16_t, 16>> indicesSelo; // selo.indices (0-511)
    std::optional<std::uint16_t> inicioSelo;                  // selo.inicio (0-496)
    std::optional<Bytes<8>> chaveSenha;                       // senha.chave
    std::optional<Bytes<256>> tabelaEbcdic; // senha.ebcdic_superior, completed by the fixed part
    std::optional<Bytes<8>> chaveRede;      // rede.chave
    std::optional<Bytes<16>> ordemRede;     // rede.ordem (a permutation of 0-15)

    // Reads and checks a settings file / text. The file must be a regular file, not empty and
    // of at most TamanhoMaximoConfiguracao bytes; no line may hold a control character (tabs
    // aside). A UTF-8 BOM at the start is skipped.
    static Configuracao Le(const std::string& caminho);
    static Configuracao DeTexto(const std::string& texto, const std::string& origem);

    // The value of a key, or ErroBiblioteca 590 naming the key when the file does not give it.
    template <class T> const T& Exige(const std::optional<T>& valor, const char* chave) const {
        if (!valor)
            FaltaChave(chave);
        return *valor;
    }

private:
    [[noreturn]] void FaltaChave(const char* chave) const;
};

// The password character table's fixed part: bytes 0-31 unchanged, 32-126 in EBCDIC code page
// 1047. Entries 127-255 are left 0; the settings give them.
Bytes<256> TabelaEbcdicBase();

// Path set by the program ("" = take QNT500_CONFIG); the file is read again at the next use.
void DefineCaminhoConfiguracao(const std::string& caminho);
// The settings in force, read at first use and whenever the path changes.
const Configuracao& ConfiguracaoAtual();

} // namespace qnt500
