/*
 * A fake HTTP proxy that serves each accepted connection on its own thread. It reads one request
 * up to a blank line and compares it byte for byte with the text it expects, then answers by the
 * configured mode: a tunnel, a 407 challenge, a 403 or a silent close. Basic credentials are
 * base64-decoded and compared; NTLM runs negotiate, a challenge built here, then an authenticate
 * message whose layout and LM/NT responses are checked. Requests, schemes and tunnel counts sit
 * under its own mutex for the tests to read, and mismatches go to the base's errors.
 */
#include "qnt500/tests/ProxyFalso.h"

#include <openssl/evp.h>

#include <cstring>

namespace qnt500::teste {

namespace {

// Expected requests end their lines in a bare "\n", matching the "\n\n" that LePedido looks for.
const char kAgente[] = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows 98)\n";

std::string Base64(const std::string& bytes) {
    // Four characters per three bytes, rounded up, plus one for the NUL that EVP_EncodeBlock
    // writes. For example, 5 bytes give 4*2+1 = 9, and the returned count of 8 drops the NUL.
    std::string s(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(s.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    s.resize(static_cast<std::size_t>(n));
    return s;
}

// Decoded bytes, or "" for text that is not base64.
std::string DeBase64(const std::string& texto) {
    // EVP_DecodeBlock takes only whole four-character groups.
    if (texto.empty() || texto.size() % 4 != 0)
        return {};
    std::string s(texto.size() / 4 * 3, '\0');
    int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(s.data()),
                        reinterpret_cast<const unsigned char*>(texto.data()), static_cast<int>(texto.size()));
    if (n < 0)
        return {};
    // EVP_DecodeBlock counts padding as decoded zero bytes, so one byte comes off per trailing
    // '='. For example, "QQ==" decodes to 3, and two '=' leave 1.
    std::size_t iguais = texto.size() - texto.find_last_not_of('=') - 1;
    s.resize(static_cast<std::size_t>(n) - iguais);
    return s;
}

// Each byte becomes one little-endian 16-bit unit with a zero high byte, so "ab" becomes
// 'a',0,'b',0.
std::string Utf16(const std::string& texto) {
    std::string s;
    for (char c : texto) {
        s += c;
        s += '\0';
    }
    return s;
}

// Reads two bytes little-endian. The callers check the message size first, and && stops before any
// read past the end.
unsigned U16(const std::string& m, std::size_t pos) {
    return static_cast<unsigned char>(m[pos]) | static_cast<unsigned char>(m[pos + 1]) << 8;
}

unsigned long U32(const std::string& m, std::size_t pos) {
    return U16(m, pos) | static_cast<unsigned long>(U16(m, pos + 2)) << 16;
}

// Writes four bytes little-endian; m must already hold pos+4 bytes.
void Poe32(std::string& m, std::size_t pos, unsigned long v) {
    for (int i = 0; i < 4; ++i)
        m[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool ComecaCom(const std::string& s, const std::string& prefixo) {
    return s.compare(0, prefixo.size(), prefixo) == 0;
}

} // namespace

// Started only after m_config is built, since the connection threads read it.
ProxyFalso::ProxyFalso(ConfigProxy config) : PontoFalso(0), m_config(std::move(config)) {
    Inicia();
}

// Joins every thread here, while m_config and the recorded vectors still exist.
ProxyFalso::~ProxyFalso() {
    Para();
}

std::vector<std::string> ProxyFalso::Pedidos() const {
    std::lock_guard trava(m_mutex);
    return m_pedidos;
}

std::vector<std::string> ProxyFalso::Esquemas() const {
    std::lock_guard trava(m_mutex);
    return m_esquemas;
}

int ProxyFalso::Tuneis() const {
    std::lock_guard trava(m_mutex);
    return m_tuneis;
}

// A read that times out (-1) just loops, so a silent client is waited on until it closes or the
// peer stops. More than 8000 bytes without a blank line fails with an error.
bool ProxyFalso::LePedido(int soquete, std::string& entrada, std::string& pedido) {
    std::size_t fim;
    while ((fim = entrada.find("\n\n")) == std::string::npos) {
        if (entrada.size() > 8'000) {
            RegistraErro("pedido sem fim");
            return false;
        }
        int r = Le(soquete, entrada);
        if (r == 0 || parando())
            return false;
    }
    // The request keeps its blank line, and bytes after it stay for the tunnel. For example,
    // "A\n\nB" gives "A\n\n" and leaves "B".
    pedido = entrada.substr(0, fim + 2);
    entrada.erase(0, fim + 2);
    std::lock_guard trava(m_mutex);
    m_pedidos.push_back(pedido);
    return true;
}

// Every answer is HTTP/1.0 with an empty body. Lines end in fimLinha, so a test can send bare LF.
void ProxyFalso::Responde(int soquete, const std::string& situacao,
                          const std::vector<std::string>& cabecalhos) {
    const std::string& f = m_config.fimLinha;
    std::string texto = "HTTP/1.0 " + situacao + f;
    for (const auto& c : cabecalhos)
        texto += c + f;
    texto += "Content-Length: 0" + f + f;
    Envia(soquete, texto);
}

void ProxyFalso::Tunel(int soquete, const std::string& resto) {
    const auto doisPontos = m_config.destino.rfind(':');
    int alvo = Conecta(m_config.destino.substr(0, doisPontos),
                       static_cast<std::uint16_t>(std::stoi(m_config.destino.substr(doisPontos + 1))));
    if (alvo < 0) {
        RegistraErro("destino do tunel fora do ar");
        Responde(soquete, "502 Bad Gateway", {});
        return;
    }
    {
        std::lock_guard trava(m_mutex);
        ++m_tuneis;
    }
    Responde(soquete, "200 Connection established", {});
    // Bytes the client sent after its request reach the destination first. If that send fails,
    // nothing is relayed.
    if (resto.empty() || Envia(alvo, resto))
        Encaminha(soquete, alvo);
    Fecha(alvo);
}

// Type 1 with flags 0xB203, 8-bit names, the workstation at offset 32 and then the domain. For
// example, "WS" and "DOM" give 37 bytes and a domain offset of 34.
bool ProxyFalso::ConfereNegociacao(const std::string& m) {
    const std::string& w = m_config.estacao;
    const std::string& d = m_config.dominio;
    bool ok = m.size() == 32 + w.size() + d.size() && m.compare(0, 8, std::string("NTLMSSP\0", 8)) == 0 &&
              U32(m, 8) == 1 && U32(m, 12) == 0xB203 && U16(m, 16) == d.size() && U16(m, 18) == d.size() &&
              U32(m, 20) == 32 + w.size() && U16(m, 24) == w.size() && U16(m, 26) == w.size() &&
              U32(m, 28) == 32 && m.compare(32, std::string::npos, w + d) == 0;
    if (!ok)
        RegistraErro("mensagem de negociacao NTLM fora do formato");
    return ok;
}

// Type 3 with flags 0x8201, UTF-16LE names from offset 64, then the 24-byte LM and NT responses,
// and an empty session key at the end. With one-letter names, the names end at 70, NT starts at 94
// and the size is 118.
bool ProxyFalso::ConfereAutenticacao(const std::string& m) {
    const std::string d = Utf16(m_config.dominio), u = Utf16(m_config.usuario), w = Utf16(m_config.estacao);
    const std::size_t nomes = 64 + d.size() + u.size() + w.size();
    auto campo = [&](std::size_t pos, std::size_t tamanho, std::size_t deslocamento) {
        return U16(m, pos) == tamanho && U16(m, pos + 2) == tamanho && U32(m, pos + 4) == deslocamento;
    };
    if (m.size() != nomes + 48 || m.compare(0, 8, std::string("NTLMSSP\0", 8)) != 0 || U32(m, 8) != 3 ||
        !campo(12, 24, nomes) || !campo(20, 24, nomes + 24) || !campo(28, d.size(), 64) ||
        !campo(36, u.size(), 64 + d.size()) || !campo(44, w.size(), 64 + d.size() + u.size()) ||
        !campo(52, 0, nomes + 48) || U32(m, 60) != 0x8201 || m.compare(64, nomes - 64, d + u + w) != 0) {
        RegistraErro("mensagem de autenticacao NTLM fora do formato");
        return false;
    }
    // The configured responses are compared only once the layout holds.
    const std::string lm(reinterpret_cast<const char*>(m_config.lm.data()), 24);
    const std::string nt(reinterpret_cast<const char*>(m_config.nt.data()), 24);
    if (m.compare(nomes, 24, lm) != 0 || m.compare(nomes + 24, 24, nt) != 0) {
        RegistraErro("respostas NTLM erradas");
        return false;
    }
    return true;
}

void ProxyFalso::Atende(int soquete, int numero) {
    const ConfigProxy& c = m_config;
    const std::string inicio = "CONNECT " + c.destino;
    const std::string primeiro = inicio + " HTTP/1.0\n" + kAgente + "\n";
    const std::string basic =
        inicio + " HTTP/1.1\n" + kAgente + "Proxy-Connection: Keep-Alive\n" + "Proxy-authorization: Basic ";
    const std::string ntlm =
        inicio + " HTTP/1.0\n" + kAgente + "Proxy-Connection: Keep-Alive\n" + "Proxy-authorization: NTLM ";
    const bool ofereceBasic =
        c.modo == ModoProxy::Basic || c.modo == ModoProxy::NtlmEBasic || c.modo == ModoProxy::BasicENtlm;
    const bool ofereceNtlm =
        c.modo == ModoProxy::Ntlm || c.modo == ModoProxy::NtlmEBasic || c.modo == ModoProxy::BasicENtlm;
    const std::string cabBasic = "Proxy-Authenticate: Basic realm=\"zub\"";
    const std::string cabNtlm = "Proxy-Authenticate: NTLM";

    std::string entrada, pedido;
    if (!LePedido(soquete, entrada, pedido))
        return;

    // The value after the scheme, up to the blank line.
    auto valor = [&](const std::string& prefixo) {
        // The text after the prefix, without the closing "\n\n".
        return pedido.substr(prefixo.size(), pedido.size() - prefixo.size() - 2);
    };

    // Only the exact first request gets the mode's answer. After each answer Atende returns and
    // the socket is closed, so a Basic retry comes on a new connection.
    if (pedido == primeiro) {
        switch (c.modo) {
        case ModoProxy::Abre:
            Tunel(soquete, entrada);
            return;
        case ModoProxy::Basic:
            Responde(soquete, "407 Proxy Authentication Required", {cabBasic});
            return;
        case ModoProxy::Ntlm:
            Responde(soquete, "407 Proxy Authentication Required", {cabNtlm});
            return;
        case ModoProxy::NtlmEBasic:
            Responde(soquete, "407 Proxy Authentication Required", {cabNtlm, cabBasic});
            return;
        case ModoProxy::BasicENtlm:
            Responde(soquete, "407 Proxy Authentication Required", {cabBasic, cabNtlm});
            return;
        case ModoProxy::SoDigest:
            Responde(soquete, "407 Proxy Authentication Required",
                     {"Proxy-Authenticate: Digest realm=\"zub\", nonce=\"abc\", qop=\"auth\""});
            return;
        case ModoProxy::SemCabecalho:
            Responde(soquete, "407 Proxy Authentication Required", {});
            return;
        case ModoProxy::Proibe:
            Responde(soquete, "403 Forbidden", {});
            return;
        // Returning without a reply lets the base close the socket unanswered.
        case ModoProxy::FechaCalado:
            return;
        }
    }

    if (ComecaCom(pedido, basic)) {
        {
            std::lock_guard trava(m_mutex);
            m_esquemas.push_back("basic");
        }
        if (!ofereceBasic)
            RegistraErro("Basic sem ter sido oferecido");
        // The credential is checked even when Basic was not offered, so both errors can be
        // recorded.
        const bool certo = DeBase64(valor(basic)) == c.credencialBasic;
        if (!certo)
            RegistraErro("credencial Basic errada: " + DeBase64(valor(basic)));
        if (certo && ofereceBasic && !c.recusaAutenticado)
            Tunel(soquete, entrada);
        else
            Responde(soquete, "403 Forbidden", {});
        return;
    }

    if (ComecaCom(pedido, ntlm)) {
        {
            std::lock_guard trava(m_mutex);
            m_esquemas.push_back("ntlm");
        }
        if (!ofereceNtlm)
            RegistraErro("NTLM sem ter sido oferecido");
        if (!ConfereNegociacao(DeBase64(valor(ntlm)))) {
            Responde(soquete, "403 Forbidden", {});
            return;
        }
        // A 48-byte type-2 message: an empty target name pointing at 48, flags 0x8201, the
        // configured challenge at 24, and an empty target-info buffer whose offset is also 48.
        std::string desafio(48, '\0');
        std::memcpy(desafio.data(), "NTLMSSP", 8);
        Poe32(desafio, 8, 2);
        Poe32(desafio, 16, 48); // empty target name at the end
        Poe32(desafio, 20, 0x8201);
        std::memcpy(desafio.data() + 24, c.desafio.data(), 8);
        Poe32(desafio, 44, 48);
        Responde(soquete, "407 Proxy Authentication Required",
                 {"Proxy-Authenticate: NTLM " + c.tokenDesafio.value_or(Base64(desafio))});
        // The authenticate message must come on this same connection.
        if (!LePedido(soquete, entrada, pedido))
            return;
        // A second request without the NTLM prefix is refused with no error of its own.
        const bool certo = ComecaCom(pedido, ntlm) && ConfereAutenticacao(DeBase64(valor(ntlm)));
        if (certo && !c.recusaAutenticado)
            Tunel(soquete, entrada);
        else
            Responde(soquete, "403 Forbidden", {});
        return;
    }

    // This includes a first request that differs from the expected text by a single byte.
    RegistraErro("conexao " + std::to_string(numero) + ": pedido inesperado: " + pedido);
    Responde(soquete, "400 Bad Request", {});
}

} // namespace qnt500::teste
