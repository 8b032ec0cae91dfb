/*
 * Checks the crypto primitives against published vectors and against their calling rules. AES uses
 * a ContextoAes prepared once and then used for blocks in both directions. SHA-1 goes through
 * IniciaSha1, AcrescentaSha1 and ResultadoSha1, which return status codes and keep a failure
 * recorded in corrompido. DES works on one block with a direction argument, and MD4 runs either in
 * one call or in parts. The last test makes a failed legacy provider load report
 * CodigoProvedorLegado.
 */
#include "qnt500/Cripto.h"
#include "qnt500/Erros.h"
#include "qnt500/tests/AjudaTeste.h"

#include <gtest/gtest.h>

#include <string>

using namespace qnt500;
using namespace qnt500::teste;

// ---- AES (FIPS-197 appendices B and C) ----

struct CasoAes {
    // All three fields are hex text, turned into bytes by DeHex and compared in lower case through
    // Hex.
    std::string chave, claro, cifrado;
};
// A case in a test's listed name: short and the same at every run (never the struct's bytes).
void PrintTo(const CasoAes& c, std::ostream* os) {
    *os << c.chave.size() * 4 << " bits " << c.cifrado.substr(0, 8);
}

class QntAes : public ::testing::TestWithParam<CasoAes> {};

// One prepared context both encrypts and decrypts. The round count is key bytes / 4 + 6: 16 bytes
// give 10 rounds, 24 give 12 and 32 give 14.
TEST_P(QntAes, VetorPublicadoNasDuasDirecoesComUmContexto) {
    const auto& c = GetParam();
    auto chave = DeHex(c.chave);
    auto claro = DeHex(c.claro);
    ContextoAes ctx;
    // The key length is passed in bits, not bytes.
    ASSERT_EQ(PreparaChaveAes(&ctx, chave.data(), static_cast<int>(chave.size() * 8)), 0);
    EXPECT_EQ(ctx.rodadas(), static_cast<int>(chave.size() / 4 + 6));
    std::uint8_t saida[16], volta[16];
    CifraBlocoAes(&ctx, claro.data(), saida);
    EXPECT_EQ(Hex(saida, 16), c.cifrado);
    DecifraBlocoAes(&ctx, saida, volta);
    EXPECT_EQ(Hex(volta, 16), c.claro);
    // Blocks are independent: the same block again gives the same result.
    CifraBlocoAes(&ctx, claro.data(), saida);
    EXPECT_EQ(Hex(saida, 16), c.cifrado);
}

INSTANTIATE_TEST_SUITE_P(
    Fips197, QntAes,
    ::testing::Values(CasoAes{"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
                              "3925841d02dc09fbdc118597196a0b32"},
                      CasoAes{"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
                              "69c4e0d86a7b0430d8cdb78070b4c55a"},
                      CasoAes{"000102030405060708090a0b0c0d0e0f1011121314151617",
                              "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
                      CasoAes{"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
                              "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"}));

// An unsupported size returns -1 and leaves the context unprepared, even one that held a valid
// 128-bit key before. A block cipher call on such a context throws rather than working with a
// stale key.
TEST(QntAesChave, TamanhoInvalidoDaMenosUmEDeixaSemChave) {
    std::uint8_t chave[32] = {};
    ContextoAes ctx;
    EXPECT_EQ(PreparaChaveAes(&ctx, chave, 100), -1);
    EXPECT_FALSE(ctx.preparado());
    std::uint8_t bloco[16] = {}, saida[16];
    EXPECT_THROW(CifraBlocoAes(&ctx, bloco, saida), ErroBiblioteca);
    ASSERT_EQ(PreparaChaveAes(&ctx, chave, 128), 0);
    EXPECT_EQ(PreparaChaveAes(&ctx, chave, 64), -1);
    EXPECT_FALSE(ctx.preparado());
}

// ---- SHA-1 (RFC 3174 test vectors and context rules) ----

namespace {

// Appends the same data repeticoes times, so the million-'a' vector needs no large buffer. Each
// step's status is checked inside the helper.
std::string Sha1(const std::string& dados, int repeticoes = 1) {
    ContextoSha1 ctx;
    EXPECT_EQ(IniciaSha1(&ctx), 0);
    for (int i = 0; i < repeticoes; ++i)
        EXPECT_EQ(AcrescentaSha1(&ctx, reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size()), 0);
    std::uint8_t resumo[20];
    EXPECT_EQ(ResultadoSha1(&ctx, resumo), 0);
    return Hex(resumo, 20);
}

} // namespace

// The last vector covers empty input, where only padding is hashed.
TEST(QntSha1, VetoresDaRfc3174) {
    EXPECT_EQ(Sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(Sha1("a", 1000000), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    EXPECT_EQ(Sha1("0123456701234567012345670123456701234567012345670123456701234567", 10),
              "dea356a2cddd90c7a7ecedc5ebb563934f460452");
    EXPECT_EQ(Sha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// The context is never passed to IniciaSha1, so a default-constructed one must already be usable.
// Reading the result twice gives the same digest. After it, calculado is set and the low length
// word reads 0. Appending after the result gives Sha1ForaDeOrdem and records it in corrompido, and
// every later result or non-empty append returns that same code.
TEST(QntSha1, ResumoTiradoDuasVezesEAcrescimoDepoisDa3) {
    ContextoSha1 ctx;
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    ASSERT_EQ(AcrescentaSha1(&ctx, abc, 3), 0);
    std::uint8_t r1[20], r2[20];
    ASSERT_EQ(ResultadoSha1(&ctx, r1), 0);
    ASSERT_EQ(ResultadoSha1(&ctx, r2), 0);
    EXPECT_EQ(Hex(r1, 20), Hex(r2, 20));
    EXPECT_TRUE(ctx.calculado);
    EXPECT_EQ(ctx.comprimentoBaixo, 0u);

    EXPECT_EQ(AcrescentaSha1(&ctx, abc, 3), Sha1ForaDeOrdem);
    EXPECT_EQ(ctx.corrompido, Sha1ForaDeOrdem);
    EXPECT_EQ(ResultadoSha1(&ctx, r1), Sha1ForaDeOrdem);
    EXPECT_EQ(AcrescentaSha1(&ctx, abc, 3), Sha1ForaDeOrdem);
    // A count of 0 answers 0 before anything else is looked at.
    EXPECT_EQ(AcrescentaSha1(&ctx, abc, 0), 0);
    // A new start makes the context sound again.
    EXPECT_EQ(IniciaSha1(&ctx), 0);
    EXPECT_EQ(AcrescentaSha1(&ctx, abc, 3), 0);
    ASSERT_EQ(ResultadoSha1(&ctx, r1), 0);
    EXPECT_EQ(Hex(r1, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// A null context or buffer returns Sha1Nulo without marking the context. With a count of 0, even
// two nulls return 0.
TEST(QntSha1, ArgumentosAusentes) {
    ContextoSha1 ctx;
    std::uint8_t r[20];
    const std::uint8_t b = 'x';
    EXPECT_EQ(IniciaSha1(nullptr), Sha1Nulo);
    EXPECT_EQ(AcrescentaSha1(nullptr, &b, 1), Sha1Nulo);
    EXPECT_EQ(AcrescentaSha1(&ctx, nullptr, 1), Sha1Nulo);
    EXPECT_EQ(AcrescentaSha1(nullptr, nullptr, 0), 0);
    EXPECT_EQ(ResultadoSha1(nullptr, r), Sha1Nulo);
    EXPECT_EQ(ResultadoSha1(&ctx, nullptr), Sha1Nulo);
    // None of these damaged the context.
    EXPECT_EQ(ctx.corrompido, 0);
}

// The length is a 64-bit bit count split into two 32-bit words. Going past it sets corrompido to
// Sha1Nulo, and that code then sticks for both the result and any append.
TEST(QntSha1, ComprimentoAlemDe2a64BitsDanificaComCodigo1) {
    ContextoSha1 ctx;
    const std::uint8_t dados[2] = {1, 2};
    ctx.comprimentoAlto = 0xFFFFFFFFu;
    ctx.comprimentoBaixo = 0xFFFFFFF8u; // room for one byte more, not two
    EXPECT_EQ(AcrescentaSha1(&ctx, dados, 2), Sha1Nulo);
    EXPECT_EQ(ctx.corrompido, Sha1Nulo);
    std::uint8_t r[20];
    EXPECT_EQ(ResultadoSha1(&ctx, r), Sha1Nulo);
    EXPECT_EQ(AcrescentaSha1(&ctx, dados, 1), Sha1Nulo);
}

// The low word counts bits, not bytes: 1000 bytes give 8000, with nothing carried into the high
// word.
TEST(QntSha1, ComprimentoContadoEmBits) {
    ContextoSha1 ctx;
    std::string dados(1000, 'q');
    ASSERT_EQ(AcrescentaSha1(&ctx, reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size()), 0);
    EXPECT_EQ(ctx.comprimentoBaixo, 8000u);
    EXPECT_EQ(ctx.comprimentoAlto, 0u);
}

// ---- DES (FIPS 46-3 / NIST validation vectors) ----

struct CasoDes {
    std::string chave, claro, cifrado;
};
void PrintTo(const CasoDes& c, std::ostream* os) {
    *os << "chave " << c.chave;
}

class QntDes : public ::testing::TestWithParam<CasoDes> {};

// The first argument picks the direction: 0 encrypts, and both 1 and -7 decrypt. Keys and blocks
// are 8 bytes each.
TEST_P(QntDes, VetorPublicadoNasDuasDirecoes) {
    const auto& c = GetParam();
    auto chave = DeHex(c.chave);
    auto claro = DeHex(c.claro);
    std::uint8_t saida[8], volta[8];
    BlocoDes(0, claro.data(), saida, chave.data());
    EXPECT_EQ(Hex(saida, 8), c.cifrado);
    BlocoDes(1, saida, volta, chave.data());
    EXPECT_EQ(Hex(volta, 8), c.claro);
    BlocoDes(-7, saida, volta, chave.data());
    EXPECT_EQ(Hex(volta, 8), c.claro);
}

INSTANTIATE_TEST_SUITE_P(
    Fips46, QntDes,
    ::testing::Values(CasoDes{"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
                      CasoDes{"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
                      CasoDes{"0101010101010101", "8000000000000000", "95f8a5e5dd31d900"},
                      CasoDes{"8001010101010101", "0000000000000000", "95a8d72813daa94d"}));

// Flipping the lowest bit of every key byte leaves the cipher output unchanged, so those bits play
// no part in the key.
TEST(QntDesChave, BitDeParidadeIgnorado) {
    auto chave = DeHex("133457799bbcdff1");
    auto outra = chave;
    for (auto& b : outra)
        b ^= 1;
    auto claro = DeHex("0123456789abcdef");
    std::uint8_t a[8], b[8];
    BlocoDes(0, claro.data(), a, chave.data());
    BlocoDes(0, claro.data(), b, outra.data());
    EXPECT_EQ(Hex(a, 8), Hex(b, 8));
}

// ---- MD4 (RFC 1320 test suite) ----

TEST(QntMd4, VetoresDaRfc1320) {
    struct {
        std::string texto, resumo;
    } casos[] = {
        {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {"a", "bde52cb31de33e46245e05fbdbd6fb24"},
        {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {"message digest", "d9130a8164549fe818874806e1c7014b"},
        {"abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "043f8582f241db351ce627e153e7f0e4"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "e33b4ddc9c38f2199c3e7b164fcc0536"},
    };
    // ResumoMd4 hashes a char buffer with an explicit length in one call, so the empty string is
    // hashed as zero bytes.
    for (const auto& c : casos) {
        std::uint8_t r[16];
        ResumoMd4(c.texto.data(), c.texto.size(), r);
        EXPECT_EQ(Hex(r, 16), c.resumo) << c.texto;
    }
}

// Two appends split inside the message must give the same digest as one whole call, so data
// carried over between parts is handled.
TEST(QntMd4, EmPartesIgualAoInteiro) {
    ContextoMd4 md4;
    md4.Acrescenta("message ", 8);
    md4.Acrescenta("digest", 6);
    std::uint8_t r[16];
    md4.Finaliza(r);
    EXPECT_EQ(Hex(r, 16), "d9130a8164549fe818874806e1c7014b");
}

// Loading legacy providers from an empty folder must throw with CodigoProvedorLegado, and the
// message must mention "legacy".
TEST(QntProvedorLegado, SemOModuloDaErroClaro591) {
    PastaTemporaria vazia;
    try {
        ProvedoresLegados::Cria(vazia.caminho());
        FAIL() << "the legacy provider loaded from an empty folder";
    } catch (const ErroBiblioteca& e) {
        EXPECT_EQ(e.codigo(), CodigoProvedorLegado);
        EXPECT_NE(std::string(e.what()).find("legacy"), std::string::npos) << e.what();
    }
    // The process's own providers are not affected.
    EXPECT_NO_THROW(Legados());
}
