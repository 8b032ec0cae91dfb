/*
 * Wraps OpenSSL's EVP interface in the library's AES, SHA-1, SHA-256, DES and MD4 calls. AES and
 * DES run in ECB mode with padding off, so each call maps whole blocks to output of the same
 * length. DES and MD4 come from the "legacy" provider, loaded once into a separate library context
 * by Legados. The SHA-1 functions return status codes and keep failures in the context.
 * ContextoSha256 records failure in a flag, and the AES, DES and MD4 paths throw ErroBiblioteca.
 */
#include "qnt500/Cripto.h"

#include "qnt500/Erros.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <limits>

namespace qnt500 {

namespace {

// Takes the oldest queued OpenSSL error and clears the rest of the queue, so later messages do not
// report stale errors.
std::string ErroOpenSsl() {
    unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (e == 0)
        return "sem detalhe";
    char texto[256];
    ERR_error_string_n(e, texto, sizeof texto);
    return texto;
}

[[noreturn]] void FalhaOpenSsl(const char* onde) {
    throw ErroBiblioteca(CodigoErroNaoPrevisto, std::string("OpenSSL: ") + onde + ": " + ErroOpenSsl());
}

// cifrar is 1 to encrypt and 0 to decrypt. With padding off, the output has the same length as the
// input. On failure the context is freed and null is returned.
EVP_CIPHER_CTX* NovoContextoEcb(const EVP_CIPHER* cifra, const std::uint8_t* chave, int cifrar) {
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    if (!c)
        return nullptr;
    if (EVP_CipherInit_ex2(c, cifra, chave, nullptr, cifrar, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(c, 0) != 1) {
        EVP_CIPHER_CTX_free(c);
        return nullptr;
    }
    return c;
}

// With padding off and a whole number of blocks, OpenSSL must return exactly tamanho bytes; any
// other count counts as failure.
void Bloco(EVP_CIPHER_CTX* c, const std::uint8_t* entrada, std::uint8_t* saida, int tamanho) {
    int n = 0;
    if (EVP_CipherUpdate(c, saida, &n, entrada, tamanho) != 1 || n != tamanho)
        FalhaOpenSsl("bloco");
}

} // namespace

// ---- AES ----

ContextoAes::~ContextoAes() {
    Libera();
}

// Both contexts are freed, and the round count goes back to 0.
void ContextoAes::Libera() {
    EVP_CIPHER_CTX_free(m_cifra);
    EVP_CIPHER_CTX_free(m_decifra);
    m_cifra = m_decifra = nullptr;
    m_rodadas = 0;
}

// Returns -1 for a null argument or a key size other than 128, 192 or 256 bits, and throws when
// OpenSSL cannot build the contexts. Any earlier key is released first, so calling again changes
// the key.
int PreparaChaveAes(ContextoAes* contexto, const std::uint8_t* chave, int bits) {
    if (!contexto || !chave)
        return -1;
    contexto->Libera();
    const EVP_CIPHER* cifra = nullptr;
    int rodadas = 0;
    switch (bits) {
    case 128:
        cifra = EVP_aes_128_ecb();
        rodadas = 10;
        break;
    case 192:
        cifra = EVP_aes_192_ecb();
        rodadas = 12;
        break;
    case 256:
        cifra = EVP_aes_256_ecb();
        rodadas = 14;
        break;
    default:
        return -1;
    }
    // Separate encrypt and decrypt contexts are built for the same key, so either direction can
    // run without re-initialising.
    contexto->m_cifra = NovoContextoEcb(cifra, chave, 1);
    contexto->m_decifra = NovoContextoEcb(cifra, chave, 0);
    if (!contexto->m_cifra || !contexto->m_decifra) {
        contexto->Libera();
        FalhaOpenSsl("AES");
    }
    contexto->m_rodadas = rodadas;
    return 0;
}

void CifraBlocoAes(ContextoAes* contexto, const std::uint8_t* entrada, std::uint8_t* saida) {
    if (!contexto || !contexto->preparado())
        throw ErroBiblioteca(CodigoErroNaoPrevisto, "AES: contexto sem chave");
    Bloco(contexto->m_cifra, entrada, saida, 16);
}

void DecifraBlocoAes(ContextoAes* contexto, const std::uint8_t* entrada, std::uint8_t* saida) {
    if (!contexto || !contexto->preparado())
        throw ErroBiblioteca(CodigoErroNaoPrevisto, "AES: contexto sem chave");
    Bloco(contexto->m_decifra, entrada, saida, 16);
}

namespace {

void Blocos(EVP_CIPHER_CTX* c, const std::uint8_t* entrada, std::uint8_t* saida, std::size_t tamanho) {
    if (tamanho % 16 != 0)
        throw ErroBiblioteca(CodigoErroNaoPrevisto, "AES: tamanho fora de blocos");
    // EVP takes an int length: long runs go in slices of whole blocks.
    constexpr std::size_t Fatia = 1u << 30;
    while (tamanho > 0) {
        const std::size_t n = std::min(tamanho, Fatia);
        Bloco(c, entrada, saida, static_cast<int>(n));
        entrada += n;
        saida += n;
        tamanho -= n;
    }
}

} // namespace

void CifraBlocosAes(ContextoAes* contexto, const std::uint8_t* entrada, std::uint8_t* saida,
                    std::size_t tamanho) {
    if (!contexto || !contexto->preparado())
        throw ErroBiblioteca(CodigoErroNaoPrevisto, "AES: contexto sem chave");
    Blocos(contexto->m_cifra, entrada, saida, tamanho);
}

void DecifraBlocosAes(ContextoAes* contexto, const std::uint8_t* entrada, std::uint8_t* saida,
                      std::size_t tamanho) {
    if (!contexto || !contexto->preparado())
        throw ErroBiblioteca(CodigoErroNaoPrevisto, "AES: contexto sem chave");
    Blocos(contexto->m_decifra, entrada, saida, tamanho);
}

// ---- SHA-1 ----

ContextoSha1::ContextoSha1() {
    IniciaSha1(this);
}

ContextoSha1::~ContextoSha1() {
    EVP_MD_CTX_free(m_md);
}

// Resets an existing context so it can be used again; the EVP digest context is kept and
// re-initialised.
int IniciaSha1(ContextoSha1* contexto) {
    if (!contexto)
        return Sha1Nulo;
    contexto->comprimentoBaixo = contexto->comprimentoAlto = 0;
    contexto->calculado = false;
    contexto->corrompido = 0;
    if (!contexto->m_md)
        contexto->m_md = EVP_MD_CTX_new();
    if (!contexto->m_md || EVP_DigestInit_ex2(contexto->m_md, EVP_sha1(), nullptr) != 1) {
        ERR_clear_error();
        contexto->corrompido = Sha1Nulo;
        return Sha1Nulo;
    }
    return Sha1Ok;
}

int AcrescentaSha1(ContextoSha1* contexto, const std::uint8_t* dados, std::size_t quantidade) {
    // Zero bytes succeed before any other check, even with a null context.
    if (quantidade == 0)
        return Sha1Ok;
    if (!contexto || !dados)
        return Sha1Nulo;
    // Adding data after the result has been taken marks the context for good, and later calls
    // return Sha1ForaDeOrdem.
    if (contexto->calculado) {
        contexto->corrompido = Sha1ForaDeOrdem;
        return Sha1ForaDeOrdem;
    }
    if (contexto->corrompido)
        return contexto->corrompido;

    // The length is kept in bits across two 32-bit halves. Dividing the free space by 8, rather
    // than multiplying quantidade, keeps the check itself from overflowing.
    const std::uint64_t bits =
        static_cast<std::uint64_t>(contexto->comprimentoAlto) << 32 | contexto->comprimentoBaixo;
    const std::uint64_t livres = std::numeric_limits<std::uint64_t>::max() - bits;
    if (quantidade > livres / 8) {
        contexto->corrompido = Sha1Nulo;
        return Sha1Nulo;
    }
    if (EVP_DigestUpdate(contexto->m_md, dados, quantidade) != 1) {
        ERR_clear_error();
        contexto->corrompido = Sha1Nulo;
        return Sha1Nulo;
    }
    const std::uint64_t total = bits + static_cast<std::uint64_t>(quantidade) * 8;
    contexto->comprimentoBaixo = static_cast<std::uint32_t>(total);
    contexto->comprimentoAlto = static_cast<std::uint32_t>(total >> 32);
    return Sha1Ok;
}

int ResultadoSha1(ContextoSha1* contexto, std::uint8_t* resumo) {
    if (!contexto || !resumo)
        return Sha1Nulo;
    if (contexto->corrompido)
        return contexto->corrompido;
    // Only the first call finalises. Its digest is cached in m_resumo, and later calls copy the
    // same 20 bytes.
    if (!contexto->calculado) {
        unsigned int n = 0;
        if (EVP_DigestFinal_ex(contexto->m_md, contexto->m_resumo, &n) != 1 || n != 20) {
            ERR_clear_error();
            contexto->corrompido = Sha1Nulo;
            return Sha1Nulo;
        }
        contexto->comprimentoBaixo = contexto->comprimentoAlto = 0;
        contexto->calculado = true;
    }
    std::copy(contexto->m_resumo, contexto->m_resumo + 20, resumo);
    return Sha1Ok;
}

// ---- DES and MD4 ----

std::unique_ptr<ProvedoresLegados> ProvedoresLegados::Cria(const std::string& pastaModulos) {
    // The providers go into their own library context, so the process-wide default context is not
    // changed. If any step throws, the unique_ptr runs the destructor on the parts acquired so
    // far.
    std::unique_ptr<ProvedoresLegados> p(new ProvedoresLegados);
    auto falha = [](const std::string& detalhe) {
        throw ErroBiblioteca(CodigoProvedorLegado,
                             "Provedor \"legacy\" do OpenSSL nao disponivel (necessario para DES e MD4): " +
                                 detalhe);
    };
    p->m_contexto = OSSL_LIB_CTX_new();
    if (!p->m_contexto)
        falha(ErroOpenSsl());
    if (!pastaModulos.empty() &&
        OSSL_PROVIDER_set_default_search_path(p->m_contexto, pastaModulos.c_str()) != 1)
        falha(ErroOpenSsl());
    p->m_legado = OSSL_PROVIDER_load(p->m_contexto, "legacy");
    if (!p->m_legado)
        falha(ErroOpenSsl());
    // OpenSSL loads the default provider into a context on its own only when no provider has been
    // loaded explicitly; after loading "legacy" it has to be loaded here by hand.
    p->m_padrao = OSSL_PROVIDER_load(p->m_contexto, "default");
    if (!p->m_padrao)
        falha(ErroOpenSsl());
    p->m_des = EVP_CIPHER_fetch(p->m_contexto, "DES-ECB", nullptr);
    if (!p->m_des)
        falha(ErroOpenSsl());
    p->m_md4 = EVP_MD_fetch(p->m_contexto, "MD4", nullptr);
    if (!p->m_md4)
        falha(ErroOpenSsl());
    return p;
}

ProvedoresLegados::~ProvedoresLegados() {
    // Fetched algorithms are freed before their providers are unloaded, and the providers before
    // the context that holds them.
    EVP_CIPHER_free(m_des);
    EVP_MD_free(m_md4);
    if (m_padrao)
        OSSL_PROVIDER_unload(m_padrao);
    if (m_legado)
        OSSL_PROVIDER_unload(m_legado);
    OSSL_LIB_CTX_free(m_contexto);
}

const ProvedoresLegados& Legados() {
    // Built inside the initialiser, after OpenSSL has started, so that it is torn down before
    // OpenSSL's own clean-up at exit. A failed attempt is tried again at the next use.
    static const std::unique_ptr<ProvedoresLegados> legados = ProvedoresLegados::Cria();
    return *legados;
}

// direcao 0 encrypts and any other value decrypts. Each call builds a fresh context for the given
// 8-byte key, and the unique_ptr frees it even when Bloco throws.
void BlocoDes(int direcao, const std::uint8_t* entrada, std::uint8_t* saida, const std::uint8_t* chave) {
    const EVP_CIPHER* des = Legados().des();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> c(
        NovoContextoEcb(des, chave, direcao == 0 ? 1 : 0), EVP_CIPHER_CTX_free);
    if (!c)
        FalhaOpenSsl("DES");
    Bloco(c.get(), entrada, saida, 8);
}

// A failed start does not throw. It sets m_falhou, which makes Acrescenta do nothing and Finaliza
// return false.
ContextoSha256::ContextoSha256() : m_md(EVP_MD_CTX_new()) {
    if (!m_md || EVP_DigestInit_ex2(m_md, EVP_sha256(), nullptr) != 1) {
        ERR_clear_error();
        m_falhou = true;
    }
}

ContextoSha256::~ContextoSha256() {
    EVP_MD_CTX_free(m_md);
}

void ContextoSha256::Acrescenta(const void* dados, std::size_t quantidade) {
    if (m_falhou || quantidade == 0)
        return;
    if (EVP_DigestUpdate(m_md, dados, quantidade) != 1) {
        ERR_clear_error();
        m_falhou = true;
    }
}

bool ContextoSha256::Finaliza(std::uint8_t* resumo) {
    unsigned int n = 0;
    if (m_falhou || EVP_DigestFinal_ex(m_md, resumo, &n) != 1 || n != 32) {
        ERR_clear_error();
        m_falhou = true;
        return false;
    }
    return true;
}

// The first use of Legados happens here, so this constructor can throw the legacy-provider error.
ContextoMd4::ContextoMd4() {
    const EVP_MD* md4 = Legados().md4();
    m_md = EVP_MD_CTX_new();
    if (!m_md || EVP_DigestInit_ex2(m_md, md4, nullptr) != 1) {
        EVP_MD_CTX_free(m_md);
        m_md = nullptr;
        FalhaOpenSsl("MD4");
    }
}

ContextoMd4::~ContextoMd4() {
    EVP_MD_CTX_free(m_md);
}

void ContextoMd4::Acrescenta(const void* dados, std::size_t quantidade) {
    if (quantidade > 0 && EVP_DigestUpdate(m_md, dados, quantidade) != 1)
        FalhaOpenSsl("MD4");
}

void ContextoMd4::Finaliza(std::uint8_t* resumo) {
    unsigned int n = 0;
    if (EVP_DigestFinal_ex(m_md, resumo, &n) != 1 || n != 16)
        FalhaOpenSsl("MD4");
}

// A one-shot digest of a single buffer; it throws on any OpenSSL failure.
void ResumoMd4(const void* dados, std::size_t quantidade, std::uint8_t* resumo) {
    ContextoMd4 md4;
    md4.Acrescenta(dados, quantidade);
    md4.Finaliza(resumo);
}

} // namespace qnt500
