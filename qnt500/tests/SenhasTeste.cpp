/*
 * Tests of AcertaParms and UsuarRede against a fixed test configuration. AcertaParms output is
 * checked by decrypting its 16 hex characters with the password key and comparing the recovered
 * 8-byte block. UsuarRede is checked by round-tripping encode (mode 0) through the decode modes
 * and by decrypting its two blocks with the network key. The error tests build configurations that
 * lack a key. They expect ErroBiblioteca with the configuration code, and a message that names the
 * missing setting and the file name.
 */
#include "qnt500/Cripto.h"
#include "qnt500/Erros.h"
#include "qnt500/Senhas.h"
#include "qnt500/tests/AjudaTeste.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace qnt500;
using namespace qnt500::teste;

namespace {

// Each test gets a fresh Configuracao parsed from the test settings text under the name "teste".
class QntSenhas : public ::testing::Test {
protected:
    Configuracao config = Configuracao::DeTexto(ConfiguracaoDeTeste(), "teste");

    // The DES block that AcertaParms encrypted, recovered with the encoding key.
    std::string BlocoCodificado(const char* saida) {
        // Only the first 16 characters are read, so the terminator or fill after them is ignored;
        // mode 1 undoes the mode 0 encryption used in the first test.
        auto cifrado = DeHex(std::string(saida, 16));
        std::uint8_t claro[8];
        BlocoDes(1, cifrado.data(), claro, config.chaveSenha->data());
        return Hex(claro, 8);
    }
};

// Also true for an empty string; uppercase hex fails, so the tests pin lowercase output too.
bool SoHexMinusculo(const std::string& s) {
    return s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

TEST_F(QntSenhas, AcertaParmsDeDigitosCifraOsDigitosEmEbcdic) {
    char saida[20];
    // The '#' fill shows which bytes were written: 16 hex characters and a terminator at 16, with
    // byte 17 left alone.
    std::memset(saida, '#', sizeof saida);
    ASSERT_EQ(AcertaParms(config, "12345678", saida), 1);
    EXPECT_EQ(saida[16], '\0');
    EXPECT_EQ(saida[17], '#');
    EXPECT_TRUE(SoHexMinusculo(std::string(saida, 16))) << saida;
    EXPECT_EQ(BlocoCodificado(saida), "f1f2f3f4f5f6f7f8");
    // With the test key the result is the DES of that block, fixed here.
    std::uint8_t esperado[8];
    auto bloco = DeHex("f1f2f3f4f5f6f7f8");
    // Encrypting the known block independently fails the test if the output used another mode or
    // key, even when decryption round-trips.
    BlocoDes(0, bloco.data(), esperado, config.chaveSenha->data());
    EXPECT_EQ(std::string(saida), Hex(esperado, 8));
}

TEST_F(QntSenhas, AcertaParmsUsaATabelaInteiraSoOitoBytes) {
    char saida[17];
    // Only the first eight input bytes reach the block, so the trailing "EXTRA" must not change
    // the result.
    ASSERT_EQ(AcertaParms(config,
                          "aZ 9~\x7f\xff\x05"
                          "EXTRA",
                          saida),
              1);
    // a=81 Z=E9 blank=40 9=F9 ~=A1; 127 and 255 take the first and last free values; 5 stays.
    EXPECT_EQ(BlocoCodificado(saida), "81e940f9a120ff05");
}

TEST_F(QntSenhas, AcertaParmsSenhaCurtaCompletaComZeros) {
    char saida[17];
    ASSERT_EQ(AcertaParms(config, "0042", saida), 1);
    // Four digits fill half the block; the other four bytes come out zero.
    EXPECT_EQ(BlocoCodificado(saida), "f0f0f4f200000000");
}

TEST_F(QntSenhas, AcertaParmsSemChaveDa590ComONomeDaChave) {
    // Only a network key is set, so looking up the password key must fail.
    Configuracao sem = Configuracao::DeTexto("rede.chave=0102030405060708\n", "arquivo.conf");
    char saida[17];
    try {
        AcertaParms(sem, "12345678", saida);
        FAIL();
    } catch (const ErroBiblioteca& e) {
        EXPECT_EQ(e.codigo(), CodigoConfiguracao);
        EXPECT_NE(std::string(e.what()).find("senha.chave"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("arquivo.conf"), std::string::npos) << e.what();
    }
}

TEST_F(QntSenhas, AcertaParmsDeDigitosNaoPrecisaDaMetadeSuperior) {
    // Only the password key is set: plain digits still encode, but a byte 0xE9 needs the
    // upper-half setting and must throw naming it.
    Configuracao so = Configuracao::DeTexto("senha.chave=133457799bbcdff1\n", "x");
    char saida[17];
    EXPECT_EQ(AcertaParms(so, "12345678", saida), 1);
    try {
        AcertaParms(so, "1234567\xe9", saida);
        FAIL();
    } catch (const ErroBiblioteca& e) {
        EXPECT_NE(std::string(e.what()).find("senha.ebcdic_superior"), std::string::npos);
    }
}

TEST_F(QntSenhas, UsuarRedeIdaEVoltaComBrancos) {
    const char* casos[] = {"segredo", "", "abcdefghijklmnop", "Senha Com Branco"};
    for (const char* senha : casos) {
        // Each case is padded to 16 with blanks because decoding returns the blank-filled text;
        // the empty case becomes 16 blanks.
        std::string preenchida = senha + std::string(16 - std::strlen(senha), ' ');
        char hex[40];
        std::memset(hex, '#', sizeof hex);
        // Encoding writes exactly 32 hex characters.
        ASSERT_EQ(UsuarRede(config, 0, preenchida.c_str(), hex), 1);
        EXPECT_EQ(hex[32], '#'); // no terminator
        EXPECT_TRUE(SoHexMinusculo(std::string(hex, 32)));

        char volta[20];
        std::memset(volta, '#', sizeof volta);
        // The hex text is terminated before it is fed back as input.
        hex[32] = '\0';
        ASSERT_EQ(UsuarRede(config, 1, hex, volta), 1);
        EXPECT_EQ(std::string(volta, 16), preenchida);
        // Decoding writes exactly 16 bytes and nothing after them.
        EXPECT_EQ(std::string(volta + 16, 4), "####");
    }
}

TEST_F(QntSenhas, UsuarRedeMontaOsBlocosNaOrdemConfigurada) {
    const char* senha = "ABCDEFGHIJKLMNOP";
    char hex[33] = {};
    ASSERT_EQ(UsuarRede(config, 0, senha, hex), 1);
    auto cifrado = DeHex(std::string(hex, 32));
    std::uint8_t claro[16];
    // Each 8-byte half decrypts on its own under the network key, so the permutation can be read
    // straight from the plaintext.
    BlocoDes(1, cifrado.data(), claro, config.chaveRede->data());
    BlocoDes(1, cifrado.data() + 8, claro + 8, config.chaveRede->data());
    // rede.ordem of the test settings: 3,0,15,7,1,9,12,4 | 2,14,6,11,5,8,13,10
    EXPECT_EQ(std::string(reinterpret_cast<char*>(claro), 16), "DAPHBJMECOGLFINK");
}

TEST_F(QntSenhas, UsuarRedeCortaEm16EAceitaMaiusculasEPreencheCurtas) {
    char hex[33] = {};
    // The 19-character input is cut to its first 16; the decode below must not show "XYZ".
    ASSERT_EQ(UsuarRede(config, 0, "0123456789abcdefXYZ", hex), 1);
    char volta[16];
    // Mode 2, like mode -1 below, decodes to the same text as mode 1.
    ASSERT_EQ(UsuarRede(config, 2, hex, volta), 1);
    EXPECT_EQ(std::string(volta, 16), "0123456789abcdef");

    std::string maiusculas(hex);
    for (auto& c : maiusculas)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    char volta2[16];
    ASSERT_EQ(UsuarRede(config, -1, maiusculas.c_str(), volta2), 1);
    EXPECT_EQ(std::string(volta2, 16), "0123456789abcdef");

    // A text without its blanks is taken as blank-filled.
    char a[33] = {}, b[33] = {};
    UsuarRede(config, 0, "abc", a);
    UsuarRede(config, 0, "abc             ", b);
    EXPECT_EQ(std::string(a, 32), std::string(b, 32));
}

TEST_F(QntSenhas, UsuarRedeLeCaracteresNaoHexComoZero) {
    char a[16], b[16];
    std::string zeros(32, '0');
    // 'g' and 'z' are not hex digits; read as zero, they must give the same bytes as all zeros.
    std::string lixo = "g0z0" + std::string(28, '0');
    ASSERT_EQ(UsuarRede(config, 1, zeros.c_str(), a), 1);
    ASSERT_EQ(UsuarRede(config, 1, lixo.c_str(), b), 1);
    EXPECT_EQ(std::string(a, 16), std::string(b, 16));
}

TEST_F(QntSenhas, UsuarRedeSemConfiguracaoDa590) {
    // An empty configuration must fail, with a message naming a "rede." setting.
    Configuracao vazia = Configuracao::DeTexto("", "vazio.conf");
    char saida[33];
    try {
        UsuarRede(vazia, 0, "x", saida);
        FAIL();
    } catch (const ErroBiblioteca& e) {
        EXPECT_EQ(e.codigo(), CodigoConfiguracao);
        EXPECT_NE(std::string(e.what()).find("rede."), std::string::npos);
    }
}
