// The four published algorithms of the library on OpenSSL's libcrypto: AES single blocks
// (electronic code book, one context serving both directions), SHA-1 with the context rules
// the callers rely on (RFC 3174 result codes), single DES and MD4. DES and MD4 live only in
// OpenSSL's "legacy" provider: they are fetched from a private library context that loads
// "legacy" and "default"; the process-wide OpenSSL configuration is left untouched. When the
// legacy provider cannot be loaded they raise ErroBiblioteca 591.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;
typedef struct evp_md_ctx_st EVP_MD_CTX;
typedef struct evp_cipher_st EVP_CIPHER;
typedef struct evp_md_st EVP_MD;
typedef struct ossl_lib_ctx_st OSSL_LIB_CTX;
typedef struct ossl_provider_st OSSL_PROVIDER;

namespace qnt500 {

// ---- AES ----

class ContextoAes {
public:
    ContextoAes() = default;
    ~ContextoAes();
    ContextoAes(const ContextoAes&) = delete;
    ContextoAes& operator=(const ContextoAes&) = delete;

    bool preparado() const { return m_rodadas != 0; }
    int rodadas() const { return m_rodadas; } // Nr: 10, 12 or 14

private:
    friend int PreparaChaveAes(ContextoAes*, const std::uint8_t*, int);
    friend void CifraBlocoAes(ContextoAes*, const std::uint8_t*, std::uint8_t*);
    friend void DecifraBlocoAes(ContextoAes*, const std::uint8_t*, std::uint8_t*);
    friend void CifraBlocosAes(ContextoAes*, const std::uint8_t*, std::uint8_t*, std::size_t);
    friend void DecifraBlocosAes(ContextoAes*, const std::uint8_t*, std::uint8_t*, std::size_t);
    void Libera();

    EVP_CIPHER_CTX* m_cifra = nullptr;
    EVP_CIPHER_CTX* m_decifra = nullptr;
    int m_rodadas = 0;
};

// Prepares both directions for a key of 128, 192 or 256 bits: 0, or -1 for any other length
// (the context is then unprepared).
int PreparaChaveAes(ContextoAes* contexto, const std::uint8_t* chave, int bits);
// One 16-byte block, no chaining. An unprepared context raises ErroBiblioteca 520.
void CifraBlocoAes(ContextoAes* contexto, const std::uint8_t* entrada, std::uint8_t* saida);
void DecifraBlocoAes(ContextoAes* contexto, const std::uint8_t* entrada, std::uint8_t* saida);
// A run of whole 16-byte blocks, each on its own (the same as one call per block, in one pass);
// input and output may be the same area. A length that is not a multiple of 16 raises 520.
void CifraBlocosAes(ContextoAes* contexto, const std::uint8_t* entrada, std::uint8_t* saida,
                    std::size_t tamanho);
void DecifraBlocosAes(ContextoAes* contexto, const std::uint8_t* entrada, std::uint8_t* saida,
                      std::size_t tamanho);

// ---- SHA-1 ----

// Result codes of the SHA-1 functions.
inline constexpr int Sha1Ok = 0;
inline constexpr int Sha1Nulo = 1;        // missing argument; also a message over 2^64 - 1 bits
inline constexpr int Sha1ForaDeOrdem = 3; // bytes added after the digest was taken

class ContextoSha1 {
public:
    ContextoSha1();
    ~ContextoSha1();
    ContextoSha1(const ContextoSha1&) = delete;
    ContextoSha1& operator=(const ContextoSha1&) = delete;

    // The message length in bits as two 32-bit halves, the "digest taken" flag and the damage
    // code (0 while sound), as RFC 3174 keeps them.
    std::uint32_t comprimentoBaixo = 0;
    std::uint32_t comprimentoAlto = 0;
    bool calculado = false;
    int corrompido = 0;

private:
    friend int IniciaSha1(ContextoSha1*);
    friend int AcrescentaSha1(ContextoSha1*, const std::uint8_t*, std::size_t);
    friend int ResultadoSha1(ContextoSha1*, std::uint8_t*);

    EVP_MD_CTX* m_md = nullptr;
    std::uint8_t m_resumo[20] = {};
};

// 0, or 1 for a missing context.
int IniciaSha1(ContextoSha1* contexto);
// A count of 0 returns 0 at once; 1 for a missing context or area; 3 (and the context marked
// damaged with 3) after the digest was taken; a damaged context returns its code; a message
// that passes 2^64 - 1 bits marks the context damaged with 1 and returns 1. Otherwise 0.
int AcrescentaSha1(ContextoSha1* contexto, const std::uint8_t* dados, std::size_t quantidade);
// 1 for a missing argument, the damage code of a damaged context; otherwise finishes the
// digest the first time and writes the 20 bytes on every call, returning 0.
int ResultadoSha1(ContextoSha1* contexto, std::uint8_t* resumo);

// ---- SHA-256 ----

// A SHA-256 digest taken piece by piece (OpenSSL's default provider). No exception: a failure of the
// provider is kept and answered by Finaliza.
class ContextoSha256 {
public:
    ContextoSha256();
    ~ContextoSha256();
    ContextoSha256(const ContextoSha256&) = delete;
    ContextoSha256& operator=(const ContextoSha256&) = delete;

    void Acrescenta(const void* dados, std::size_t quantidade);
    // The 32 bytes of the digest; false when the digest could not be taken.
    bool Finaliza(std::uint8_t* resumo);

private:
    EVP_MD_CTX* m_md = nullptr;
    bool m_falhou = false;
};

// ---- DES and MD4 (OpenSSL's legacy provider) ----

// The private OpenSSL library context holding the legacy and default providers, with DES-ECB
// and MD4 fetched from it.
class ProvedoresLegados {
public:
    // `pastaModulos` empty: OpenSSL's own module folder. Raises ErroBiblioteca 591.
    static std::unique_ptr<ProvedoresLegados> Cria(const std::string& pastaModulos = {});
    ~ProvedoresLegados();
    ProvedoresLegados(const ProvedoresLegados&) = delete;
    ProvedoresLegados& operator=(const ProvedoresLegados&) = delete;

    const EVP_CIPHER* des() const { return m_des; }
    const EVP_MD* md4() const { return m_md4; }

private:
    ProvedoresLegados() = default;
    OSSL_LIB_CTX* m_contexto = nullptr;
    OSSL_PROVIDER* m_legado = nullptr;
    OSSL_PROVIDER* m_padrao = nullptr;
    EVP_CIPHER* m_des = nullptr;
    EVP_MD* m_md4 = nullptr;
};

// The process's providers, created at first use (ErroBiblioteca 591 when they cannot be).
const ProvedoresLegados& Legados();

// One DES block: direction 0 encrypts, any other value decrypts. The low bit of every key
// byte (parity) is ignored.
void BlocoDes(int direcao, const std::uint8_t* entrada, std::uint8_t* saida, const std::uint8_t* chave);

class ContextoMd4 {
public:
    ContextoMd4(); // raises ErroBiblioteca 591 / 520
    ~ContextoMd4();
    ContextoMd4(const ContextoMd4&) = delete;
    ContextoMd4& operator=(const ContextoMd4&) = delete;

    void Acrescenta(const void* dados, std::size_t quantidade);
    void Finaliza(std::uint8_t* resumo); // 16 bytes

private:
    EVP_MD_CTX* m_md = nullptr;
};

// MD4 of a byte area: 16 bytes.
void ResumoMd4(const void* dados, std::size_t quantidade, std::uint8_t* resumo);

} // namespace qnt500
