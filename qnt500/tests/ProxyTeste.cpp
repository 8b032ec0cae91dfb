// The proxy tunnel: base64, the NTLM version 1 computations against the published vector, the
// NTLM messages, and the whole tunnel against the fake proxy in each of its modes.
#include "qnt500/tests/RedeTeste.h"

#include "qnt500/Proxy.h"
#include "qnt500/tests/ProxyFalso.h"

using namespace qnt500;
using namespace qnt500::teste;

namespace {

std::string HexDe(const std::uint8_t* p, std::size_t n) {
    return Hex(p, n);
}

// Each pair is checked both ways: encoding the text must give the base64, and decoding the base64
// must return the byte count and give the text back. The empty pair shows that empty input returns
// 0 and gives an empty output.
TEST(QntBase64, VetoresDoRfc4648) {
    const std::pair<std::string, std::string> casos[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [texto, base64] : casos) {
        EXPECT_EQ(CodificaBase64(reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size()), base64);
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(DecodificaBase64(base64, bytes), static_cast<int>(texto.size()));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), texto);
    }
}

// Checks how the decoder departs from plain base64 in the ways proxy replies need. A length not
// divisible by 4 is refused with Base64TamanhoInvalido, a blank is read as '+', decoding ends at
// the first '=', and a character outside the alphabet gives -1.
TEST(QntBase64, DecodificacaoComoOProxyPrecisa) {
    std::vector<std::uint8_t> bytes{1, 2, 3};
    // Five characters, not a multiple of 4.
    EXPECT_EQ(DecodificaBase64("Zm9vY", bytes), Base64TamanhoInvalido);
    EXPECT_EQ(bytes.size(), 3u); // nothing written
    // A blank stands for "+" (0x3e -> 0xfb...).
    EXPECT_EQ(DecodificaBase64("+/8=", bytes), 2);
    // A fresh vector, so the comparison below shows the blank decoded to the same two bytes rather
    // than to leftovers.
    std::vector<std::uint8_t> comBranco;
    EXPECT_EQ(DecodificaBase64(" /8=", comBranco), 2);
    EXPECT_EQ(comBranco, bytes);
    // It stops at the first "=".
    EXPECT_EQ(DecodificaBase64("Zg==Zm9v", bytes), 1);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'f'}));
    // '*' is outside the alphabet. The input has four characters, so it fails on its content,
    // giving -1 rather than the length refusal.
    EXPECT_EQ(DecodificaBase64("Zm*v", bytes), -1);
}

// ChaveDesDe7 spreads the 56 input bits over eight bytes of seven bits each, and sets the low bit
// so that each byte has an odd number of ones. All zeros give 0x01 in every byte, and all ones
// give 0xfe, whose seven ones are already odd.
TEST(QntNtlm, ChaveDesDe7ComParidadeImpar) {
    const std::uint8_t zeros[7] = {};
    std::uint8_t chave[8];
    ChaveDesDe7(zeros, chave);
    EXPECT_EQ(HexDe(chave, 8), "0101010101010101");
    const std::uint8_t uns[7] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    ChaveDesDe7(uns, chave);
    EXPECT_EQ(HexDe(chave, 8), "fefefefefefefefe");
    // The first input bit lands as 0x80 in the first byte, which is already odd, so its low bit
    // stays 0. The last input bit lands as 0x02 in the eighth byte, one place above the parity
    // bit. The bytes between carry no bits and get 0x01.
    const std::uint8_t bits[7] = {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
    ChaveDesDe7(bits, chave);
    EXPECT_EQ(HexDe(chave, 8), "8001010101010102");
}

// The NTLM v1 vector published in Microsoft's [MS-NLMP] (4.2.2): user "User", domain "Domain",
// password "Password", server challenge 0123456789abcdef.
const std::uint8_t kDesafio[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
// The two 24-byte responses of that vector, in hex: the LM and NT responses for "Password" against
// kDesafio.
const char kLmPublicada[] = "98def7b87f88aa5dafe2df779688a172def11c7d5ccdef13";
const char kNtPublicada[] = "67c43011f30298a2ad35ece64f16331c44bdbed927841f94";

// The two 16-byte hashes are checked first, so that a wrong hash can be told apart from a wrong
// response computation.
TEST(QntNtlm, VetorPublicadoDoNtlmV1) {
    std::uint8_t hash[16];
    HashLm("Password", hash);
    EXPECT_EQ(HexDe(hash, 16), "e52cac67419a9a224a3b108f3fa6cb6d");
    HashNt("Password", hash);
    EXPECT_EQ(HexDe(hash, 16), "a4f49c406510bdcab6824ee7c30fd852");

    std::uint8_t lm[24], nt[24];
    CalculaRespostasNtlm("Password", kDesafio, lm, nt);
    EXPECT_EQ(HexDe(lm, 24), kLmPublicada);
    EXPECT_EQ(HexDe(nt, 24), kNtPublicada);
}

// An empty password must still give a full 16-byte hash of each kind.
TEST(QntNtlm, SenhasVaziaELonga) {
    std::uint8_t hash[16];
    HashLm("", hash);
    EXPECT_EQ(HexDe(hash, 16), "aad3b435b51404eeaad3b435b51404ee");
    HashNt("", hash);
    EXPECT_EQ(HexDe(hash, 16), "31d6cfe0d16ae931b73c59d7e0c089c0");

    // Fifteen characters: the LM hash takes the first 14 (in capitals), the NT hash all of them.
    std::uint8_t lm15[16], lm14[16], nt15[16], nt14[16];
    HashLm("abcdefghijklmno", lm15);
    HashLm("ABCDEFGHIJKLMN", lm14);
    HashNt("abcdefghijklmno", nt15);
    HashNt("abcdefghijklmn", nt14);
    EXPECT_EQ(HexDe(lm15, 16), HexDe(lm14, 16));
    // The NT pair compares 15 against 14 characters of the same lowercase text, so a difference
    // can only come from the extra character.
    EXPECT_NE(HexDe(nt15, 16), HexDe(nt14, 16));
}

// The expected message is built field by field. The domain field gives length 6 at offset 0x27 =
// 39, and the workstation field gives length 7 at offset 0x20 = 32. So "ESTACAO" follows the
// 32-byte header directly, and "Domain" follows its seven bytes, both in single-byte characters.
TEST(QntNtlm, MensagemDeNegociacao) {
    const std::string m = MensagemNegociacao("ESTACAO", "Domain");
    const std::string esperado = std::string("NTLMSSP\0", 8) + std::string("\x01\0\0\0", 4) +
                                 std::string("\x03\xb2\0\0", 4) + std::string("\x06\0\x06\0", 4) +
                                 std::string("\x27\0\0\0", 4) + std::string("\x07\0\x07\0", 4) +
                                 std::string("\x20\0\0\0", 4) + "ESTACAODomain";
    // The comparison is made in hex so that a failure prints bytes that contain NULs in readable
    // form.
    EXPECT_EQ(Hex(m.data(), m.size()), Hex(esperado.data(), esperado.size()));
}

TEST(QntNtlm, MensagemDeAutenticacao) {
    std::uint8_t lm[24], nt[24];
    // The responses are filled with distinct known bytes so that each one can be found in the
    // message.
    for (int i = 0; i < 24; ++i) {
        lm[i] = static_cast<std::uint8_t>(i);
        nt[i] = static_cast<std::uint8_t>(0x80 + i);
    }
    const std::string m = MensagemAutenticacao("Domain", "User", "WS", lm, nt);
    // The size is the 64-byte header, the names in two-byte characters ("Domain" 12, "User" 8,
    // "WS" 4), and the two 24-byte responses.
    ASSERT_EQ(m.size(), 64u + 12 + 8 + 4 + 48);
    // Little-endian readers of 16- and 32-bit fields at a byte offset.
    auto u16 = [&](std::size_t p) {
        return static_cast<unsigned char>(m[p]) | static_cast<unsigned char>(m[p + 1]) << 8;
    };
    auto u32 = [&](std::size_t p) {
        return static_cast<unsigned>(u16(p)) | static_cast<unsigned>(u16(p + 2)) << 16;
    };
    EXPECT_EQ(m.substr(0, 8), std::string("NTLMSSP\0", 8));
    EXPECT_EQ(u32(8), 3u);
    // The offset where the names end and the LM response begins: 64 + 12 + 8 + 4 = 88.
    const unsigned nomes = 64 + 12 + 8 + 4;
    // Each row gives the offset of a field descriptor, the length expected in both of its 16-bit
    // halves, and where its data starts. They are: LM 24 bytes at 88, NT 24 at 112, domain 12 at
    // 64, user 8 at 76, workstation 4 at 84, and an empty field at 136, the very end of the
    // message.
    const unsigned campos[][3] = {{12, 24, nomes}, {20, 24, nomes + 24}, {28, 12, 64},
                                  {36, 8, 76},     {44, 4, 84},          {52, 0, nomes + 48}};
    for (const auto& c : campos) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(u16(c[0]), c[1]);
        EXPECT_EQ(u16(c[0] + 2), c[1]);
        EXPECT_EQ(u32(c[0] + 4), c[2]);
    }
    EXPECT_EQ(u32(60), 0x8201u);
    // The names are written as 16-bit little-endian characters: domain, user and workstation, back
    // to back.
    EXPECT_EQ(m.substr(64, 24), std::string("D\0o\0m\0a\0i\0n\0U\0s\0e\0r\0W\0S\0", 24));
    EXPECT_EQ(m.substr(nomes, 24), std::string(reinterpret_cast<char*>(lm), 24));
    EXPECT_EQ(m.substr(nomes + 24, 24), std::string(reinterpret_cast<char*>(nt), 24));
}

// The split happens at the first backslash only. Without one, the whole text is the domain and the
// user is empty, and later backslashes stay in the user. An empty user still gives a message whose
// user field has length 0.
TEST(QntNtlm, DominioSemBarraNaoTemUsuario) {
    std::string d, u;
    SeparaDominioUsuario("DOMINIO", d, u);
    EXPECT_EQ(d, "DOMINIO");
    EXPECT_EQ(u, "");
    SeparaDominioUsuario("DOM\\us\\er", d, u);
    EXPECT_EQ(d, "DOM");
    EXPECT_EQ(u, "us\\er");
    std::uint8_t r[24] = {};
    const std::string m = MensagemAutenticacao("DOMINIO", "", "WS", r, r);
    EXPECT_EQ(m[36], 0);
    EXPECT_EQ(m[37], 0);
}

// The plain CONNECT and the NTLM one say HTTP/1.0, while the Basic one says HTTP/1.1. Each line
// ends with LF alone, and a blank line ends the request.
TEST(QntNtlm, TextosDosPedidos) {
    EXPECT_EQ(PedidoConnect("srv", 15400),
              "CONNECT srv:15400 HTTP/1.0\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows 98)\n\n");
    EXPECT_EQ(PedidoBasic("srv", 1, "QUJD"),
              "CONNECT srv:1 HTTP/1.1\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows 98)\n"
              "Proxy-Connection: Keep-Alive\nProxy-authorization: Basic QUJD\n\n");
    EXPECT_EQ(PedidoNtlm("srv", 1, "TlRM"),
              "CONNECT srv:1 HTTP/1.0\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows 98)\n"
              "Proxy-Connection: Keep-Alive\nProxy-authorization: NTLM TlRM\n\n");
}

// A 407 whose NTLM header carries `token`.
std::string Resposta407(const std::string& token, const std::string& fim = "\r\n") {
    // Every line ends with `fim`, so passing "\n" gives the same reply in LF-only lines.
    return "HTTP/1.0 407 Proxy Authentication Required" + fim + "Proxy-Authenticate: NTLM " + token + fim +
           "Content-Length: 0" + fim + fim;
}

// A challenge message of `tamanho` bytes with the server challenge 0123456789abcdef at 24-31.
std::string TokenDesafio(std::size_t tamanho) {
    // The filler byte 0x5a fills everything except the signature and the challenge.
    std::string m(tamanho, '\x5a');
    // Copies eight bytes: the seven letters and their terminating NUL.
    std::memcpy(m.data(), "NTLMSSP", 8);
    // Below 32 bytes the whole challenge does not fit, so none is written and the token must be
    // refused.
    if (tamanho >= 32)
        std::memcpy(m.data() + 24, kDesafio, 8);
    return CodificaBase64(reinterpret_cast<const std::uint8_t*>(m.data()), m.size());
}

// Each case wraps a token in a reply and states whether DesafioNtlm must accept it. An accepted
// case must also yield the challenge bytes that TokenDesafio wrote. Refusals cover: tokens under
// 32 bytes, lengths not divisible by 4, a foreign character, a status other than 407, and a
// challenge sent under a header other than Proxy-Authenticate.
TEST(QntNtlm, DesafioSoDeTokenValidoComTrintaEDoisBytes) {
    struct Caso {
        const char* nome;
        std::string resposta;
        bool aceito;
    };
    // 48 bytes encode to 64 characters. The "=" and "*" cases below keep that length, so only
    // their content can make them fail.
    const std::string valido = TokenDesafio(48);
    const Caso casos[] = {
        {"48 bytes", Resposta407(valido), true},
        {"linhas de so LF", Resposta407(valido, "\n"), true},
        {"exatamente 32 bytes", Resposta407(TokenDesafio(32)), true},
        // 350 bytes decode to the same number as the decoder's length refusal.
        {"350 bytes", Resposta407(TokenDesafio(350)), true},
        {"31 bytes", Resposta407(TokenDesafio(31)), false},
        {"comprimento que nao e multiplo de 4", Resposta407("abc"), false},
        {"token vazio", Resposta407(""), false},
        {"so o retorno de carro", "HTTP/1.0 407 X\r\nProxy-Authenticate: NTLM\r\n\r\n", false},
        {"um caractere a mais", Resposta407(valido + "A"), false},
        {"caractere fora do alfabeto", Resposta407("*" + valido.substr(1)), false},
        {"igual no meio", Resposta407(valido.substr(0, 8) + "====" + valido.substr(12)), false},
        {"token cortado em 500 caracteres", Resposta407(TokenDesafio(378)), true},
        {"situacao 200", "HTTP/1.0 200 OK\r\nProxy-Authenticate: NTLM " + valido + "\r\n\r\n", false},
        {"sem proxy-authenticate", "HTTP/1.0 407 X\r\nWWW-Authenticate: NTLM " + valido + "\r\n\r\n", false},
        {"resposta curta", "HTTP/1.0 40", false},
        {"resposta vazia", "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Zeroed first, so an accepted case that never wrote the challenge cannot match the
        // expected hex.
        std::uint8_t desafio[8] = {};
        ASSERT_EQ(DesafioNtlm(c.resposta, desafio), c.aceito);
        if (c.aceito) {
            EXPECT_EQ(HexDe(desafio, 8), "0123456789abcdef");
        }
    }
}

// NTLM wins even when it is offered after Basic. The header name and the scheme are matched in any
// case, and a scheme that is not handled, or empty input, gives 0.
TEST(QntNtlm, EsquemaPedidoPeloProxy) {
    EXPECT_EQ(EsquemaPedido("HTTP/1.0 407 X\r\nProxy-Authenticate: Basic realm=x\r\n"
                            "Proxy-Authenticate: NTLM\r\n\r\n"),
              EsquemaNtlm);
    EXPECT_EQ(EsquemaPedido("HTTP/1.0 407 X\r\nproxy-authenticate: BASIC realm=x\r\n\r\n"), EsquemaBasic);
    EXPECT_EQ(EsquemaPedido("HTTP/1.0 407 X\r\nProxy-Authenticate: Digest x\r\n\r\n"), 0);
    // "ntlm" before the header does not count.
    EXPECT_EQ(EsquemaPedido("HTTP/1.0 407 NTLM\r\nProxy-Authenticate: Digest\r\n\r\n"), 0);
    EXPECT_EQ(EsquemaPedido(""), 0);
}

// The tunnel through the fake proxy to the fake server.
class QntProxy : public RedeTeste {
protected:
    // The fake server gets Eco as its handler. The tests then expect the request data, "PELO
    // TUNEL", back in the buffer after an exchange.
    void SetUp() override {
        RedeTeste::SetUp();
        servidor->DefineTratador(Eco);
    }
    // The fake proxy's errors are checked before it is destroyed. A test that expects errors
    // resets `proxy` itself, so this check is skipped for it.
    void TearDown() override {
        if (proxy) {
            EXPECT_TRUE(proxy->Erros().empty()) << Junta(proxy->Erros());
        }
        proxy.reset();
        RedeTeste::TearDown();
    }

    // The fake proxy is told where to tunnel (the fake server) and the exact Basic credential,
    // domain, user and station to expect. It also gets the LM and NT responses of the published
    // vector, which "Password" produces against kDesafio.
    ConfigProxy Config(ModoProxy modo) {
        ConfigProxy c;
        c.modo = modo;
        c.destino = "127.0.0.1:" + std::to_string(servidor->porta());
        c.credencialBasic = "Domain\\User:Password";
        c.dominio = "Domain";
        c.usuario = "User";
        c.estacao = NomeEstacao();
        auto lm = DeHex(kLmPublicada), nt = DeHex(kNtPublicada);
        std::copy(lm.begin(), lm.end(), c.lm.begin());
        std::copy(nt.begin(), nt.end(), c.nt.begin());
        return c;
    }

    // The strings whose c_str() pointers go into DadosProxy are kept in members, so those pointers
    // stay valid after this function returns. The buffer holds "PELO TUNEL" in 10 200 bytes, and
    // the header announces 10 bytes of data.
    int Troca(const std::string& domUsuarRede = "Domain\\User", const std::string& senha = "Password") {
        m_dom = domUsuarRede;
        m_senha = senha;
        DadosProxy p;
        p.porta = proxy->porta();
        p.maquina = "127.0.0.1";
        p.domUsuarRede = m_dom.c_str();
        p.senha = m_senha.c_str();
        buffer = std::make_unique<Area>("PELO TUNEL", 10'200);
        std::string cab = Cabecalho(10);
        return RedeTeste::Troca(*buffer, cab, 2, 1, 1, p);
    }

    std::unique_ptr<ProxyFalso> proxy;
    std::unique_ptr<Area> buffer;
    std::string m_dom, m_senha;
};

// Without authentication, the fake proxy sees a single CONNECT and opens one tunnel.
TEST_F(QntProxy, TunelAbertoSemCredenciais) {
    proxy = std::make_unique<ProxyFalso>(Config(ModoProxy::Abre));
    ASSERT_EQ(Troca(), 1);
    EXPECT_EQ(buffer->str(0, 10), "PELO TUNEL");
    EXPECT_EQ(proxy->Pedidos(), std::vector<std::string>{PedidoConnect("127.0.0.1", servidor->porta())});
    EXPECT_TRUE(proxy->Esquemas().empty());
    EXPECT_EQ(proxy->Tuneis(), 1);
    EXPECT_EQ(servidor->Pedidos().size(), 1u);
    // The connection stays open through the tunnel for the next exchange.
    std::string cab = Cabecalho(10);
    // No proxy details this time: the exchange must reuse the open slot, so the count of
    // connections stays at 1.
    ASSERT_EQ(RedeTeste::Troca(*buffer, cab, 2, 1, 1, {}), 1);
    EXPECT_EQ(proxy->Conexoes(), 1);
}

// The first request carries no credential. The second carries the Basic one and comes on a second
// connection.
TEST_F(QntProxy, Basic) {
    proxy = std::make_unique<ProxyFalso>(Config(ModoProxy::Basic));
    ASSERT_EQ(Troca(), 1);
    EXPECT_EQ(buffer->str(0, 10), "PELO TUNEL");
    auto pedidos = proxy->Pedidos();
    ASSERT_EQ(pedidos.size(), 2u);
    // base64 of "Domain\User:Password"
    EXPECT_EQ(pedidos[1], PedidoBasic("127.0.0.1", servidor->porta(), "RG9tYWluXFVzZXI6UGFzc3dvcmQ="));
    EXPECT_EQ(proxy->Esquemas(), std::vector<std::string>{"basic"});
    EXPECT_EQ(proxy->Conexoes(), 2);
}

// The fake proxy expects the credential with a trailing colon, so an empty password must still be
// joined with ':'.
TEST_F(QntProxy, BasicComSenhaVaziaTerminaEmDoisPontos) {
    auto c = Config(ModoProxy::Basic);
    c.credencialBasic = "Domain\\User:";
    proxy = std::make_unique<ProxyFalso>(c);
    ASSERT_EQ(Troca("Domain\\User", ""), 1);
}

// Three requests (the bare CONNECT, the negotiation and the authentication) end in one tunnel.
TEST_F(QntProxy, NtlmComOVetorPublicado) {
    proxy = std::make_unique<ProxyFalso>(Config(ModoProxy::Ntlm));
    ASSERT_EQ(Troca(), 1);
    EXPECT_EQ(buffer->str(0, 10), "PELO TUNEL");
    EXPECT_EQ(proxy->Esquemas(), (std::vector<std::string>{"ntlm"}));
    EXPECT_EQ(proxy->Pedidos().size(), 3u);
    EXPECT_EQ(proxy->Tuneis(), 1);
}

TEST_F(QntProxy, NtlmComRespostaEmLinhasDeSoLf) {
    auto c = Config(ModoProxy::Ntlm);
    c.fimLinha = "\n";
    proxy = std::make_unique<ProxyFalso>(c);
    ASSERT_EQ(Troca(), 1);
}

// ReiniciaTransporte drops the previous mode's connection. Errors are checked inside the loop
// because TearDown sees only the last proxy.
TEST_F(QntProxy, AsDuasOfertasEmQualquerOrdemLevamANtlm) {
    for (ModoProxy modo : {ModoProxy::NtlmEBasic, ModoProxy::BasicENtlm}) {
        ReiniciaTransporte();
        proxy = std::make_unique<ProxyFalso>(Config(modo));
        ASSERT_EQ(Troca(), 1);
        EXPECT_EQ(proxy->Esquemas(), (std::vector<std::string>{"ntlm"}));
        EXPECT_TRUE(proxy->Erros().empty()) << Junta(proxy->Erros());
    }
}

// Every case must end in code 24, with the proxy error text at data position 200. This follows
// three attempts separated by two 10-second pauses, and leaves slot 1 disconnected with socket -1
// and no tunnel opened.
TEST_F(QntProxy, FalhasDoTunelDao0024) {
    struct Caso {
        const char* nome;
        ModoProxy modo;
        bool recusa;
        std::string senha;
    };
    const Caso casos[] = {
        {"so Digest", ModoProxy::SoDigest, false, "Password"},
        {"407 sem proxy-authenticate", ModoProxy::SemCabecalho, false, "Password"},
        {"403", ModoProxy::Proibe, false, "Password"},
        {"403 ao pedido autenticado Basic", ModoProxy::Basic, true, "Password"},
        {"403 ao pedido autenticado NTLM", ModoProxy::Ntlm, true, "Password"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // pausas builds up across the loop, so it is cleared for each case.
        pausas.clear();
        auto config = Config(c.modo);
        config.recusaAutenticado = c.recusa;
        proxy = std::make_unique<ProxyFalso>(config);
        EXPECT_EQ(Troca("Domain\\User", c.senha), 24);
        EXPECT_EQ(buffer->str(200, 45), "Ocorreu um erro de conexao com a PROXY - 0024");
        EXPECT_EQ(pausas, (std::vector<int>{10, 10}));
        EXPECT_EQ(Slot(1).estConex, 0);
        EXPECT_EQ(Slot(1).soquete, -1);
        EXPECT_EQ(proxy->Tuneis(), 0);
        EXPECT_TRUE(proxy->Erros().empty()) << Junta(proxy->Erros());
    }
    // No case let a request reach the fake server.
    EXPECT_TRUE(servidor->Pedidos().empty());
}

// A proxy whose challenge cannot be used: the tunnel fails with 0024 on every attempt and no
// authentication message is sent (a token of three characters used to end the process).
TEST_F(QntProxy, DesafioNtlmMalformadoDa0024) {
    // Each token is refused only after the bare CONNECT and the negotiation.
    const std::pair<const char*, std::string> casos[] = {
        {"abc", "abc"},
        {"vazio", ""},
        {"curto", TokenDesafio(31)},
        {"fora do alfabeto", "TlRM*1NTUAACAAAA"},
    };
    for (const auto& [nome, token] : casos) {
        SCOPED_TRACE(nome);
        // Drops the connection left by the previous case.
        ReiniciaTransporte();
        pausas.clear();
        auto config = Config(ModoProxy::Ntlm);
        config.tokenDesafio = token;
        proxy = std::make_unique<ProxyFalso>(config);
        EXPECT_EQ(Troca(), 24);
        EXPECT_EQ(buffer->str(200, 45), "Ocorreu um erro de conexao com a PROXY - 0024");
        EXPECT_EQ(pausas, (std::vector<int>{10, 10}));
        EXPECT_EQ(Slot(1).soquete, -1);
        // First request and negotiation on each attempt, never an authentication message.
        EXPECT_EQ(proxy->Pedidos().size(), 6u);
        EXPECT_EQ(proxy->Esquemas(), std::vector<std::string>(3, "ntlm"));
        EXPECT_EQ(proxy->Tuneis(), 0);
    }
    EXPECT_TRUE(servidor->Pedidos().empty());
}

// A wrong password is sent and refused on each attempt, ending in 24.
TEST_F(QntProxy, CredencialErradaDa0024) {
    proxy = std::make_unique<ProxyFalso>(Config(ModoProxy::Basic));
    EXPECT_EQ(Troca("Domain\\User", "errada"), 24);
    // The proxy saw the wrong credential on each of the three attempts.
    EXPECT_EQ(proxy->Erros().size(), 3u);
    // Reset here so that TearDown does not demand an empty error list, which this test expects to
    // hold three entries.
    proxy.reset();
}

// A proxy that closes without replying makes the exchange return 18 rather than the proxy code 24.
// It is still tried three times: three connections and two pauses.
TEST_F(QntProxy, ProxyQueFechaSemResponderDaOCodigoDaLeitura) {
    proxy = std::make_unique<ProxyFalso>(Config(ModoProxy::FechaCalado));
    EXPECT_EQ(Troca(), 18);
    EXPECT_EQ(proxy->Conexoes(), 3);
    EXPECT_EQ(pausas, (std::vector<int>{10, 10}));
}

} // namespace
