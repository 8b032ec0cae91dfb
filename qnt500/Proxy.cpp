/*
 * Builds the HTTP CONNECT tunnel through a proxy and carries out the authentication the proxy asks
 * for. TunelProxy sends a CONNECT without credentials and reads one answer. On a 407 it picks the
 * scheme with EsquemaPedido, closes the socket, connects to the proxy again and hands over to
 * AutenticaProxy. Basic sends one request carrying base64 credentials. NTLM sends a type 1
 * message, takes the 8-byte challenge from the 407 with DesafioNtlm, derives the LM and NT
 * responses with DES and MD4, and sends a type 3 message on the same socket, expecting 200.
 */
#include "qnt500/Proxy.h"

#include "qnt500/Cripto.h"
#include "qnt500/Transporte.h"

#include <algorithm>
#include <cstring>
#include <netinet/in.h>

namespace qnt500 {

namespace {

// The standard base64 alphabet: a character's index is its 6-bit value, shared by the coder and
// the decoder.
const char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// strchr also finds the array's own terminator, so '\0' is refused explicitly; without that check
// it would decode as 64.
int ValorBase64(char c) {
    const char* p = std::strchr(kAlfabeto, c);
    return (c != '\0' && p) ? static_cast<int>(p - kAlfabeto) : -1;
}

// Low byte first: v = 0x0120 writes 0x20 then 0x01. Bits above 16 are dropped without notice.
void Poe16(std::string& m, std::size_t pos, std::size_t v) {
    m[pos] = static_cast<char>(v & 0xFF);
    m[pos + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Low byte first over four bytes: 32 + 6 = 38 writes 26 00 00 00.
void Poe32(std::string& m, std::size_t pos, std::size_t v) {
    for (int i = 0; i < 4; ++i)
        m[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A field of the authentication message: length, length again, offset.
void PoeCampo(std::string& m, std::size_t pos, std::size_t tamanho, std::size_t deslocamento) {
    // Eight bytes per field. A 6-byte domain at offset 64 fills pos..pos+7 with 06 00 06 00 40 00
    // 00 00.
    Poe16(m, pos, tamanho);
    Poe16(m, pos + 2, tamanho);
    Poe32(m, pos + 4, deslocamento);
}

// One answer of the proxy: a single read of at most 2,000 bytes.
int LeResposta(int soquete, std::string& resposta) {
    // One receive, bounded by the buffer's size and a 20-second deadline; nothing the proxy sends
    // after it is read here. On failure resposta keeps its earlier content, so callers must test
    // the code first.
    std::uint8_t area[TamRespostaProxy];
    PrazoResposta prazo(TempoRespostaProxy);
    std::size_t lidos = 0;
    int r = RecebeMensagem(prazo, lidos, sizeof area, soquete, area);
    if (r == TransporteOk)
        resposta.assign(reinterpret_cast<const char*>(area), lidos);
    return r;
}

// The first bytes of the answer in lower case, where the headers are looked for.
std::string Minusculas(const std::string& resposta) {
    // Only ASCII A-Z are folded, so every position matches the original answer; DesafioNtlm relies
    // on this to cut the token from resposta. A header beyond the first 500 bytes is never found.
    std::string s = resposta.substr(0, TamBuscaProxy);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool Envia(int soquete, const std::string& texto) {
    return EnviaTudo(soquete, texto.data(), texto.size());
}

int AutenticaBasic(int& soquete, int& estConex, int porta, const std::string& host,
                   const std::string& domUsuarRede, const std::string& senha) {
    // The whole domUsuarRede string goes in as given, domain and backslash included, then a colon
    // and the password.
    const std::string credencial = domUsuarRede + ":" + senha;
    const std::string pedido = PedidoBasic(
        host, porta,
        CodificaBase64(reinterpret_cast<const std::uint8_t*>(credencial.data()), credencial.size()));
    std::string resposta;
    // Any outcome other than a 200 in the first read closes the socket and gives CodErroProxy, a
    // read error included.
    if (!Envia(soquete, pedido) || LeResposta(soquete, resposta) != TransporteOk ||
        SituacaoProxy(resposta) != "200") {
        FecharSocket(soquete, estConex);
        return CodErroProxy;
    }
    estConex = 1;
    return TransporteOk;
}

// Two round trips on one socket: type 1, then the 407 with the challenge, then type 3, then a 200.
// Nothing closes the socket between them.
int AutenticaNtlm(int& soquete, int& estConex, int porta, const std::string& host,
                  const std::string& domUsuarRede, const std::string& senha, const std::string& estacao) {
    // Every failure of this exchange closes the socket and reports CodErroProxy, whatever code the
    // transport returned.
    auto falha = [&] {
        FecharSocket(soquete, estConex);
        return CodErroProxy;
    };
    std::string dominio, usuario;
    SeparaDominioUsuario(domUsuarRede, dominio, usuario);

    // The type 1 message carries the workstation and the domain; the user name goes only in type
    // 3.
    const std::string negociacao = MensagemNegociacao(estacao, dominio);
    std::string resposta;
    if (!Envia(soquete, PedidoNtlm(host, porta,
                                   CodificaBase64(reinterpret_cast<const std::uint8_t*>(negociacao.data()),
                                                  negociacao.size()))) ||
        LeResposta(soquete, resposta) != TransporteOk)
        return falha();
    std::uint8_t desafio[8];
    // An answer that is not a 407, or whose token is not a valid challenge, ends the exchange
    // here.
    if (!DesafioNtlm(resposta, desafio))
        return falha();

    std::uint8_t lm[24], nt[24];
    // LM and NT are 24 bytes each, both computed from the same challenge.
    CalculaRespostasNtlm(senha, desafio, lm, nt);
    const std::string autenticacao = MensagemAutenticacao(dominio, usuario, estacao, lm, nt);
    if (!Envia(soquete, PedidoNtlm(host, porta,
                                   CodificaBase64(reinterpret_cast<const std::uint8_t*>(autenticacao.data()),
                                                  autenticacao.size()))) ||
        LeResposta(soquete, resposta) != TransporteOk || SituacaoProxy(resposta) != "200")
        return falha();
    estConex = 1;
    return TransporteOk;
}

} // namespace

int TunelProxy(int& soquete, int& estConex, const sockaddr_in& proxy, const std::string& hostServidor,
               int portaServidor, const std::string& domUsuarRede, const std::string& senha) {
    auto fecha = [&](int codigo) {
        FecharSocket(soquete, estConex);
        return codigo;
    };
    // The first request carries no credentials; a 200 means the tunnel stands on this socket with
    // no authentication.
    if (!Envia(soquete, PedidoConnect(hostServidor, portaServidor)))
        return fecha(CodErroProxy);
    std::string resposta;
    int r = LeResposta(soquete, resposta);
    // A failed read keeps its own code instead of CodErroProxy.
    if (r != TransporteOk)
        return fecha(r);
    const std::string situacao = SituacaoProxy(resposta);
    if (situacao == "200") {
        estConex = 1;
        return TransporteOk;
    }
    // Any other status ends with CodErroProxy: a 403, for example, or an empty status from an
    // answer shorter than 12 bytes.
    if (situacao != "407")
        return fecha(CodErroProxy);

    const int esquema = EsquemaPedido(resposta);
    // A 407 whose first 500 bytes offer neither NTLM nor Basic cannot be answered.
    if (esquema == 0)
        return fecha(CodErroProxy);

    // The proxy answers the credentials on a new connection.
    FecharSocket(soquete, estConex);
    // Only CodCriacaoSoquete passes through; any other failure to reach the proxy again becomes
    // CodErroProxy.
    r = AbreConexao(proxy, soquete);
    if (r == CodCriacaoSoquete)
        return r;
    if (r != TransporteOk)
        return CodErroProxy;
    return AutenticaProxy(soquete, estConex, esquema, portaServidor, hostServidor, domUsuarRede, senha,
                          NomeEstacao());
}

int AutenticaProxy(int& soquete, int& estConex, int esquema, int portaServidor,
                   const std::string& hostServidor, const std::string& domUsuarRede, const std::string& senha,
                   const std::string& estacao) {
    try {
        // Any esquema other than EsquemaBasic, 0 included, takes the NTLM path.
        if (esquema == EsquemaBasic)
            return AutenticaBasic(soquete, estConex, portaServidor, hostServidor, domUsuarRede, senha);
        return AutenticaNtlm(soquete, estConex, portaServidor, hostServidor, domUsuarRede, senha, estacao);
    } catch (...) {
        // DES or MD4 missing: no socket is left open behind the error.
        FecharSocket(soquete, estConex);
        // The exception still reaches the caller after the socket is closed.
        throw;
    }
}

std::string SituacaoProxy(const std::string& resposta) {
    // For "HTTP/1.1 407 Proxy Authentication Required" characters 9-11 are "407". The start of the
    // answer is not checked.
    return resposta.size() >= 12 ? resposta.substr(9, 3) : std::string();
}

int EsquemaPedido(const std::string& resposta) {
    const std::string baixa = Minusculas(resposta);
    const auto cabecalho = baixa.find("proxy-authenticate");
    if (cabecalho == std::string::npos)
        return 0;
    // The search runs from the first "proxy-authenticate" to the end of the 500 bytes, so NTLM
    // wins even when Basic is offered first.
    if (baixa.find("ntlm", cabecalho) != std::string::npos)
        return EsquemaNtlm;
    if (baixa.find("basic", cabecalho) != std::string::npos)
        return EsquemaBasic;
    return 0;
}

bool DesafioNtlm(const std::string& resposta, std::uint8_t* desafio) {
    if (SituacaoProxy(resposta) != "407")
        return false;
    const std::string baixa = Minusculas(resposta);
    const auto cabecalho = baixa.find("proxy-authenticate");
    if (cabecalho == std::string::npos)
        return false;
    const auto ntlm = baixa.find("ntlm", cabecalho);
    if (ntlm == std::string::npos)
        return false;

    // The challenge token follows "NTLM" and the blanks after it, up to the end of its line.
    std::size_t i = ntlm + 4;
    // The cap of 500 characters is computed before the blanks are skipped, so it counts from just
    // after "NTLM".
    const std::size_t limite = std::min(resposta.size() - i, TamMaximoDesafio);
    while (i < resposta.size() && resposta[i] == ' ')
        ++i;
    std::string token;
    // The token stops at a blank, a form feed or a line feed. A carriage return does not stop it;
    // it is dropped below.
    while (i < resposta.size() && token.size() < limite && resposta[i] != ' ' && resposta[i] != '\f' &&
           resposta[i] != '\n')
        token += resposta[i++];
    // The carriage return of the line end is not part of the token; a proxy that ends its lines
    // with a bare line feed leaves none to drop.
    if (!token.empty() && token.back() == '\r')
        token.pop_back();
    // Only a token that decodes whole and holds the 8 bytes at 24-31 gives a challenge: a length
    // that is not a multiple of 4, a character outside the alphabet or a short message is refused.
    std::vector<std::uint8_t> mensagem;
    const int n = DecodificaBase64(token, mensagem);
    // 32 bytes are required so that offsets 24-31 exist.
    if (n < 0 || static_cast<std::size_t>(n) != mensagem.size() || mensagem.size() < TamMinimoDesafio)
        return false;
    std::memcpy(desafio, mensagem.data() + 24, 8);
    return true;
}

std::string PedidoConnect(const std::string& host, int porta) {
    // AgenteProxy ends with its own "\n", so the added "\n" is the blank line that ends the
    // request.
    return "CONNECT " + host + ":" + std::to_string(porta) + " HTTP/1.0\n" + AgenteProxy + "\n";
}

std::string PedidoBasic(const std::string& host, int porta, const std::string& credencial) {
    // The closing "\n\n" ends both the credential line and the header block.
    return "CONNECT " + host + ":" + std::to_string(porta) + " HTTP/1.1\n" + AgenteProxy +
           "Proxy-Connection: Keep-Alive\n" + "Proxy-authorization: Basic " + credencial + "\n\n";
}

std::string PedidoNtlm(const std::string& host, int porta, const std::string& mensagem) {
    return "CONNECT " + host + ":" + std::to_string(porta) + " HTTP/1.0\n" + AgenteProxy +
           "Proxy-Connection: Keep-Alive\n" + "Proxy-authorization: NTLM " + mensagem + "\n\n";
}

std::string CodificaBase64(const std::uint8_t* bytes, std::size_t tamanho) {
    std::string s;
    // Four characters for every three bytes, rounded up: 5 bytes reserve 8.
    s.reserve((tamanho + 2) / 3 * 4);
    // A last group of one byte gives two characters and "=="; a group of two bytes gives three
    // characters and "=". Bytes 'M','a' (0x4D 0x61) give 010011 010110 000100, which is "TWE=".
    for (std::size_t i = 0; i < tamanho; i += 3) {
        std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < tamanho)
            v |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < tamanho)
            v |= bytes[i + 2];
        s += kAlfabeto[(v >> 18) & 63];
        s += kAlfabeto[(v >> 12) & 63];
        s += i + 1 < tamanho ? kAlfabeto[(v >> 6) & 63] : '=';
        s += i + 2 < tamanho ? kAlfabeto[v & 63] : '=';
    }
    return s;
}

int DecodificaBase64(std::string_view texto, std::vector<std::uint8_t>& bytes) {
    // The length check counts the padding: "TWE=" passes, while "TWE" returns 350.
    if (texto.size() % 4 != 0)
        return Base64TamanhoInvalido;
    // Everything from the first "=" on is dropped, characters after it included; blanks are read
    // as "+".
    std::string t(texto.substr(0, texto.find('=')));
    std::replace(t.begin(), t.end(), ' ', '+');
    bytes.clear();
    for (std::size_t i = 0; i < t.size(); i += 4) {
        // A full group has n = 4; the last group after the cut has n of 2 or 3, with the missing
        // characters counting as zero bits. "TWE" gives n = 3 and v = 0x4D6100, hence bytes 0x4D
        // 0x61. A lone character yields no byte.
        const std::size_t n = std::min<std::size_t>(4, t.size() - i);
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            int c = 0;
            if (j < n && (c = ValorBase64(t[i + j])) < 0)
                return -1;
            v = v << 6 | static_cast<std::uint32_t>(c);
        }
        if (n >= 2)
            bytes.push_back(static_cast<std::uint8_t>(v >> 16));
        if (n >= 3)
            bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        if (n == 4)
            bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return static_cast<int>(bytes.size());
}

void SeparaDominioUsuario(const std::string& domUsuarRede, std::string& dominio, std::string& usuario) {
    const auto barra = domUsuarRede.find('\\');
    if (barra == std::string::npos) {
        dominio = domUsuarRede;
        usuario.clear();
        return;
    }
    dominio = domUsuarRede.substr(0, barra);
    usuario = domUsuarRede.substr(barra + 1);
}

std::string ExpandeUnicode(std::string_view texto) {
    // "ab" becomes 'a',0,'b',0. Bytes above 127 are copied as they are, without any conversion of
    // the character set.
    std::string s;
    s.reserve(texto.size() * 2);
    for (char c : texto) {
        s += c;
        s += '\0';
    }
    return s;
}

void ChaveDesDe7(const std::uint8_t* s, std::uint8_t* k) {
    k[0] = s[0];
    // Key byte i takes the low bits of s[i-1] shifted up and the high bits of s[i], seven bits per
    // byte.
    k[1] = static_cast<std::uint8_t>(s[0] << 7 | s[1] >> 1);
    k[2] = static_cast<std::uint8_t>(s[1] << 6 | s[2] >> 2);
    k[3] = static_cast<std::uint8_t>(s[2] << 5 | s[3] >> 3);
    k[4] = static_cast<std::uint8_t>(s[3] << 4 | s[4] >> 4);
    k[5] = static_cast<std::uint8_t>(s[4] << 3 | s[5] >> 5);
    k[6] = static_cast<std::uint8_t>(s[5] << 2 | s[6] >> 6);
    k[7] = static_cast<std::uint8_t>(s[6] << 1);
    // Bit 0 is set when the upper seven bits hold an even count of ones, so every byte ends with
    // an odd count: 0x00 becomes 0x01, while 0x02 stays 0x02.
    for (int i = 0; i < 8; ++i) {
        std::uint8_t b = k[i] & 0xFE;
        const int uns = __builtin_popcount(b);
        k[i] = static_cast<std::uint8_t>(b | (uns % 2 == 0 ? 1 : 0));
    }
}

void HashLm(const std::string& senha, std::uint8_t* hash) {
    static const std::uint8_t kTexto[8] = {'K', 'G', 'S', '!', '@', '#', '$', '%'};
    // The password is cut to 14 bytes and padded with zeros, and only a-z are upper-cased. Each
    // 7-byte half keys one DES block over the fixed 8-byte text, giving 16 bytes; the buffer's
    // bytes 16-20 are left as they are.
    std::uint8_t p[14] = {};
    const std::size_t n = std::min<std::size_t>(senha.size(), 14);
    for (std::size_t i = 0; i < n; ++i) {
        char c = senha[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        p[i] = static_cast<std::uint8_t>(c);
    }
    std::uint8_t chave[8];
    ChaveDesDe7(p, chave);
    BlocoDes(0, kTexto, hash, chave);
    ChaveDesDe7(p + 7, chave);
    BlocoDes(0, kTexto, hash + 8, chave);
}

void HashNt(const std::string& senha, std::uint8_t* hash) {
    // The MD4 digest of the expanded password, 16 bytes, with no limit on length.
    const std::string u = ExpandeUnicode(senha);
    ResumoMd4(u.data(), u.size(), hash);
}

void RespostaNtlm(const std::uint8_t* hash21, const std::uint8_t* desafio, std::uint8_t* resposta) {
    std::uint8_t chave[8];
    // Bytes 0-6, 7-13 and 14-20 of the hash each key one DES encryption of the challenge, giving
    // responses at 0, 8 and 16.
    for (int i = 0; i < 3; ++i) {
        ChaveDesDe7(hash21 + 7 * i, chave);
        BlocoDes(0, desafio, resposta + 8 * i, chave);
    }
}

void CalculaRespostasNtlm(const std::string& senha, const std::uint8_t* desafio, std::uint8_t* lm,
                          std::uint8_t* nt) {
    // Zero-filled so that the LM hash reaches RespostaNtlm with bytes 16-20 at zero.
    std::uint8_t hash[21] = {};
    HashLm(senha, hash);
    RespostaNtlm(hash, desafio, lm);
    // Cleared again so that bytes 16-20 stay zero under the NT hash, which fills only 16 bytes.
    std::fill(std::begin(hash), std::end(hash), 0);
    HashNt(senha, hash);
    RespostaNtlm(hash, desafio, nt);
}

std::string MensagemNegociacao(const std::string& estacao, const std::string& dominio) {
    std::string m(32, '\0');
    // The seven letters and the string's terminating zero, 8 bytes.
    std::memcpy(m.data(), "NTLMSSP", 8);
    Poe32(m, 8, 1);
    Poe32(m, 12, 0xB203);
    Poe16(m, 16, dominio.size());
    Poe16(m, 18, dominio.size());
    // The workstation follows the 32-byte header and the domain follows it. With a 4-byte
    // workstation and a 3-byte domain, the domain sits at 36 and the message is 39 bytes. Names go
    // in one byte per character.
    Poe32(m, 20, 32 + estacao.size());
    Poe16(m, 24, estacao.size());
    Poe16(m, 26, estacao.size());
    Poe32(m, 28, 32);
    return m + estacao + dominio;
}

std::string MensagemAutenticacao(const std::string& dominio, const std::string& usuario,
                                 const std::string& estacao, const std::uint8_t* lm, const std::uint8_t* nt) {
    const std::string d = ExpandeUnicode(dominio), u = ExpandeUnicode(usuario), w = ExpandeUnicode(estacao);
    // Names use two bytes per character and follow the 64-byte header in the order domain, user,
    // workstation, with LM and NT after them. A domain of "ab", a user of "c" and a workstation of
    // "de" give nomes = 64 + 4 + 2 + 4 = 74, LM at 74, NT at 98, and 122 bytes in all.
    const std::size_t nomes = 64 + d.size() + u.size() + w.size();
    std::string m(64, '\0');
    std::memcpy(m.data(), "NTLMSSP", 8);
    Poe32(m, 8, 3);
    PoeCampo(m, 12, 24, nomes);
    PoeCampo(m, 20, 24, nomes + 24);
    PoeCampo(m, 28, d.size(), 64);
    PoeCampo(m, 36, u.size(), 64 + d.size());
    PoeCampo(m, 44, w.size(), 64 + d.size() + u.size());
    // The empty session-key field points at the end of the message.
    PoeCampo(m, 52, 0, nomes + 48);
    Poe32(m, 60, 0x8201);
    m += d;
    m += u;
    m += w;
    m.append(reinterpret_cast<const char*>(lm), 24);
    m.append(reinterpret_cast<const char*>(nt), 24);
    return m;
}

} // namespace qnt500
