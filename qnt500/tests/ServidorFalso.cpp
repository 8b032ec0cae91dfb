/*
 * A fake server for tests, built on PontoFalso, that reads framed messages: a 36-byte transport
 * header, an 81-byte application header, then data. Interpreta decrypts and validates every field
 * of a message, Atende records the result, and the reply comes from a handler set by the test or
 * from Catalogar. Catalogar mimics the request catalogue and the logon and per-connection
 * authorization rules. Monta builds the reply bytes, encrypting with the message key and the
 * return table, and Atende can split, delay, close or reset as the Resposta asks. The request list
 * and connection sets share m_pedidosMutex, and the handler pointer has its own mutex.
 */
#include "qnt500/tests/ServidorFalso.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace qnt500::teste {

namespace {

// Six characters that every transport header must start with.
const char kMarcador[] = "%@$&!#";

// The server's copy of the request catalogue: name, program, transaction, IndCrip.
struct EntradaCatalogo {
    const char* nome;
    const char* programa;
    const char* transacao;
    int indCrip;
};
// Catalogar requires application header bytes 3-10 to equal programa and bytes 11-18 to equal
// transacao, and the transport IndCrip to equal indCrip; names not listed get "Transacao invalida"
// with code 602.
const EntradaCatalogo kCatalogo[] = {
    {"qnt-usuario-valida", "W0QNT100", "QNT100  ", 2},
    {"qnt-transacao-env", "W0QNT360", "QNT360  ", 2},
    {"qnt-arquivo-con_ident", "W0QNT100", "QNT100  ", 2},
    {"qnt-obtem-chave", "W0QNT100", "QNT100  ", 2},
    {"qnt-envio-inicio", "W0QNT100", "QNT101  ", 2},
    {"qnt-envio-reinicio", "W0QNT100", "QNT101  ", 2},
    {"qnt-envio-transm", "W0QNT100", "QNT101  ", 1},
    {"qnt-envio-fim", "W0QNT100", "QNT101  ", 2},
    {"qnt-recepcao-inicio", "W0QNT100", "QNT102  ", 2},
    {"qnt-recepcao-reinicio", "W0QNT100", "QNT102  ", 2},
    {"qnt-recepcao-transm", "W0QNT100", "QNT102  ", 2},
    {"qnt-recepcao-fim", "W0QNT100", "QNT102  ", 2},
    {"qnt-docrecebidocliente-atu", "W0QNT310", "QNT310  ", 2},
    {"qnt-docrecebidocliente-err", "W0QNT310", "QNT310  ", 2},
};

// Returns false when the string is too short, so callers test this before Numero, whose stol would
// throw on non-digits.
bool Digitos(const std::string& s, std::size_t pos, std::size_t n) {
    if (s.size() < pos + n)
        return false;
    return std::all_of(s.begin() + static_cast<long>(pos), s.begin() + static_cast<long>(pos + n),
                       [](char c) { return c >= '0' && c <= '9'; });
}

long Numero(const std::string& s, std::size_t pos, std::size_t n) {
    return std::stol(s.substr(pos, n));
}

std::string Campo(long v, int largura) {
    char t[32];
    // Zero-padded to the width but never cut: Campo(7, 3) is "007", while Campo(1234, 3) stays
    // "1234".
    std::snprintf(t, sizeof t, "%0*ld", largura, v);
    return t;
}

std::string Brancos(std::size_t n) {
    return std::string(n, ' ');
}

// The data part without its trailing fill characters, as the layout says; gives the character.
std::string Encurta(const std::string& dados, char& preenchimento) {
    // The fill is a blank if the data ends in one, otherwise '0', and at least one character is
    // kept: "AB  " gives "AB", "1200" gives "12", "0000" gives "0".
    preenchimento = !dados.empty() && dados.back() == ' ' ? ' ' : '0';
    std::size_t n = dados.size();
    while (n > 1 && dados[n - 1] == preenchimento)
        --n;
    return dados.substr(0, n);
}

// "a.b.c.d" filled with blanks to 15 characters.
bool EnderecoValido(const std::string& campo) {
    std::string texto = campo.substr(0, campo.find(' '));
    if (campo.find_first_not_of(' ', texto.size()) != std::string::npos)
        return false;
    in_addr a{};
    return !texto.empty() && ::inet_pton(AF_INET, texto.c_str(), &a) == 1;
}

} // namespace

std::string Pedido::Nome() const {
    // The name is the first 40 data bytes without trailing blanks; all blanks give npos + 1 = 0,
    // so the name is empty.
    std::string n = dados.substr(0, std::min<std::size_t>(40, dados.size()));
    n.erase(n.find_last_not_of(' ') + 1);
    return n;
}

std::array<std::uint8_t, 16> AesBloco(const std::array<std::uint8_t, 16>& chave, const std::uint8_t* bloco,
                                      bool cifrar) {
    // A fresh context per call, freed by the unique_ptr even when an OpenSSL step fails and this
    // throws; padding is off, so exactly one 16-byte ECB block is produced.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> c(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
    std::array<std::uint8_t, 16> saida{};
    int n = 0;
    if (!c ||
        EVP_CipherInit_ex(c.get(), EVP_aes_128_ecb(), nullptr, chave.data(), nullptr, cifrar ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(c.get(), 0) != 1 ||
        EVP_CipherUpdate(c.get(), saida.data(), &n, bloco, 16) != 1)
        throw std::runtime_error("AES do servidor falso");
    return saida;
}

std::array<std::uint8_t, 16> DecifraToken(const std::array<std::uint8_t, 16>& chave, const std::string& cab,
                                          const std::string& dados) {
    std::uint8_t bloco[16];
    // The token block is application header bytes 72-79 followed by data bytes 40-47; Interpreta
    // calls this only with at least 48 data bytes.
    std::memcpy(bloco, cab.data() + 72, 8);
    std::memcpy(bloco + 8, dados.data() + 40, 8);
    return AesBloco(chave, bloco, false);
}

Resposta RespostaPara(const Pedido& pedido, const std::string& payload, int codigo) {
    Resposta r;
    r.cabAplicacao = pedido.cabAplicacao;
    // The header is padded to 81 and the first 200 request data bytes are echoed, blank-padded,
    // before the payload; with a 16-byte payload the length field at 26-30 becomes "00216", and
    // the code goes to 31-34 as four digits.
    r.cabAplicacao.resize(81, ' ');
    r.dados = pedido.dados.substr(0, std::min<std::size_t>(200, pedido.dados.size()));
    r.dados.resize(200, ' ');
    r.dados += payload;
    r.cabAplicacao.replace(26, 5, Campo(static_cast<long>(r.dados.size()), 5));
    r.cabAplicacao.replace(31, 4, Campo(codigo, 4));
    return r;
}

// The request's headers and data are returned unchanged, with every other reply setting at its
// default.
Resposta Eco(const Pedido& pedido) {
    Resposta r;
    r.cabAplicacao = pedido.cabAplicacao;
    r.dados = pedido.dados;
    return r;
}

ServidorFalso::ServidorFalso(std::uint16_t porta, ChavesTeste chaves) : PontoFalso(porta), m_chaves(chaves) {
    Inicia();
}

ServidorFalso::~ServidorFalso() {
    Para();
}

void ServidorFalso::DefineTratador(Tratador tratador) {
    // The handler is held by shared_ptr so Atende can copy the pointer under the lock and call it
    // outside; an empty handler restores Catalogar.
    auto novo = tratador ? std::make_shared<const Tratador>(std::move(tratador)) : nullptr;
    std::lock_guard trava(m_tratadorMutex);
    m_tratador.swap(novo);
    // The one replaced goes when the last request answered by it is done (here, outside the lock).
}

std::vector<Pedido> ServidorFalso::Pedidos() const {
    std::lock_guard trava(m_pedidosMutex);
    // A copy is returned under the lock, so callers can inspect it while connections keep
    // recording.
    return m_pedidos;
}

namespace {

// One AES context for a whole part of a message (a context per block would dominate big replies).
class AesEcb {
public:
    // One initialized context serves every block of the part; Bloco transforms 16 bytes in place.
    AesEcb(const std::array<std::uint8_t, 16>& chave, bool cifrar) : m_c(EVP_CIPHER_CTX_new()) {
        if (!m_c ||
            EVP_CipherInit_ex(m_c, EVP_aes_128_ecb(), nullptr, chave.data(), nullptr, cifrar ? 1 : 0) != 1 ||
            EVP_CIPHER_CTX_set_padding(m_c, 0) != 1)
            throw std::runtime_error("AES do servidor falso");
    }
    ~AesEcb() { EVP_CIPHER_CTX_free(m_c); }
    void Bloco(std::uint8_t* p) {
        int n = 0;
        // Input and output are the same buffer; with padding off, exactly 16 bytes come out.
        if (EVP_CipherUpdate(m_c, p, &n, p, 16) != 1)
            throw std::runtime_error("AES do servidor falso");
    }

private:
    EVP_CIPHER_CTX* m_c;
};

} // namespace

void ServidorFalso::Cifra(std::uint32_t deslocamento, std::string& parte) {
    // The return table is indexed from the offset mod 256 and advances one per byte across blocks,
    // wrapping: offset 300 starts at 44. Each block is XORed and then AES-encrypted; a tail
    // shorter than 16 is left as is.
    unsigned indice = deslocamento % 256;
    AesEcb aes(m_chaves.mensagem, true);
    for (std::size_t b = 0; b + 16 <= parte.size(); b += 16) {
        auto* bloco = reinterpret_cast<std::uint8_t*>(parte.data() + b);
        for (int i = 0; i < 16; ++i) {
            bloco[i] = static_cast<std::uint8_t>(bloco[i] ^ m_chaves.retorno[indice]);
            indice = (indice + 1) % 256;
        }
        aes.Bloco(bloco);
    }
}

void ServidorFalso::Decifra(std::uint32_t deslocamento, std::string& parte) {
    // This is the mirror of Cifra: each block is AES-decrypted first, then XORed, with the envio
    // table in place of the return table.
    unsigned indice = deslocamento % 256;
    AesEcb aes(m_chaves.mensagem, false);
    for (std::size_t b = 0; b + 16 <= parte.size(); b += 16) {
        auto* bloco = reinterpret_cast<std::uint8_t*>(parte.data() + b);
        aes.Bloco(bloco);
        for (int i = 0; i < 16; ++i) {
            bloco[i] = static_cast<std::uint8_t>(bloco[i] ^ m_chaves.envio[indice]);
            indice = (indice + 1) % 256;
        }
    }
}

Pedido ServidorFalso::Interpreta(const std::string& m, int numero) {
    Pedido p;
    p.conexao = numero;
    p.bruto = m;
    // Atende passes at least 117 bytes, so indexing the transport header up to 35 stays in range.
    p.cabTransporte = m.substr(0, 36);
    // Only the first failure is kept, and checks go on, so p.erro names the earliest field that
    // failed.
    auto erro = [&](const std::string& e) {
        if (p.erro.empty())
            p.erro = e;
    };
    const std::string& t = p.cabTransporte;
    if (t.compare(0, 6, kMarcador) != 0)
        erro("marcador");
    if (t[6] != '2' && t[6] != '3')
        erro("posicao 6 do transporte");
    if (t[7] != '7')
        erro("posicao 7 do transporte");
    // The total in the header must equal the whole message length.
    if (!Digitos(t, 8, 5) || static_cast<std::size_t>(Numero(t, 8, 5)) != m.size())
        erro("tamanho total");
    // The NSU must be at least 1; it is also the offset that Decifra starts from.
    if (!Digitos(t, 13, 6) || Numero(t, 13, 6) < 1)
        erro("NSU");
    else
        p.nsu = static_cast<unsigned>(Numero(t, 13, 6));
    if (t.compare(19, 10, "0000000000") != 0)
        erro("posicoes 19-28 do transporte");
    if (t[29] < '0' || t[29] > '9')
        erro("digito de tamanho");
    if (t[30] != m_versaoTabela)
        erro("versao da tabela");
    if (t.compare(31, 2, "36") != 0)
        erro("tamanho do cabecalho de transporte");
    if (t[33] != ' ' && t[33] != '0')
        erro("caractere de preenchimento");
    if (t[34] < '0' || t[34] > '2')
        erro("IndCrip");
    if (t[35] < 'A' || t[35] > 'P')
        erro("letra de enchimento");
    // Decoding stops here after any transport error, or when the message cannot hold both headers.
    if (!p.erro.empty() || m.size() < 117)
        return p;

    p.indCrip = t[34] - '0';
    // Letters 'A'..'P' give 0..15 bytes of padding.
    p.enchimento = t[35] - 'A';
    p.preenchimento = t[33];
    std::string cab = m.substr(36, 81);
    std::string crus = m.substr(117);
    if (crus.size() <= static_cast<std::size_t>(p.enchimento)) {
        erro("enchimento maior que os dados");
        return p;
    }
    if (p.indCrip != 0) {
        // Only the first 80 header bytes are encrypted; byte 80, the continuation flag, is sent
        // clear.
        std::string h = cab.substr(0, 80);
        Decifra(p.nsu, h);
        cab.replace(0, 80, h);
        // IndCrip 2 encrypts all the data; IndCrip 1 encrypts only the first 208 bytes, so of 500
        // bytes the last 292 are clear. A count that is not a multiple of 16 is an error, but the
        // whole blocks are still decrypted.
        std::size_t n = p.indCrip == 2 ? crus.size() : std::min<std::size_t>(crus.size(), 208);
        if (n % 16 != 0)
            erro("dados cifrados fora de blocos");
        std::string d = crus.substr(0, n - n % 16);
        Decifra(p.nsu, d);
        crus.replace(0, d.size(), d);
        // With partial encryption, padding is allowed only when the data fits within the encrypted
        // part.
        if (p.indCrip == 1 && crus.size() > 208 && p.enchimento != 0)
            erro("enchimento com cifra parcial");
        // The padding bytes at the end must be blanks before they are dropped.
        if (crus.compare(crus.size() - p.enchimento, p.enchimento, Brancos(p.enchimento)) != 0)
            erro("enchimento sem brancos");
        crus.resize(crus.size() - p.enchimento);
    } else if (p.enchimento != 0) {
        erro("enchimento sem cifra");
    }
    p.cabAplicacao = cab;
    p.dadosEnviados = crus;

    if (cab.compare(19, 4, "3006") != 0)
        erro("versao do protocolo");
    if (!Digitos(cab, 23, 3))
        erro("tempo de resposta");
    // Short-circuiting means Numero runs only on digits; the length must be within 1..99200.
    if (!Digitos(cab, 26, 5) || Numero(cab, 26, 5) < 1 || Numero(cab, 26, 5) > 99'200) {
        erro("tamanho dos dados");
        return p;
    }
    if (!EnderecoValido(cab.substr(35, 15)))
        erro("endereco da estacao");
    if (cab[80] != '0' && cab[80] != '1')
        erro("indicador de continuacao");

    // The sender drops the trailing fill, and the length field gives it back: with a length of 216
    // and 55 received bytes under blank fill, 161 blanks are appended.
    const std::size_t tamMsg = static_cast<std::size_t>(Numero(cab, 26, 5));
    if (crus.size() > tamMsg) {
        erro("dados alem do tamanho");
        return p;
    }
    p.dados = crus + std::string(tamMsg - crus.size(), p.preenchimento);
    p.tamanhoDados = p.dados.size();
    // Only an error report of a receive carries a return code (the receive's).
    if (cab.compare(31, 4, "0000") != 0 && p.Nome() != "qnt-docrecebidocliente-err")
        erro("codigo de retorno do pedido");
    char esperado = 0;
    // The received data must be exactly what Encurta would leave, so a sender that kept a trailing
    // fill character fails.
    if (Encurta(p.dados, esperado) != crus || esperado != p.preenchimento)
        erro("encurtamento dos dados");
    // Only headers of the QNT system with at least 48 data bytes carry a token, which is decrypted
    // with the logon key.
    if (cab.compare(0, 3, "QNT") == 0 && p.dados.size() >= 48)
        p.token = DecifraToken(m_chaves.logon, cab, p.dados);
    return p;
}

Resposta ServidorFalso::Catalogar(const Pedido& p) {
    // A reference, so logado and other changes persist across requests.
    auto& c = m_catalogo;
    const std::string nome = p.Nome();
    const std::string& cab = p.cabAplicacao;
    const std::string& t = p.cabTransporte;
    std::string erro;
    // Only the first failed field is kept, as "<field> de <name>".
    auto exige = [&](bool condicao, const char* campo) {
        if (!condicao && erro.empty())
            erro = std::string(campo) + " de " + nome;
    };

    // This request is checked field by field outside the table and must be exactly 240 bytes.
    if (nome == "smh-prestador-valida") {
        if (p.dados.size() != 240) {
            RegistraErro("tamanho de " + nome);
            return RespostaPara(p, "Campo invalido: tamanho", 602);
        }
        exige(cab.compare(0, 3, "SMH") == 0, "sistema");
        exige(cab.compare(3, 8, "J7SMHQNT") == 0, "programa");
        exige(cab.compare(11, 8, "NLZUBSEN") == 0, "transacao");
        exige(cab.compare(23, 3, Campo(c.tempoAplicacao, 3)) == 0, "tempo de resposta");
        exige(cab.compare(50, 8, "ZUBORA  ") == 0, "organizacao");
        exige(cab.compare(58, 14, c.usuarioServico) == 0, "usuario");
        std::string ticket = c.ticketRequisicao.substr(0, 8);
        ticket.resize(8, ' ');
        exige(cab.compare(72, 8, ticket) == 0, "ticket");
        exige(cab[80] == '0', "continuacao");
        exige(p.indCrip == 2 && t[6] == '3' && t[29] == '1', "transporte");
        exige(p.dados.compare(40, 160, Brancos(160)) == 0, "posicoes 40-199");
        exige(p.dados.compare(200, 8, c.prestador) == 0, "prestador");
        exige(p.dados.compare(224, 16, Brancos(16)) == 0, "posicoes 224-239");
        if (!erro.empty()) {
            RegistraErro(erro);
            return RespostaPara(p, "Campo invalido: " + erro, 602);
        }
        // The password is compared at data bytes 208-223; a match returns prestador + ticket,
        // otherwise "INVALIDO" and 32 blanks.
        bool valida = p.dados.compare(208, 16, c.senhaPrestador) == 0;
        Resposta r = RespostaPara(p, valida ? c.prestador + c.ticket : "INVALIDO" + Brancos(32));
        r.cabAplicacao[80] = static_cast<char>('0' + c.continuacaoResposta);
        return r;
    }

    const EntradaCatalogo* e = nullptr;
    // A linear scan; the names are distinct, so at most one entry matches.
    for (const auto& x : kCatalogo)
        if (nome == x.nome)
            e = &x;
    if (!e) {
        RegistraErro("pedido desconhecido: " + nome);
        return RespostaPara(p, "Transacao invalida", 602);
    }

    // What every request of the library carries.
    exige(cab.compare(0, 3, "QNT") == 0, "sistema");
    exige(cab.compare(3, 8, e->programa) == 0, "programa");
    exige(cab.compare(11, 8, e->transacao) == 0, "transacao");
    exige(cab.compare(23, 3, "060") == 0, "tempo de resposta");
    exige(cab.compare(50, 8, "NUBRIXEL") == 0, "organizacao");
    exige(cab.compare(58, 14, c.codUsuario + "  ") == 0, "usuario");
    exige(cab[80] == '0', "continuacao");
    exige(p.indCrip == e->indCrip, "IndCrip");
    exige(t[6] == '3', "tipo de conexao");
    exige(p.dados.size() >= 200 && p.dados[48] == '3', "modo de operacao");
    exige(p.dados.size() >= 200 && (p.dados[49] == ' ' || p.dados[49] == 'e' || p.dados[49] == 'r'), "opcao");
    exige(p.dados.size() >= 200 && p.dados.compare(50, 5, Brancos(5)) == 0, "posicoes 50-54");
    // The token must begin with blocoSenha, and its bytes 8-11 must equal bytes 12-15.
    if (p.token) {
        const auto& k = *p.token;
        exige(std::equal(c.blocoSenha.begin(), c.blocoSenha.end(), k.begin()), "bloco da senha no token");
        exige(std::equal(k.begin() + 8, k.begin() + 12, k.begin() + 12), "hora do token");
    }

    if (nome == "qnt-usuario-valida") {
        // The logon is validated before it is answered: exactly 216 bytes, with bytes 55-215
        // blank.
        exige(cab.compare(26, 5, "00216") == 0, "tamanho");
        exige(t[29] == '1', "digito de tamanho");
        exige(p.dados.size() == 216 && p.dados.compare(55, 161, Brancos(161)) == 0, "posicoes 55-215");
        if (!erro.empty()) {
            RegistraErro(erro);
            return RespostaPara(p, "Campo invalido: " + erro, 602);
        }
        // A nonzero codigoLogon forces an error reply carrying textoLogon.
        if (c.codigoLogon != 0)
            return RespostaPara(p, c.textoLogon, c.codigoLogon);
        std::string payload = c.respostaLogon;
        payload.resize(std::max<std::size_t>(payload.size(), 16), ' ');
        // Only a response starting "00VALIDO" marks the logon, both globally and for this
        // connection.
        if (c.respostaLogon.compare(0, 8, "00VALIDO") == 0) {
            c.logado = true;
            std::lock_guard trava(m_pedidosMutex);
            m_conexoesLogadas.insert(p.conexao);
        }
        return RespostaPara(p, payload);
    }

    if (!erro.empty()) {
        RegistraErro(erro);
        return RespostaPara(p, "Campo invalido: " + erro, 602);
    }
    // Every other request needs a prior successful logon, or it gets code 517.
    if (!c.logado) {
        RegistraErro("pedido sem logon: " + nome);
        return RespostaPara(p, "Usuario nao logado", 517);
    }
    if (c.codigoRequisicoes != 0)
        return RespostaPara(p, "", c.codigoRequisicoes);
    // In per-connection mode the connection must have logged on itself, and send-type requests
    // also need a qnt-transacao-env on it first, or they get 657; qnt-obtem-chave counts as a send
    // only with option 'e'.
    if (c.porConexao) {
        const bool envio = nome.compare(0, 10, "qnt-envio-") == 0 || nome == "qnt-arquivo-con_ident" ||
                           (nome == "qnt-obtem-chave" && p.dados[49] == 'e');
        std::unique_lock trava(m_pedidosMutex);
        if (!m_conexoesLogadas.count(p.conexao) || (envio && !m_conexoesAutorizadas.count(p.conexao))) {
            trava.unlock();
            RegistraErro("conexao " + std::to_string(p.conexao) + " sem logon ou autorizacao: " + nome);
            return RespostaPara(p, "Sequencia invalida", 657);
        }
        if (nome == "qnt-transacao-env")
            m_conexoesAutorizadas.insert(p.conexao);
    }
    return Transferencia(p, nome);
}

std::string ServidorFalso::Monta(const Pedido& p, const Resposta& r) {
    std::string cab = r.cabAplicacao;
    cab.resize(81, ' ');
    // campoTamanho replaces the length field, so a test can send a wrong one.
    if (r.campoTamanho)
        cab.replace(26, 5, *r.campoTamanho);
    char preenchimento = ' ';
    // Reply data is shortened the same way requests are; empty data becomes one blank, and the
    // fill character goes to transport byte 33.
    std::string dados = r.dados.empty() ? std::string(" ") : Encurta(r.dados, preenchimento);
    const std::size_t L = dados.size();
    int enchimento = 0;
    if (r.indCrip == '1' || r.indCrip == '2') {
        std::string h = cab.substr(0, 80);
        Cifra(r.deslocamento, h);
        cab.replace(0, 80, h);
        // Padding reaches the next multiple of 16 over the encrypted part: 37 bytes get 11 blanks
        // and letter 'L', while 208 bytes get none and 'A'.
        const std::size_t n = r.indCrip == '2' ? L : std::min<std::size_t>(L, 208);
        enchimento = static_cast<int>((16 - n % 16) % 16);
        std::string d = dados.substr(0, n) + Brancos(static_cast<std::size_t>(enchimento));
        Cifra(r.deslocamento, d);
        dados = d + dados.substr(n);
    }
    std::string cabT = kMarcador;
    // Transport byte 6 repeats the request's, or '3' if the request header is too short.
    cabT += p.cabTransporte.size() > 6 ? p.cabTransporte[6] : '3';
    cabT += r.posicao7;
    // The total is 36 + 81 + data size unless campoTotal overrides it; the header is 6 + 1 + 1 + 5
    // + 6 + 4 + 6 + 4 + 1 + 1 + 1 = 36 bytes.
    cabT += r.campoTotal ? *r.campoTotal : Campo(static_cast<long>(36 + 81 + dados.size()), 5);
    cabT += Campo(r.nsu ? *r.nsu : p.nsu, 6);
    cabT += "0000";
    cabT += Campo(r.deslocamento, 6);
    // Bytes 29-32 are copied from the request, or "1436" when its header is shorter than 33 bytes.
    cabT += p.cabTransporte.size() >= 33 ? p.cabTransporte.substr(29, 4) : "1436";
    cabT += preenchimento;
    cabT += r.indCrip;
    cabT += r.letraEnchimento ? *r.letraEnchimento : static_cast<char>('A' + enchimento);
    // lixoAntes goes before the marker, so a test can send bytes ahead of a frame.
    return r.lixoAntes + cabT + cab + dados;
}

bool ServidorFalso::AguardaPedido(int soquete, std::string& entrada) {
    // Waited for in slices, so that a limit set meanwhile applies to a connection already waiting.
    constexpr int Fatia = 20;
    int ocioso = 0;
    while (entrada.empty()) {
        const int limite = m_limiteOcioMs.load();
        // A limit of 0 or less means no idle limit; with 100 ms, five slices in which Le returns
        // negative close the connection.
        if (limite > 0 && ocioso >= limite) {
            Fecha(soquete);
            ++m_fechadasPorOcio;
            return false;
        }
        // Waiting happens only while the buffer is empty, so bytes left over from the previous
        // message skip it.
        const int r = Le(soquete, entrada, Fatia);
        if (r == 0 || parando())
            return false;
        if (r < 0)
            ocioso += Fatia;
    }
    return true;
}

void ServidorFalso::Atende(int soquete, int numero) {
    std::string entrada;
    // Reads until at least minimo bytes are buffered, and gives false when the peer closes or the
    // server is stopping.
    auto le = [&](std::size_t minimo) {
        while (entrada.size() < minimo) {
            int r = Le(soquete, entrada);
            if (r == 0 || parando())
                return false;
        }
        return true;
    };
    for (;;) {
        if (!AguardaPedido(soquete, entrada) || !le(36))
            return;
        if (entrada.compare(0, 6, kMarcador) != 0) {
            RegistraErro("conexao " + std::to_string(numero) + ": mensagem sem marcador");
            return;
        }
        // A total under 117 cannot hold both headers, so the connection is dropped before reading
        // more.
        if (!Digitos(entrada, 8, 5) || Numero(entrada, 8, 5) < 117) {
            RegistraErro("conexao " + std::to_string(numero) + ": tamanho total invalido");
            return;
        }
        const std::size_t total = static_cast<std::size_t>(Numero(entrada, 8, 5));
        if (!le(total))
            return;
        Pedido p = Interpreta(entrada.substr(0, total), numero);
        // Bytes beyond this message stay buffered as the start of the next one.
        entrada.erase(0, total);
        {
            // A chunk's bytes stay only in the server's file: the list would otherwise hold every
            // file sent, three times over.
            Pedido guardado = p;
            if (p.Nome() == "qnt-envio-transm") {
                // New strings: a shortened one would keep its whole capacity.
                guardado.dados = p.dados.substr(0, 200);
                guardado.dadosEnviados = p.dadosEnviados.substr(0, 208);
                guardado.bruto = p.bruto.substr(0, 117 + 208);
            }
            std::lock_guard trava(m_pedidosMutex);
            m_pedidos.push_back(std::move(guardado));
        }
        Resposta r;
        if (!p.erro.empty()) {
            RegistraErro("conexao " + std::to_string(numero) + ": " + p.erro);
            // RespostaPara needs a full header and 200 data bytes, so a message without them ends
            // the connection.
            if (p.cabAplicacao.size() < 81 || p.dados.size() < 200) {
                // Too broken to answer in kind.
                return;
            }
            r = RespostaPara(p, "Campo invalido: " + p.erro, 602);
        } else {
            std::shared_ptr<const Tratador> tratador;
            {
                std::lock_guard trava(m_tratadorMutex);
                tratador = m_tratador;
            }
            // The pointer is copied so the handler runs outside the mutex while DefineTratador can
            // swap it.
            r = tratador ? (*tratador)(p) : Catalogar(p);
        }

        if (r.acao == Resposta::Acao::Fecha)
            return;
        if (r.acao == Resposta::Acao::Reinicia) {
            // SO_LINGER with a zero timeout makes closing the socket abort the connection with a
            // reset instead of a normal close.
            const linger l{1, 0};
            ::setsockopt(soquete, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            return;
        }
        if (r.acao == Resposta::Acao::Cala) {
            // The server reads and discards until the peer closes or the server stops, and never
            // answers.
            while (Le(soquete, entrada) != 0 && !parando()) {
            }
            return;
        }
        const std::string bytes = Monta(p, r);
        // A reply followed by the close goes with the close in its last segment, so that the
        // client, having read the reply, finds the connection ended before its next request.
        if (r.fechaDepois) {
            const int sim = 1;
            ::setsockopt(soquete, IPPROTO_TCP, TCP_CORK, &sim, sizeof sim);
        }
        std::size_t inicio = 0;
        std::size_t pedacos = 0;
        // Cuts are offsets into the whole reply, and any not beyond the last one or past the end
        // are skipped. With 300 bytes and cuts {100, 50, 200, 400}, it sends 0-99 and 100-199,
        // then 200-299. Each piece before the last is followed by the pause and aoPausar with a
        // 1-based count.
        for (std::size_t corte : r.cortes) {
            if (corte <= inicio || corte >= bytes.size())
                continue;
            if (!Envia(soquete, bytes.substr(inicio, corte - inicio)))
                return;
            inicio = corte;
            Pausa(r.pausaMs);
            if (r.aoPausar)
                r.aoPausar(++pedacos);
        }
        if (!Envia(soquete, bytes.substr(inicio)))
            return;
        if (r.fechaDepois) {
            ::shutdown(soquete, SHUT_WR);
            return;
        }
    }
}

} // namespace qnt500::teste
