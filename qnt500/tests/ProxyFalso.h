// A fake HTTP proxy for the tests: it answers the CONNECT request as its mode says (a tunnel at
// once, a 407 that asks for Basic, NTLM, both in either order or Digest only, a 407 without the
// header, a 403, or a silent close), checks every byte of the requests and of the NTLM messages
// against the layout (the NTLM responses against the values it is given), and once it grants the
// tunnel relays the bytes to the destination. What it finds wrong goes to Erros().
#pragma once

#include "qnt500/tests/PontoFalso.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qnt500::teste {

enum class ModoProxy {
    Abre,
    Basic,
    Ntlm,
    NtlmEBasic,
    BasicENtlm,
    SoDigest,
    SemCabecalho,
    Proibe,
    FechaCalado
};

struct ConfigProxy {
    ModoProxy modo = ModoProxy::Abre;
    std::string destino;         // "host:port" that the CONNECT must name
    std::string credencialBasic; // "domain\user:password" that Basic must carry
    std::string dominio;         // what the NTLM messages must carry
    std::string usuario;
    std::string estacao;
    std::array<std::uint8_t, 8> desafio{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
    std::array<std::uint8_t, 24> lm{}; // the responses the authentication message must carry
    std::array<std::uint8_t, 24> nt{};
    bool recusaAutenticado = false;          // answers 403 even to right credentials
    std::string fimLinha = "\r\n";           // line ends of the proxy's answers
    std::optional<std::string> tokenDesafio; // replaces the challenge's base64 in the NTLM 407
};

class ProxyFalso : public PontoFalso {
public:
    explicit ProxyFalso(ConfigProxy config);
    ~ProxyFalso() override;

    // Every request text received, in order.
    std::vector<std::string> Pedidos() const;
    // The scheme of each authenticated request: "basic" or "ntlm".
    std::vector<std::string> Esquemas() const;
    // Tunnels granted.
    int Tuneis() const;

protected:
    void Atende(int soquete, int numero) override;

private:
    bool LePedido(int soquete, std::string& entrada, std::string& pedido);
    void Responde(int soquete, const std::string& situacao, const std::vector<std::string>& cabecalhos);
    void Tunel(int soquete, const std::string& resto);
    bool ConfereNegociacao(const std::string& m);
    bool ConfereAutenticacao(const std::string& m);

    ConfigProxy m_config;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_pedidos;
    std::vector<std::string> m_esquemas;
    int m_tuneis = 0;
};

} // namespace qnt500::teste
