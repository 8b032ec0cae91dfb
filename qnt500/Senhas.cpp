/*
 * Encodes passwords. AcertaParms maps up to 8 password bytes through a character table, runs the
 * block through BlocoDes in mode 0 under the configured key, and writes it as hex. UsuarRede mode
 * 0 blank-pads 16 characters, gathers them in the configured order and runs both 8-byte halves
 * through BlocoDes; other modes decode the hex and scatter the bytes back by that order.
 */
#include "qnt500/Senhas.h"

#include "comum/Hex.h"
#include "qnt500/Cripto.h"

#include <cstring>

namespace qnt500 {

int AcertaParms(const Configuracao& config, const char* senha, char* saida) {
    const auto& chave = config.Exige(config.chaveSenha, "senha.chave");
    static const Bytes<256> base = TabelaEbcdicBase();

    std::uint8_t bloco[8] = {};
    // A null password gives an all-zero block; bytes past its length stay zero.
    std::size_t n = senha ? ::strnlen(senha, 8) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto b = static_cast<unsigned char>(senha[i]);
        // The upper half of the table is needed only by a password that uses it.
        bloco[i] = b < 127 ? base[b] : config.Exige(config.tabelaEbcdic, "senha.ebcdic_superior")[b];
    }
    std::uint8_t cifrado[8];
    BlocoDes(0, bloco, cifrado, chave.data());
    comum::EscreveHex(cifrado, 8, saida);
    // saida must hold 17 bytes: 16 hex characters and the terminator.
    saida[16] = '\0';
    return 1;
}

int UsuarRede(const Configuracao& config, std::int32_t modo, const char* entrada, char* saida) {
    const auto& chave = config.Exige(config.chaveRede, "rede.chave");
    const auto& ordem = config.Exige(config.ordemRede, "rede.ordem");
    const char* texto = entrada ? entrada : "";

    if (modo == 0) {
        char senha[16];
        std::memset(senha, ' ', sizeof senha);
        std::memcpy(senha, texto, ::strnlen(texto, 16));
        std::uint8_t blocos[16];
        for (int i = 0; i < 16; ++i)
            blocos[i] = static_cast<std::uint8_t>(senha[ordem[i]]);
        std::uint8_t cifrado[16];
        BlocoDes(0, blocos, cifrado, chave.data());
        BlocoDes(0, blocos + 8, cifrado + 8, chave.data());
        comum::EscreveHex(cifrado, 16, saida);
        return 1;
    }

    std::uint8_t cifrado[16];
    comum::DeHexFixo(texto, 16, cifrado);
    std::uint8_t claro[16];
    BlocoDes(modo, cifrado, claro, chave.data());
    BlocoDes(modo, cifrado + 8, claro + 8, chave.data());
    for (int i = 0; i < 16; ++i)
        saida[ordem[i]] = static_cast<char>(claro[i]);
    return 1;
}

} // namespace qnt500
