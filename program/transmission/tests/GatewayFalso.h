// A fake web gateway for the tests: HTTPS on 127.0.0.1 with a certificate of a test authority
// made at test time by the openssl program. It reads each request (method, path, body), answers
// through a handler, and counts what was not a TLS request (a plain HTTP request, a handshake
// the client broke off or a connection it left without a request).
#pragma once

#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/PontoFalso.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct ssl_ctx_st;

namespace zub::teste {

// A test authority and a server certificate it signed, in a temporary folder.
struct CertificadosTeste {
    qnt500::teste::PastaTemporaria pasta;
    std::string ca, certificado, chave; // PEM files
    std::string erro;                   // why they could not be made (empty when they were)
};
// Makes an authority and a certificate for `nomeAlternativo` ("IP:127.0.0.1",
// "DNS:outro.exemplo").
void GeraCertificados(CertificadosTeste& c, const std::string& nomeAlternativo = "IP:127.0.0.1");

struct PedidoWeb {
    std::string metodo, caminho, corpo;
};
struct RespostaWeb {
    int status = 200;
    std::string razao = "OK";
    std::string corpo;
    std::string tipo = "text/plain; charset=windows-1252";
    int atrasoMs = 0; // waits this long before answering
};

class GatewayFalso : public qnt500::teste::PontoFalso {
public:
    explicit GatewayFalso(const CertificadosTeste& c);
    ~GatewayFalso() override;

    using Tratador = std::function<RespostaWeb(const PedidoWeb&)>;
    void DefineTratador(Tratador t);

    std::vector<PedidoWeb> Pedidos() const;
    int PedidosSemTls() const; // plain HTTP requests that arrived
    // TLS connections the client left without a request: a handshake it broke off, or a
    // certificate it refused once the handshake was over.
    int AbandonadasPeloCliente() const;

protected:
    void Atende(int soquete, int numero) override;

private:
    ssl_ctx_st* m_ctx = nullptr;
    mutable std::mutex m_mutex;
    Tratador m_tratador;
    std::vector<PedidoWeb> m_pedidos;
    int m_semTls = 0;
    int m_abandonadas = 0;
};

// Points the web-gateway settings at `g`, trusting the authority of `c`, with the ticket's
// multipliers 7 (random number) and 3 (provider key).
void ApontaServicoWeb(const GatewayFalso& g, const CertificadosTeste& c);

} // namespace zub::teste
