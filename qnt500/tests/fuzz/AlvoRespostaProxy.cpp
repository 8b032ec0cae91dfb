// Fuzz target: an answer of the HTTP proxy as one read brings it, through everything the tunnel
// does with it (status, scheme, the NTLM challenge, the responses and the authentication message
// built from it). Built for libFuzzer with ZUB_FUZZ (clang), and replayed in the ordinary tests.
#include "qnt500/tests/fuzz/AlvoRespostaProxy.h"

#include "qnt500/Erros.h"
#include "qnt500/Proxy.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace qnt500;
    // One read of the proxy's answer holds at most this much.
    const std::string resposta(reinterpret_cast<const char*>(dados), std::min(tamanho, TamRespostaProxy));
    const std::string situacao = SituacaoProxy(resposta);
    if (!situacao.empty() && situacao.size() != 3)
        std::abort();
    const int esquema = EsquemaPedido(resposta);
    if (esquema != 0 && esquema != EsquemaNtlm && esquema != EsquemaBasic)
        std::abort();

    std::uint8_t desafio[8];
    if (DesafioNtlm(resposta, desafio)) {
        // A challenge is only taken from an NTLM 407.
        if (situacao != "407" || esquema != EsquemaNtlm)
            std::abort();
        try {
            std::uint8_t lm[24], nt[24];
            CalculaRespostasNtlm("Password", desafio, lm, nt);
            const std::string m = MensagemAutenticacao("Domain", "User", "WS", lm, nt);
            const std::string texto =
                CodificaBase64(reinterpret_cast<const std::uint8_t*>(m.data()), m.size());
            std::vector<std::uint8_t> volta;
            if (DecodificaBase64(texto, volta) != static_cast<int>(m.size()) ||
                !std::equal(volta.begin(), volta.end(), m.begin(), m.end(),
                            [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
                std::abort();
        } catch (const ErroBiblioteca&) {
            // DES or MD4 not available here: nothing more to exercise.
        }
    }

    // The decoder on its own, with the answer as the text.
    std::vector<std::uint8_t> bytes;
    const int n = DecodificaBase64(resposta, bytes);
    if (n >= 0 && n != Base64TamanhoInvalido && static_cast<std::size_t>(n) != bytes.size())
        std::abort();
    return 0;
}
