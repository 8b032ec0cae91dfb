/*
 * Reads the library's key=value settings, checks each value against the form its key requires, and
 * keeps one parsed copy for the whole process. DeTexto runs every line through a table that pairs
 * each known key with a handler; the handler checks the value and stores it in the Configuracao
 * being built. Any fault stops the read by throwing ErroBiblioteca. Le adds file checks before
 * DeTexto. ConfiguracaoAtual picks the path (set path first, then the environment variable) and
 * caches the result, and DefineCaminhoConfiguracao drops that cache.
 */
#include "qnt500/Configuracao.h"

#include "comum/Hex.h"
#include "comum/LeituraConfiguracao.h"
#include "qnt500/Erros.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace qnt500 {

namespace {

// Every settings error goes through here, so each message starts with the file or origin it came
// from.
[[noreturn]] void Falha(const std::string& origem, const std::string& detalhe) {
    throw ErroBiblioteca(CodigoConfiguracao, "Configuracao da biblioteca (" + origem + "): " + detalhe);
}

using comum::Apara;

// Decimal numbers separated by commas; an empty item (",,", or a comma at either end) is refused.
std::optional<std::vector<long>> LeNumeros(const std::string& valor) {
    // An empty value gives no items and so an empty vector; each caller then refuses it by its
    // count check.
    std::vector<long> numeros;
    // getline gives no item after a final comma: it is looked for here.
    if (!valor.empty() && valor.back() == ',')
        return std::nullopt;
    std::stringstream ss(valor);
    std::string parte;
    while (std::getline(ss, parte, ',')) {
        parte = Apara(parte);
        // Only digits are allowed, so negative numbers are refused here, and callers need no
        // lower-bound check. Nine digits at most keeps strtol in range of a 32-bit long. Example:
        // " 12 ,7" gives {12, 7}, and "1,,2" gives nullopt.
        if (parte.empty() || parte.size() > 9 ||
            !std::all_of(parte.begin(), parte.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            return std::nullopt;
        numeros.push_back(std::strtol(parte.c_str(), nullptr, 10));
    }
    return numeros;
}

// The erro callback passed by DeTexto throws, so the copy below only runs when the text held
// exactly N bytes.
template <std::size_t N>
Bytes<N> ExigeBytes(const std::string& valor, const std::function<void(std::string)>& erro) {
    // Blanks between the bytes are allowed for readability.
    auto bytes = comum::DeHex(valor);
    if (!bytes || bytes->size() != N)
        erro("esperados " + std::to_string(N * 2) + " digitos hexadecimais");
    Bytes<N> r{};
    std::copy(bytes->begin(), bytes->end(), r.begin());
    return r;
}

// Process-wide state: the path the program chose, and the settings last read together with the
// path they came from.
struct Estado {
    std::string caminhoDefinido;
    std::optional<Configuracao> carregada;
    std::string caminhoCarregado;
};

Estado& EstadoConfiguracao() {
    static Estado e;
    return e;
}

} // namespace

Bytes<256> TabelaEbcdicBase() {
    // Code page 1047 for the printable ASCII characters 32 to 126.
    static const std::uint8_t k1047[95] = {
        0x40, 0x5A, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B,
        0x61, // 32-47
        0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E,
        0x6F, // 48-63
        0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5,
        0xD6, // 64-79
        0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xAD, 0xE0, 0xBD, 0x5F,
        0x6D, // 80-95
        0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95,
        0x96,                                                                                     // 96-111
        0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0x4F, 0xD0, 0xA1, // 112-126
    };
    // Entries 127-255 stay zero here and are filled later by senha.ebcdic_superior.
    Bytes<256> t{};
    for (int b = 0; b < 32; ++b)
        t[b] = static_cast<std::uint8_t>(b);
    for (int b = 32; b <= 126; ++b)
        t[b] = k1047[b - 32];
    return t;
}

void Configuracao::FaltaChave(const char* chave) const {
    Falha(origem, std::string("a chave ") + chave + " nao foi informada");
}

// Keys missing from the text stay nullopt and are only reported when Exige asks for them. Unknown
// keys, repeated keys and malformed values fail at once.
Configuracao Configuracao::DeTexto(const std::string& texto, const std::string& origem) {
    Configuracao c;
    c.origem = origem;

    using Tratador = std::function<void(const std::string&, const std::function<void(std::string)>&)>;
    // Each handler captures c by reference and writes its field only after its checks pass.
    const std::map<std::string, Tratador> chaves = {
        {"servidor.host",
         [&](const std::string& v, auto& erro) {
             if (v.empty() || v.size() > 255 || v.find_first_of(" \t") != std::string::npos)
                 erro("esperado um nome de maquina ou endereco IPv4");
             c.hostServidor = v;
         }},
        {"servidor.porta",
         [&](const std::string& v, auto& erro) {
             auto n = LeNumeros(v);
             if (!n || n->size() != 1 || (*n)[0] < 1 || (*n)[0] > 65535)
                 erro("esperada uma porta de 1 a 65535");
             c.portaServidor = static_cast<std::uint16_t>((*n)[0]);
         }},
        {"mensagem.chave",
         [&](const std::string& v, auto& erro) { c.chaveMensagem = ExigeBytes<16>(v, erro); }},
        {"mensagem.tabela_envio",
         [&](const std::string& v, auto& erro) { c.tabelaEnvio = ExigeBytes<256>(v, erro); }},
        {"mensagem.tabela_retorno",
         [&](const std::string& v, auto& erro) { c.tabelaRetorno = ExigeBytes<256>(v, erro); }},
        {"logon.chave", [&](const std::string& v, auto& erro) { c.chaveLogon = ExigeBytes<16>(v, erro); }},
        {"ticket.chave", [&](const std::string& v, auto& erro) { c.chaveTicket = ExigeBytes<16>(v, erro); }},
        {"selo.mascara", [&](const std::string& v, auto& erro) { c.mascaraSelo = ExigeBytes<16>(v, erro); }},
        {"selo.indices",
         [&](const std::string& v, auto& erro) {
             auto n = LeNumeros(v);
             // Sixteen values, each at most 511; the minimum of 0 is already enforced by
             // LeNumeros.
             if (!n || n->size() != 16 || std::any_of(n->begin(), n->end(), [](long x) { return x > 511; }))
                 erro("esperadas 16 posicoes de 0 a 511 separadas por virgulas");
             std::array<std::uint16_t, 16> a{};
             std::transform(n->begin(), n->end(), a.begin(),
                            [](long x) { return static_cast<std::uint16_t>(x); });
             c.indicesSelo = a;
         }},
        {"selo.inicio",
         [&](const std::string& v, auto& erro) {
             auto n = LeNumeros(v);
             if (!n || n->size() != 1 || (*n)[0] > 496)
                 erro("esperada uma posicao de 0 a 496");
             c.inicioSelo = static_cast<std::uint16_t>((*n)[0]);
         }},
        {"senha.chave", [&](const std::string& v, auto& erro) { c.chaveSenha = ExigeBytes<8>(v, erro); }},
        {"senha.ebcdic_superior",
         [&](const std::string& v, auto& erro) {
             // The 129 given bytes fill entries 127-255. With 0-126 fixed by TabelaEbcdicBase, the
             // set check below passes only when the whole table uses each of the 256 byte values
             // once, so it is a permutation.
             auto superior = ExigeBytes<129>(v, erro);
             Bytes<256> t = TabelaEbcdicBase();
             std::copy(superior.begin(), superior.end(), t.begin() + 127);
             if (std::set<std::uint8_t>(t.begin(), t.end()).size() != 256)
                 erro("as entradas 127-255 devem usar uma vez cada valor que 0-126 deixam livre");
             c.tabelaEbcdic = t;
         }},
        {"rede.chave", [&](const std::string& v, auto& erro) { c.chaveRede = ExigeBytes<8>(v, erro); }},
        {"rede.ordem",
         [&](const std::string& v, auto& erro) {
             auto n = LeNumeros(v);
             // Sixteen distinct values, none above 15, can only be 0-15 each used once. Example: a
             // list with 3 twice leaves 15 distinct values and is refused.
             if (!n || n->size() != 16 || std::set<long>(n->begin(), n->end()).size() != 16 ||
                 std::any_of(n->begin(), n->end(), [](long x) { return x > 15; }))
                 erro("esperada uma permutacao das posicoes 0 a 15 separadas por virgulas");
             Bytes<16> a{};
             std::transform(n->begin(), n->end(), a.begin(),
                            [](long x) { return static_cast<std::uint8_t>(x); });
             c.ordemRede = a;
         }},
    };

    std::set<std::string> vistas;
    for (const comum::LinhaConfiguracao& l : comum::LinhasConfiguracao(texto, "#")) {
        const std::string& linha = l.texto;
        // The line number from LinhasConfiguracao goes into every message for this line.
        const std::string onde = "linha " + std::to_string(l.numero);
        // The C side of the library would cut a value at a NUL, or the server would get it.
        if (l.controle >= 0)
            Falha(origem,
                  onde + ": caractere de controle (codigo " + std::to_string(l.controle) + ") no texto");
        auto igual = linha.find('=');
        if (igual == std::string::npos)
            Falha(origem, onde + ": esperado chave=valor");
        std::string chave = Apara(linha.substr(0, igual));
        std::string valor = Apara(linha.substr(igual + 1));
        auto t = chaves.find(chave);
        if (t == chaves.end())
            Falha(origem, onde + ": chave desconhecida " + chave);
        // vistas records each key already handled, so a second occurrence fails even when it has
        // the same value.
        if (!vistas.insert(chave).second)
            Falha(origem, onde + ": a chave " + chave + " aparece duas vezes");
        // The erro callback adds the line and the key to the handler's detail before throwing.
        t->second(valor, [&](std::string detalhe) { Falha(origem, onde + ": " + chave + ": " + detalhe); });
    }
    return c;
}

Configuracao Configuracao::Le(const std::string& caminho) {
    const comum::ArquivoConfiguracao a = comum::LeArquivoConfiguracao(caminho);
    using F = comum::FalhaConfiguracao;
    // Each failure case throws through the noreturn Falha, so no case falls through to the next.
    switch (a.falha) {
    case F::Nenhuma:
        break;
    case F::NaoAbre:
        Falha(caminho, std::string("nao foi possivel ler o arquivo: ") + std::strerror(a.erro));
    case F::Pasta:
        Falha(caminho, "e uma pasta, e nao um arquivo");
    case F::NaoComum:
        Falha(caminho, "nao e um arquivo comum");
    case F::Vazio:
        Falha(caminho, "o arquivo esta vazio");
    case F::Grande:
        Falha(caminho, "o arquivo tem mais de " + std::to_string(TamanhoMaximoConfiguracao) + " bytes");
    case F::Leitura:
        Falha(caminho, std::string("erro de leitura: ") + std::strerror(a.erro));
    }
    return DeTexto(a.texto, caminho);
}

// Clearing the cache makes the next ConfiguracaoAtual read the file again, even when the path is
// the same.
void DefineCaminhoConfiguracao(const std::string& caminho) {
    auto& e = EstadoConfiguracao();
    e.caminhoDefinido = caminho;
    e.carregada.reset();
    e.caminhoCarregado.clear();
}

const Configuracao& ConfiguracaoAtual() {
    auto& e = EstadoConfiguracao();
    std::string caminho = e.caminhoDefinido;
    // A path set by the program takes precedence; the environment variable is read only when none
    // was set.
    if (caminho.empty()) {
        const char* variavel = std::getenv(VariavelConfiguracao);
        caminho = variavel ? variavel : "";
    }
    if (caminho.empty())
        throw ErroBiblioteca(CodigoConfiguracao,
                             "Configuracao da biblioteca: arquivo de configuracao nao informado "
                             "(Qnt500DefineConfiguracao ou QNT500_CONFIG)");
    // The settings are read again only when nothing is cached or the path has changed. Resetting
    // before Le means that if Le throws, no old settings remain, and the next call tries again.
    if (!e.carregada || e.caminhoCarregado != caminho) {
        e.carregada.reset();
        e.carregada = Configuracao::Le(caminho);
        e.caminhoCarregado = caminho;
    }
    // The reference points into the shared state, so a later reload replaces what it refers to.
    return *e.carregada;
}

} // namespace qnt500
