/*
 * Implements the server's side of sealed files with OpenSSL and zlib. A per-file AES-128 key is
 * derived from the key material and the test keys. Sealing deflates the source, pads the stream
 * with blanks to whole 16-byte blocks, encrypts it in ECB, and appends an encrypted 512-byte
 * trailer. Opening decrypts, inflates, and checks the pad, the sizes and both SHA-1 digests. Both
 * directions stream in 1 MiB pieces through the Aes and Sha1 wrappers, which own their OpenSSL
 * contexts for their lifetime. Sealing throws on failure, while opening returns an empty text or
 * the first check that failed.
 */
#include "qnt500/tests/SeloServidor.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace qnt500::teste {

namespace {

// Size of file reads and zlib buffers: 1 MiB, so memory stays fixed whatever the file size.
constexpr std::size_t Pedaco = 1 << 20;

// AES-128 in ECB with padding turned off. Each 16-byte block is transformed on its own, so a file
// can be processed in any run of whole-block slices and give the same bytes as one single call.
struct Aes {
    explicit Aes(const std::array<std::uint8_t, 16>& chave, bool cifrar) : c(EVP_CIPHER_CTX_new()) {
        if (!c ||
            EVP_CipherInit_ex(c, EVP_aes_128_ecb(), nullptr, chave.data(), nullptr, cifrar ? 1 : 0) != 1 ||
            EVP_CIPHER_CTX_set_padding(c, 0) != 1)
            throw std::runtime_error("AES do servidor");
    }
    ~Aes() { EVP_CIPHER_CTX_free(c); }
    // Works in place, with input and output in the same buffer. Since padding is off, n must be a
    // multiple of 16, or it throws before touching the data.
    void Faz(std::uint8_t* p, std::size_t n) {
        int saida = 0;
        if (n % 16 != 0 || EVP_CipherUpdate(c, p, &saida, p, static_cast<int>(n)) != 1)
            throw std::runtime_error("AES do servidor: blocos");
    }
    EVP_CIPHER_CTX* c;
};

// Streams bytes into a SHA-1 context. Fim returns the raw 20-byte digest as a binary string, not
// as hex, which is how the trailer stores it.
struct Sha1 {
    Sha1() : c(EVP_MD_CTX_new()) { EVP_DigestInit_ex(c, EVP_sha1(), nullptr); }
    ~Sha1() { EVP_MD_CTX_free(c); }
    void Soma(const void* p, std::size_t n) { EVP_DigestUpdate(c, p, n); }
    std::string Fim() {
        unsigned char r[20];
        unsigned n = 0;
        EVP_DigestFinal_ex(c, r, &n);
        return std::string(reinterpret_cast<char*>(r), 20);
    }
    EVP_MD_CTX* c;
};

// Zero-padded decimal of at least `largura` digits; for example, Numero(32, 14) is
// "00000000000032". A value wider than the field keeps all its digits, and Poe then cuts it to the
// field.
std::string Numero(unsigned long long v, int largura) {
    char t[32];
    std::snprintf(t, sizeof t, "%0*llu", largura, v);
    return t;
}

// Writes a fixed-width field by truncating to largura and padding with blanks on the right, so the
// trailer's length never changes. For example, a 10-character name at 56 with width 150 leaves 140
// blanks after it.
void Poe(std::string& t, std::size_t pos, const std::string& valor, std::size_t largura) {
    std::string v = valor.substr(0, largura);
    v.resize(largura, ' ');
    t.replace(pos, largura, v);
}

// The current layout written in the older one (the inverse of the receiver's conversion).
std::string ParaLayoutAntigo(const std::string& atual) {
    // Copies the current fields back to their older offsets. Current 12-23 (the last ten size
    // digits and the blank count) lands at 8-19. Current 24-27, 270-278, 372-375 and everything
    // from 406 are not carried over, and position 511 becomes '0'.
    std::string a(512, ' ');
    a.replace(0, 8, atual, 0, 8);
    a.replace(8, 12, atual, 12, 12);
    a.replace(20, 242, atual, 28, 242);
    a.replace(262, 93, atual, 279, 93);
    a.replace(355, 30, atual, 376, 30);
    a[511] = '0';
    return a;
}

} // namespace

Material MaterialDeChave(std::uint32_t semente) {
    // Each byte is the low byte of one Mersenne Twister draw, so equal seeds always give equal
    // material and both sides can rebuild the same key.
    std::mt19937 g(semente);
    Material m{};
    for (auto& b : m)
        b = static_cast<std::uint8_t>(g());
    return m;
}

std::array<std::uint8_t, 16> ChaveDoArquivo(const ChavesTeste& chaves, const Material& material) {
    std::array<std::uint8_t, 16> k{};
    for (std::size_t i = 0; i < 16; ++i)
        k[i] = material[chaves.inicioSelo + i] ^ chaves.mascaraSelo[i] ^ material[chaves.indicesSelo[i]];
    return k;
}

std::string TicketPara(const ChavesTeste& chaves, const std::array<std::uint8_t, 8>& blocoSenha) {
    // One AES block: the 8-byte password block, then a fixed 8-byte tag, encrypted under the
    // ticket key and shown as 32 upper-case hex characters.
    std::uint8_t bloco[16] = {};
    std::memcpy(bloco, blocoSenha.data(), 8);
    std::memcpy(bloco + 8, "TICKET!!", 8);
    Aes aes(chaves.ticket, true);
    aes.Faz(bloco, 16);
    std::string hex = Hex(bloco, 16);
    for (char& ch : hex)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return hex;
}

std::string Sha1DoArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    if (!f)
        throw std::runtime_error("cannot read " + caminho);
    Sha1 s;
    std::vector<char> b(Pedaco);
    // The last read may be short or empty. gcount gives what actually came in, so the final
    // partial piece is hashed, and a zero count adds nothing.
    while (f) {
        f.read(b.data(), static_cast<std::streamsize>(b.size()));
        s.Soma(b.data(), static_cast<std::size_t>(f.gcount()));
    }
    return s.Fim();
}

void SelaArquivo(const ChavesTeste& chaves, const Material& material, const std::string& origem,
                 const std::string& selado, const OpcoesSelo& o, std::string* trailerSaida) {
    std::ifstream in(origem, std::ios::binary);
    std::ofstream out(selado, std::ios::binary | std::ios::trunc);
    if (!in || !out)
        throw std::runtime_error("SelaArquivo: " + origem);
    // Data and trailer share one key derived from the material, so the opener needs only the
    // material and the test keys.
    Aes aes(ChaveDoArquivo(chaves, material), true);
    Sha1 resumoOrigem, resumoFluxo;
    z_stream z{};
    deflateInit(&z, o.nivel);
    std::vector<char> entrada(Pedaco);
    std::vector<std::uint8_t> saida(Pedaco), pendente;
    unsigned long long tamOrigem = 0, tamFluxo = 0;
    // Compressed output collects in pendente so AES only ever sees whole blocks. The stream digest
    // is taken on the clear bytes just before encryption, so it covers the compressed stream plus
    // its pad.
    auto emite = [&](bool fim) {
        // Whole blocks go out; the tail waits for more (or for the pad at the end).
        std::size_t n = fim ? pendente.size() : pendente.size() / 16 * 16;
        if (n == 0)
            return;
        resumoFluxo.Soma(pendente.data(), n);
        aes.Faz(pendente.data(), n);
        out.write(reinterpret_cast<char*>(pendente.data()), static_cast<std::streamsize>(n));
        pendente.erase(pendente.begin(), pendente.begin() + static_cast<long>(n));
    };
    int flush = Z_NO_FLUSH;
    // A zero-byte read switches to Z_FINISH. That last pass still goes through deflate to write
    // the stream's end, and only then does the loop stop.
    while (flush != Z_FINISH) {
        in.read(entrada.data(), static_cast<std::streamsize>(entrada.size()));
        std::size_t n = static_cast<std::size_t>(in.gcount());
        if (n == 0)
            flush = Z_FINISH;
        resumoOrigem.Soma(entrada.data(), n);
        tamOrigem += n;
        z.next_in = reinterpret_cast<Bytef*>(entrada.data());
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = saida.data();
            z.avail_out = static_cast<uInt>(saida.size());
            deflate(&z, flush);
            std::size_t feito = saida.size() - z.avail_out;
            pendente.insert(pendente.end(), saida.begin(), saida.begin() + static_cast<long>(feito));
            tamFluxo += feito;
            // deflate is called again while it fills the whole output buffer, since a full buffer
            // may mean more output is waiting.
            emite(false);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    // Blanks needed to reach a block boundary. A 33-byte stream needs (16 - 1) % 16 = 15; a
    // 32-byte stream needs (16 - 0) % 16 = 0.
    const std::size_t brancos = (16 - tamFluxo % 16) % 16;
    pendente.insert(pendente.end(), brancos, ' ');
    emite(true);

    // The trailer is 512 clear bytes, filled field by field at fixed offsets. It is then encrypted
    // as 32 blocks under the same key and written after the data.
    std::string t(512, ' ');
    Poe(t, 0, "3006", 4);
    Poe(t, 4, "0042", 4);
    // When given, tamanhoOrigem is written as text in place of the counted size, so a test can
    // seal a size that disagrees with the file.
    Poe(t, 8, o.tamanhoOrigem.value_or(Numero(tamOrigem, 14)), 14);
    Poe(t, 22, Numero(brancos, 2), 2);
    // The padded length is the stream plus its blanks. It is the value the opener compares with
    // the data in front of the trailer.
    Poe(t, 24, Numero(tamFluxo + brancos, 14), 14);
    Poe(t, 38, "12/06/2024", 10);
    Poe(t, 48, "10:30:00", 8);
    Poe(t, 56, o.nome, 150);
    Poe(t, 206, o.identificador, 8);
    Poe(t, 264, "TRX0001", 15);
    Poe(t, 279, o.usuario, 12);
    Poe(t, 291, "999999999999", 12);
    // The raw 20-byte digests bypass Poe, so they are neither cut nor padded: 303-322 holds the
    // source digest and 323-342 the stream digest.
    t.replace(303, 20, resumoOrigem.Fim());
    if (o.resumoErrado)
        t[303] = static_cast<char>(t[303] ^ 0x5A);
    t.replace(323, 20, resumoFluxo.Fim());
    Poe(t, 343, "3.0.0.6000", 10);
    t[353] = 'W';
    Poe(t, 354, "000000", 6);
    Poe(t, 360, "000000", 6);
    Poe(t, 372, Numero(0, 14), 14);
    Poe(t, 386, "V ", 2);
    t[388] = 'B';
    Poe(t, 406, o.subCodigo, 14);
    t[511] = '1';
    // The conversion runs after every field is filled, so both trailerSaida and the encrypted
    // trailer are in the older layout.
    if (o.layoutAntigo)
        t = ParaLayoutAntigo(t);
    if (trailerSaida)
        *trailerSaida = t;
    std::vector<std::uint8_t> cifrado(t.begin(), t.end());
    aes.Faz(cifrado.data(), cifrado.size());
    // The trailer's 512 bytes are a whole number of blocks, so no pad is needed here.
    out.write(reinterpret_cast<char*>(cifrado.data()), 512);
    if (!out)
        throw std::runtime_error("SelaArquivo: cannot write " + selado);
}

std::string AbreSelado(const ChavesTeste& chaves, const Material& material, const std::string& selado,
                       const std::string& saidaCaminho, std::string& trailer) {
    struct stat info {};
    if (::stat(selado.c_str(), &info) != 0)
        return "arquivo selado ausente";
    const unsigned long long tamanho = static_cast<unsigned long long>(info.st_size);
    // A sealed file is whole data blocks plus a 512-byte trailer, and anything else is refused
    // before decrypting. For example, 544 bytes leaves 32 data bytes, while 545 fails.
    if (tamanho < 512 || (tamanho - 512) % 16 != 0)
        return "tamanho do arquivo selado " + std::to_string(tamanho);
    const unsigned long long dados = tamanho - 512;
    std::ifstream in(selado, std::ios::binary);
    Aes aes(ChaveDoArquivo(chaves, material), false);

    std::vector<std::uint8_t> t(512);
    // The trailer is read first, from the end, so its lengths are checked before any data is
    // inflated.
    in.seekg(static_cast<std::streamoff>(dados));
    in.read(reinterpret_cast<char*>(t.data()), 512);
    aes.Faz(t.data(), 512);
    trailer.assign(t.begin(), t.end());
    // Only the current layout, with '1' at 511, is opened here.
    if (trailer[511] != '1')
        return "layout do trailer";
    unsigned long long preenchido = 0, brancos = 0, tamOrigem = 0;
    // stoull throws when a field does not begin with a number, and any exception becomes a refused
    // trailer.
    try {
        preenchido = std::stoull(trailer.substr(24, 14));
        brancos = std::stoull(trailer.substr(22, 2));
        tamOrigem = std::stoull(trailer.substr(8, 14));
    } catch (...) {
        return "campos numericos do trailer";
    }
    // The padded length must match the data on disk exactly, and the blank count must fit inside
    // one block.
    if (preenchido != dados || brancos > 15)
        return "tamanho preenchido " + std::to_string(preenchido) + " para " + std::to_string(dados);

    in.seekg(0);
    std::ofstream out(saidaCaminho, std::ios::binary | std::ios::trunc);
    Sha1 resumoFluxo, resumoOrigem;
    z_stream z{};
    inflateInit(&z);
    std::vector<std::uint8_t> b(Pedaco), saida(Pedaco);
    unsigned long long lidos = 0, inflados = 0;
    bool terminou = false;
    std::string erro;
    // Each slice is decrypted and hashed in the clear, so the stream digest covers the pad, and
    // then inflated. A short read ends the loop with an error.
    while (lidos < dados) {
        std::size_t n = static_cast<std::size_t>(std::min<unsigned long long>(b.size(), dados - lidos));
        in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(n));
        if (static_cast<std::size_t>(in.gcount()) != n) {
            erro = "leitura do selado";
            break;
        }
        aes.Faz(b.data(), n);
        resumoFluxo.Soma(b.data(), n);
        lidos += n;
        // The stream ends `brancos` bytes before the data; what follows it must be those blanks.
        std::size_t util = n;
        // The last slice is a nonzero multiple of 16, so n is at least 16 and n - brancos cannot
        // wrap. Its final brancos bytes must be blanks and are kept out of zlib.
        if (lidos == dados) {
            util = n - static_cast<std::size_t>(brancos);
            for (std::size_t i = util; i < n; ++i)
                if (b[i] != ' ')
                    erro = "preenchimento sem brancos";
        }
        // After the stream's end, any further non-pad byte is an error. continue skips inflate and
        // the break below, so reading goes on and every data byte still reaches the stream digest.
        if (terminou) {
            if (util > 0)
                erro = "dados depois do fim do fluxo";
            continue;
        }
        z.next_in = b.data();
        z.avail_in = static_cast<uInt>(util);
        while (z.avail_in > 0 && !terminou) {
            z.next_out = saida.data();
            z.avail_out = static_cast<uInt>(saida.size());
            int r = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress was possible. With nothing produced, the loop
            // breaks to fetch more input.
            if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) {
                erro = "fluxo zlib invalido";
                break;
            }
            std::size_t feito = saida.size() - z.avail_out;
            resumoOrigem.Soma(saida.data(), feito);
            out.write(reinterpret_cast<char*>(saida.data()), static_cast<std::streamsize>(feito));
            inflados += feito;
            if (r == Z_STREAM_END)
                terminou = true;
            else if (feito == 0 && r == Z_BUF_ERROR)
                break;
        }
        // Input left over after the end marker means extra bytes between the stream and its pad.
        if (terminou && z.avail_in > 0)
            erro = "dados depois do fim do fluxo";
        if (!erro.empty())
            break;
    }
    // Output still held by zlib after the last input.
    while (erro.empty() && !terminou) {
        z.next_out = saida.data();
        z.avail_out = static_cast<uInt>(saida.size());
        // All input has been given. inflate is called until the end marker appears, and a call
        // that yields nothing without ending means the stream was cut short.
        int r = inflate(&z, Z_NO_FLUSH);
        std::size_t feito = saida.size() - z.avail_out;
        resumoOrigem.Soma(saida.data(), feito);
        out.write(reinterpret_cast<char*>(saida.data()), static_cast<std::streamsize>(feito));
        inflados += feito;
        if (r == Z_STREAM_END)
            terminou = true;
        else if (feito == 0)
            erro = "fluxo zlib incompleto";
    }
    inflateEnd(&z);
    out.close();
    if (!erro.empty())
        return erro;
    // The digests are compared only after everything is inflated, so saidaCaminho is already
    // written even when a check then fails.
    if (resumoFluxo.Fim() != trailer.substr(323, 20))
        return "resumo do fluxo";
    if (resumoOrigem.Fim() != trailer.substr(303, 20))
        return "resumo da origem";
    // Last, the inflated byte count must equal the source size in field 8-21.
    if (inflados != tamOrigem)
        return "tamanho da origem " + std::to_string(tamOrigem) + " para " + std::to_string(inflados);
    return {};
}

} // namespace qnt500::teste
