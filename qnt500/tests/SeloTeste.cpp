// Sealing and unsealing (Cripto, DesCripto), the trailer and its older layout, the ownership check,
// and the measuring of a file (VerifTamArq). Sealed files are also opened and made by the fake
// server's own implementation, so that both sides are held to the layout, not to each other.
#include "qnt500/Compressao.h"
#include "qnt500/Configuracao.h"
#include "qnt500/Cripto.h"
#include "qnt500/Erros.h"
#include "qnt500/Selo.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/SeloServidor.h"
#include "qnt500/tests/ServidorFalso.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace qnt500;
using namespace qnt500::teste;

namespace {

// Fixed pseudo-random bytes, each the low byte of one Mersenne Twister draw. The same seed gives
// the same content, so a test can rebuild what it wrote.
std::string Aleatorio(std::size_t n, std::uint32_t semente = 1) {
    std::mt19937 g(semente);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(g());
    return s;
}

// Returns 0 when stat fails, so a missing file reads as size zero.
std::uint64_t Tamanho(const std::string& caminho) {
    struct stat info {};
    return ::stat(caminho.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

class QntSelo : public ::testing::Test {
protected:
    // Each test gets its own configuration file and log in a temporary folder, a user and sub-code
    // matching Trailer's defaults, and a transfer buffer of TamMemoriaTransferencia bytes.
    void SetUp() override {
        GravaArquivo(pasta / "qnt500.conf", ConfiguracaoDeTeste());
        DefineCaminhoConfiguracao(pasta / "qnt500.conf");
        log.DefineDestino(pasta.caminho(), "log.txt");
        estado.codUsuario = "12345678901200";
        estado.subCodigo = "01123456000100";
        memoria.reset(new unsigned char[TamMemoriaTransferencia]);
    }
    // Resets the configuration path so no later test reads from the removed folder.
    void TearDown() override { DefineCaminhoConfiguracao(""); }

    // A trailer as the send procedure fills it for this user.
    std::string Trailer(const std::string& usuario = "123456789012",
                        const std::string& sub = "01123456000100") {
        // Fills only the version, a name, the user and the sub-code, with '1' at 511 for the
        // current layout. The test expectations show Cripto adding the pad, length and digest
        // fields.
        std::string t(TamTrailer, ' ');
        t.replace(0, 4, "3006");
        t.replace(56, 12, "/x/SMHD1.075");
        t.replace(279, 12, usuario);
        t.replace(406, 14, sub);
        t[511] = '1';
        return t;
    }

    // Seals a stream held in memory (or, with `viaArquivo`, in the compressed file).
    int Sela(const std::string& fluxo, std::string& t, bool viaArquivo = false) {
        // tamBuf stays 0 on the file path, and Cripto then reads f.ccc. Otherwise the stream is
        // the first tamBuf bytes of the transfer buffer.
        std::int32_t tamBuf = 0;
        if (viaArquivo) {
            GravaArquivo(pasta / "f.ccc", fluxo);
        } else {
            std::memcpy(memoria.get(), fluxo.data(), fluxo.size());
            tamBuf = static_cast<std::int32_t>(fluxo.size());
        }
        return Cripto(log, tamBuf, pasta / "f.ccc", pasta / "f.env", material.data(), t.data(),
                      memoria.get());
    }

    // The sealed file decrypted with the server's key: data and trailer in the clear.
    std::string Claro(const std::string& caminho) {
        std::string s = LeArquivo(caminho);
        const auto chave = ChaveDoArquivo(ChavesDeTeste(), material);
        // Every whole 16-byte block, data and trailer alike, is decrypted with the server-side
        // key. ECB lets each block be undone on its own.
        for (std::size_t i = 0; i + 16 <= s.size(); i += 16) {
            auto b = AesBloco(chave, reinterpret_cast<const std::uint8_t*>(s.data() + i), false);
            s.replace(i, 16, reinterpret_cast<const char*>(b.data()), 16);
        }
        return s;
    }

    PastaTemporaria pasta;
    qnt500::Log log;
    EstadoBiblioteca estado;
    // Seed 7 is the key material for every sealed file in the fixture. OutraChaveNaoAbre uses seed
    // 8 as the wrong one.
    Material material = MaterialDeChave(7);
    std::unique_ptr<unsigned char[]> memoria;
};

// Expected values for one stream length: sealed file size, blank count as text (22-23) and padded
// length as text (24-37).
struct CasoTamanho {
    std::size_t fluxo;
    std::uint64_t selado;
    const char* brancos;
    const char* preenchido;
};
// The case in a test's listed name: its stream length (not the bytes of the struct, whose
// pointers change at every run and made names of hundreds of characters).
void PrintTo(const CasoTamanho& c, std::ostream* os) {
    *os << "fluxo " << c.fluxo;
}

class QntSeloTamanhos : public QntSelo,
                        public ::testing::WithParamInterface<std::tuple<CasoTamanho, bool>> {};

TEST_P(QntSeloTamanhos, LayoutDoArquivoSelado) {
    const auto [caso, viaArquivo] = GetParam();
    const std::string fluxo = Aleatorio(caso.fluxo);
    std::string t = Trailer();
    // Sela writes the pad, length and digest into t itself, and the checks below read them from
    // there.
    ASSERT_EQ(Sela(fluxo, t, viaArquivo), 1);
    EXPECT_EQ(Tamanho(pasta / "f.env"), caso.selado);
    EXPECT_EQ(t.substr(22, 2), caso.brancos);
    EXPECT_EQ(t.substr(24, 14), caso.preenchido);

    const std::string claro = Claro(pasta / "f.env");
    const std::size_t dados = claro.size() - TamTrailer;
    // After decryption the data is the stream followed by blanks to the block boundary; for
    // example, 33 bytes get 15 blanks.
    const std::string esperado = fluxo + std::string(dados - fluxo.size(), ' ');
    EXPECT_EQ(Hex(claro.data(), dados), Hex(esperado.data(), esperado.size()));
    // The trailer travels as the caller filled it, with the pad, the length and the digest.
    EXPECT_EQ(claro.substr(dados), t);
    std::uint8_t resumo[20];
    ContextoSha1 sha;
    AcrescentaSha1(&sha, reinterpret_cast<const std::uint8_t*>(esperado.data()), esperado.size());
    ResultadoSha1(&sha, resumo);
    // The stream digest at 323-342 covers the padded data, not just the stream.
    EXPECT_EQ(Hex(t.data() + 323, 20), Hex(resumo, 20));
}

// Every length runs both from memory and from the file. For example, 33 bytes need 15 blanks,
// giving 48 data bytes plus 512 = 560; 1,048,577 gives 1,048,592 plus 512.
INSTANTIATE_TEST_SUITE_P(
    Fluxos, QntSeloTamanhos,
    ::testing::Combine(::testing::Values(CasoTamanho{32, 544, "00", "00000000000032"},
                                         CasoTamanho{33, 560, "15", "00000000000048"},
                                         CasoTamanho{1, 528, "15", "00000000000016"},
                                         CasoTamanho{1'300'000, 1'300'512, "00", "00000001300000"},
                                         CasoTamanho{1'048'577, 1'049'104, "15", "00000001048592"}),
                       ::testing::Bool()),
    [](const auto& i) {
        // Test names come from the length and the source, instead of the struct's printed bytes.
        return "fluxo" + std::to_string(std::get<0>(i.param).fluxo) +
               (std::get<1>(i.param) ? "_arquivo" : "_memoria");
    });

TEST_F(QntSelo, IdaEVoltaPelaMemoria) {
    const std::string fluxo = Aleatorio(100'003);
    std::string t = Trailer();
    ASSERT_EQ(Sela(fluxo, t), 1);
    // Clears the start of the buffer, so a match afterwards shows DesCripto wrote the stream back.
    std::memset(memoria.get(), 0, 200'000);
    std::int32_t tam = -1;
    char volta[TamTrailer];
    ASSERT_EQ(
        DesCripto(estado, log, tam, pasta / "f.env", pasta / "f.ccc", memoria.get(), material.data(), volta),
        1);
    EXPECT_EQ(tam, 100'003);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(memoria.get()), fluxo.size()), fluxo);
    EXPECT_EQ(std::string(volta, TamTrailer), t);
    // A stream small enough for memory leaves no f.ccc behind.
    EXPECT_FALSE(Existe(pasta / "f.ccc"));
}

TEST_F(QntSelo, OutraChaveNaoAbre) {
    std::string t = Trailer();
    ASSERT_EQ(Sela(Aleatorio(5'000), t), 1);
    const Material outro = MaterialDeChave(8);
    std::int32_t tam = 0;
    char volta[TamTrailer];
    // Decrypted under another key the trailer names nobody.
    EXPECT_EQ(
        DesCripto(estado, log, tam, pasta / "f.env", pasta / "f.ccc", memoria.get(), outro.data(), volta),
        560);
}

TEST_F(QntSelo, DezMilhoesNaMemoriaAlemDissoPeloArquivoDeTrabalho) {
    // 10,000,000 bytes come back in memory, while one byte more goes through the work file
    // instead.
    for (std::size_t fluxo : {std::size_t{10'000'000}, std::size_t{10'000'001}}) {
        SCOPED_TRACE(fluxo);
        const std::string dados = Aleatorio(fluxo, 3);
        std::string t = Trailer();
        ASSERT_EQ(Sela(dados, t, true), 1);
        std::int32_t tam = -1;
        char volta[TamTrailer];
        ::unlink((pasta / "f.ccc").c_str());
        ASSERT_EQ(DesCripto(estado, log, tam, pasta / "f.env", pasta / "f.ccc", memoria.get(),
                            material.data(), volta),
                  1);
        // At exactly 10,000,000 bytes, tam holds the size and the data is in the buffer. At
        // 10,000,001, tam is 0 and the stream is written to f.ccc with mode 0600.
        if (fluxo == 10'000'000) {
            EXPECT_EQ(tam, 10'000'000);
            EXPECT_FALSE(Existe(pasta / "f.ccc"));
            EXPECT_TRUE(std::memcmp(memoria.get(), dados.data(), fluxo) == 0);
        } else {
            // 10,000,001 bytes need 15 blanks: 10,000,016 data bytes plus the trailer.
            EXPECT_EQ(Tamanho(pasta / "f.env"), 10'000'016u + TamTrailer);
            EXPECT_EQ(tam, 0);
            EXPECT_TRUE(LeArquivo(pasta / "f.ccc") == dados); // without the 15 blanks
            struct stat info {};
            ::stat((pasta / "f.ccc").c_str(), &info);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        }
    }
}

TEST_F(QntSelo, UmByteTrocadoNosDadosDa523) {
    std::string t = Trailer();
    ASSERT_EQ(Sela(Aleatorio(70'000), t), 1);
    const std::string original = LeArquivo(pasta / "f.env");
    const std::size_t dados = original.size() - TamTrailer;
    // One bit flipped at the first, middle and last data byte. Each one must give 523, so the
    // check reaches every position.
    for (std::size_t pos : {std::size_t{0}, dados / 2, dados - 1}) {
        SCOPED_TRACE(pos);
        std::string s = original;
        s[pos] = static_cast<char>(s[pos] ^ 0x01);
        GravaArquivo(pasta / "g.env", s);
        std::int32_t tam = 0;
        char volta[TamTrailer];
        EXPECT_EQ(DesCripto(estado, log, tam, pasta / "g.env", pasta / "g.ccc", memoria.get(),
                            material.data(), volta),
                  523);
        EXPECT_EQ(tam, 0);
    }
    // The failure is also written to this month's log file.
    EXPECT_NE(LeArquivo(log.ArquivoDoMes(std::time(nullptr)))
                  .find("Ocorreu o erro 523 na descriptografia do arquivo"),
              std::string::npos);
}

TEST_F(QntSelo, ArquivoCurtoOuForaDeBlocosDa523) {
    std::string t = Trailer();
    ASSERT_EQ(Sela(Aleatorio(1'000), t), 1);
    const std::string selado = LeArquivo(pasta / "f.env");
    // Empty, shorter than a trailer, one byte short of a trailer, only a trailer, and three extra
    // bytes that break the block alignment.
    const std::string casos[] = {std::string(), std::string(100, 'x'), selado.substr(selado.size() - 511),
                                 // only the trailer: no stream at all
                                 selado.substr(selado.size() - TamTrailer),
                                 // data that is not in whole blocks
                                 "abc" + selado};
    for (const auto& s : casos) {
        SCOPED_TRACE(s.size());
        GravaArquivo(pasta / "g.env", s);
        std::int32_t tam = 0;
        char volta[TamTrailer];
        EXPECT_EQ(DesCripto(estado, log, tam, pasta / "g.env", pasta / "g.ccc", memoria.get(),
                            material.data(), volta),
                  523);
    }
    std::int32_t tam = 0;
    char volta[TamTrailer];
    // A missing file gives 524 rather than 523.
    EXPECT_EQ(DesCripto(estado, log, tam, pasta / "nenhum.env", pasta / "g.ccc", memoria.get(),
                        material.data(), volta),
              524);
}

// The trailer's blank count is at most 15: a sealed file whose trailer says 16 to 99 is refused,
// 15 still opens (the digest covers the padded data, so only the count decides).
TEST_F(QntSelo, ContagemDeBrancosDoTrailerAte15) {
    std::string t = Trailer();
    ASSERT_EQ(Sela(Aleatorio(1'000), t), 1);
    const std::string selado = LeArquivo(pasta / "f.env");
    const std::size_t dados = selado.size() - TamTrailer;
    const auto chave = ChaveDoArquivo(ChavesDeTeste(), material);
    const struct {
        const char* brancos;
        int esperado;
        std::int32_t tamanho;
    } casos[] = {{"15", 1, static_cast<std::int32_t>(dados - 15)}, {"16", 523, 0}, {"99", 523, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.brancos);
        // Decrypts only the trailer, rewrites the blank count and encrypts it again, leaving the
        // data and both digests untouched.
        std::string claro = selado.substr(dados);
        for (std::size_t i = 0; i < TamTrailer; i += 16) {
            auto b = AesBloco(chave, reinterpret_cast<const std::uint8_t*>(claro.data() + i), false);
            claro.replace(i, 16, reinterpret_cast<const char*>(b.data()), 16);
        }
        claro.replace(22, 2, c.brancos);
        for (std::size_t i = 0; i < TamTrailer; i += 16) {
            auto b = AesBloco(chave, reinterpret_cast<const std::uint8_t*>(claro.data() + i), true);
            claro.replace(i, 16, reinterpret_cast<const char*>(b.data()), 16);
        }
        GravaArquivo(pasta / "g.env", selado.substr(0, dados) + claro);
        std::int32_t tam = -1;
        char volta[TamTrailer];
        EXPECT_EQ(DesCripto(estado, log, tam, pasta / "g.env", pasta / "g.ccc", memoria.get(),
                            material.data(), volta),
                  c.esperado);
        EXPECT_EQ(tam, c.tamanho);
    }
}

struct CasoDono {
    friend void PrintTo(const CasoDono& c, std::ostream* os) { *os << c.usuario << "/" << c.sub; }
    const char* usuario;
    const char* sub;
    int esperado;
};

class QntSeloDono : public QntSelo, public ::testing::WithParamInterface<CasoDono> {};

TEST_P(QntSeloDono, UsuarioOuSubcodigoDecidem) {
    const auto& c = GetParam();
    std::string t = Trailer(c.usuario, c.sub);
    ASSERT_EQ(Sela(Aleatorio(2'000), t), 1);
    // Three stray bytes in front: a refusal for ownership must come before any data is read.
    GravaArquivo(pasta / "g.env", "abc" + LeArquivo(pasta / "f.env"));
    std::int32_t tam = 0;
    char volta[TamTrailer];
    // The test expects 560 when both user and sub-code are foreign or both differ. With one of
    // them matching, ownership passes and the misaligned file fails with 523.
    EXPECT_EQ(
        DesCripto(estado, log, tam, pasta / "g.env", pasta / "g.ccc", memoria.get(), material.data(), volta),
        c.esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, QntSeloDono,
                         ::testing::Values(CasoDono{"999999999999", "99999999999999", 560},
                                           CasoDono{"123456789012", "99999999999999", 523},
                                           CasoDono{"999999999999", "01123456000100", 523},
                                           CasoDono{"123456789013", "01123456000101", 560}));

TEST_F(QntSelo, TrailerAntigoConvertido) {
    std::string antigo(TamTrailer, '#');
    for (std::size_t i = 0; i < TamTrailer; ++i)
        antigo[i] = static_cast<char>('A' + i % 26);
    antigo.replace(8, 10, "0000123456");
    antigo.replace(18, 2, "07");
    antigo[511] = '0';
    char atual[TamTrailer];
    ConverteTrailerAntigo(antigo.data(), atual);
    const std::string a(atual, TamTrailer);
    EXPECT_EQ(a.substr(0, 8), antigo.substr(0, 8));
    // The older 10-digit size widens to 14 digits with leading zeros, and the blank count moves
    // from 18-19 to 22-23.
    EXPECT_EQ(a.substr(8, 14), "00000000123456");
    EXPECT_EQ(a.substr(22, 2), "07");
    EXPECT_EQ(a.substr(24, 4), "0000");
    EXPECT_EQ(a.substr(28, 242), antigo.substr(20, 242));
    // Gaps with no older counterpart come out blank or as zeros, as the expectations below list.
    EXPECT_EQ(a.substr(270, 9), std::string(9, ' '));
    EXPECT_EQ(a.substr(279, 93), antigo.substr(262, 93));
    EXPECT_EQ(a.substr(372, 4), "0000");
    EXPECT_EQ(a.substr(376, 30), antigo.substr(355, 30));
    EXPECT_EQ(a.substr(406, 14), std::string(14, ' '));
    EXPECT_EQ(a.substr(420, 91), std::string(91, '0'));
    EXPECT_EQ(a[511], '0');
}

TEST_F(QntSelo, ArquivosDoServidorAbremNosDoisLayouts) {
    const std::string texto = "linha um\r\nlinha dois\r\n" + std::string(50'000, 'z') + "\r\n";
    GravaArquivo(pasta / "origem.txt", texto);
    for (bool antigo : {false, true}) {
        SCOPED_TRACE(antigo);
        OpcoesSelo o;
        o.nome = "SMHRET.075";
        o.layoutAntigo = antigo;
        std::string escrito;
        // The trailer is built by SelaArquivo, independently of Cripto, so the library is checked
        // against the layout.
        SelaArquivo(ChavesDeTeste(), material, pasta / "origem.txt", pasta / "s.rec", o, &escrito);
        std::int32_t tam = 0;
        char t[TamTrailer];
        ASSERT_EQ(
            DesCripto(estado, log, tam, pasta / "s.rec", pasta / "s.ccc", memoria.get(), material.data(), t),
            1);
        EXPECT_EQ(t[511], antigo ? '0' : '1');
        EXPECT_EQ(std::string(t + 56, 10), "SMHRET.075");
        unsigned char resumo[20];
        // The received stream is inflated with ProcZip to compare the text, and the source digest
        // it reports must equal the trailer's 303-322.
        ASSERT_EQ(ProcZip(tam, 'D', "D", (pasta / "s.ccc").c_str(), (pasta / "s.tmp").c_str(), memoria.get(),
                          resumo),
                  0);
        EXPECT_EQ(LeArquivo(pasta / "s.tmp"), texto);
        EXPECT_EQ(Hex(resumo, 20), Hex(t + 303, 20));
        if (antigo) {
            // The older layout carries no sub-code and a shorter size field.
            EXPECT_EQ(std::string(t + 406, 14), std::string(14, ' '));
            EXPECT_EQ(std::string(t + 8, 4), "0000");
        }
    }
}

TEST_F(QntSelo, OServidorAbreOQueABibliotecaSela) {
    // 600,000 bytes: half random, half repeated letters.
    const std::string texto = Aleatorio(300'000, 9) + std::string(300'000, 'a');
    GravaArquivo(pasta / "origem.bin", texto);
    std::int32_t tamBuf = static_cast<std::int32_t>(LimiteMemoriaSelo);
    unsigned char resumo[20];
    // The library compresses the source into f.ccc. Its digest and size go into the trailer as a
    // sender fills them, before sealing.
    ASSERT_EQ(ProcZip(tamBuf, 'C', "B", (pasta / "origem.bin").c_str(), (pasta / "f.ccc").c_str(),
                      memoria.get(), resumo),
              0);
    std::string t = Trailer();
    t.replace(8, 14, "00000000600000");
    t.replace(303, 20, reinterpret_cast<char*>(resumo), 20);
    ASSERT_EQ(Cripto(log, tamBuf, pasta / "f.ccc", pasta / "f.env", material.data(), t.data(), memoria.get()),
              1);
    std::string lido;
    // AbreSelado checks the pad, the lengths, both digests and the inflated size on its own, so
    // empty text means the library's file holds to the layout.
    EXPECT_EQ(AbreSelado(ChavesDeTeste(), material, pasta / "f.env", pasta / "volta.bin", lido), "");
    EXPECT_EQ(lido, t);
    EXPECT_TRUE(LeArquivo(pasta / "volta.bin") == texto);
}

TEST_F(QntSelo, SeladoAntigoMaisLongoESubstituido) {
    // A longer old f.env must be cut. A 40-byte stream leaves 48 data bytes plus the trailer, and
    // the file has mode 0600.
    GravaArquivo(pasta / "f.env", std::string(100'000, 'v'));
    std::string t = Trailer();
    ASSERT_EQ(Sela(Aleatorio(40), t), 1);
    EXPECT_EQ(Tamanho(pasta / "f.env"), 48u + TamTrailer);
    struct stat info {};
    ::stat((pasta / "f.env").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(QntSelo, FalhasDeArquivo) {
    std::string t = Trailer();
    std::int32_t zero = 0;
    // The test expects 510 for a missing input file, 507 for an output path whose folder does not
    // exist (logged as "Arquivo de saida"), and 509 below when the work file cannot be created.
    EXPECT_EQ(Cripto(log, zero, pasta / "nao-existe.ccc", pasta / "f.env", material.data(), t.data(),
                     memoria.get()),
              510);
    std::int32_t um = 1;
    EXPECT_EQ(Cripto(log, um, "", pasta / "sem-pasta/f.env", material.data(), t.data(), memoria.get()), 507);
    EXPECT_NE(LeArquivo(log.ArquivoDoMes(std::time(nullptr))).find("Arquivo de saida"), std::string::npos);

    // More than 10,000,000 bytes, so DesCripto must write the work file, whose folder is missing.
    ASSERT_EQ(Sela(Aleatorio(10'000'100), t, true), 1);
    std::int32_t tam = 0;
    char volta[TamTrailer];
    EXPECT_EQ(DesCripto(estado, log, tam, pasta / "f.env", pasta / "sem-pasta/f.ccc", memoria.get(),
                        material.data(), volta),
              509);
}

TEST_F(QntSelo, SemAsChavesDoSeloDa590) {
    // Only the host, with no selo. keys: Cripto returns 590 and UltimoErro names the missing
    // section.
    GravaArquivo(pasta / "parcial.conf", "servidor.host = 127.0.0.1\n");
    DefineCaminhoConfiguracao(pasta / "parcial.conf");
    std::string t = Trailer();
    EXPECT_EQ(Sela(Aleatorio(64), t), 590);
    EXPECT_NE(UltimoErro().find("selo."), std::string::npos);
}

// ---- VerifTamArq ----

struct CasoMedida {
    friend void PrintTo(const CasoMedida& c, std::ostream* os) { *os << c.nome; }
    const char* nome;
    std::string conteudo;
    char tipo;
    int maior, menor;
    std::int64_t linhas;
};

class QntVerifTamArq : public ::testing::TestWithParam<CasoMedida> {};

TEST_P(QntVerifTamArq, TipoELinhas) {
    const auto& c = GetParam();
    PastaTemporaria pasta;
    GravaArquivo(pasta / "a.txt", c.conteudo);
    qnt500::Log log;
    char tipo = '?';
    int maior = -1, menor = -1;
    std::int64_t tamanho = -1, linhas = -1;
    // Besides type and line lengths, the size returned must equal the bytes written.
    ASSERT_EQ(VerifTamArq(log, pasta / "a.txt", tipo, maior, menor, tamanho, linhas), 1);
    EXPECT_EQ(tipo, c.tipo);
    EXPECT_EQ(maior, c.maior);
    EXPECT_EQ(menor, c.menor);
    EXPECT_EQ(linhas, c.linhas);
    EXPECT_EQ(tamanho, static_cast<std::int64_t>(c.conteudo.size()));
}

std::string LinhasLongas() {
    // Lines across the 512-KB pieces: one of 600,000 bytes, then short ones.
    return std::string(600'000, 'x') + "\r\n" + "ab\r\n" + std::string(524'286, 'y') + "\r\nfim\r\n";
}

// A block that ends with the carriage return of a pair, and no line end before it: the line feed
// starts the next block on its own.
std::string ParPartido() {
    // PedacoSelo - 1 letters put the carriage return at the block's last byte.
    return std::string(PedacoSelo - 1, 'A') + "\r\n" + "x\r\n";
}
// The same with a line end earlier in the block: only the block's last line end counts, and it is
// the one at its last byte.
std::string ParPartidoComFimAntes() {
    // The first line end in the block sits at byte 3, and the split pair ends at the block's last
    // byte.
    return "ab\r\n" + std::string(PedacoSelo - 5, 'A') + "\r\n" + "x\r\n";
}
// A pair across the second fixed 512-KB boundary; the blocks that end after a line end move, so
// it is read whole.
std::string ParNaFronteiraDeslocada() {
    return "ab\r\n" + std::string(2 * PedacoSelo - 5, 'A') + "\r\n";
}

// For example, "ab" and "abc" give longest 3, shortest 2 and 2 lines. An empty or unterminated
// file gives shortest 99,999,999 and no lines. Line feeds alone, a control byte or byte 0x84 make
// it 'B' with zeros.
INSTANTIATE_TEST_SUITE_P(
    Casos, QntVerifTamArq,
    ::testing::Values(
        CasoMedida{"duas", "ab\r\nabc\r\n", 'T', 3, 2, 2},
        CasoMedida{"iguais", "abc\r\nabc\r\n", 'T', 3, 3, 2}, CasoMedida{"vazio", "", 'T', 0, 99'999'999, 0},
        CasoMedida{"so_lf", "ab\nabc\n", 'B', 0, 0, 0}, CasoMedida{"binario", "ab\r\n\x01\r\n", 'B', 0, 0, 0},
        CasoMedida{"acentos", "a\xE7\xE3o \xC1\xC9\xBA\xAA\t\x1A\r\n", 'T', 11, 11, 1},
        CasoMedida{"nao_permitido_1252", "a\x84\r\n", 'B', 0, 0, 0},
        CasoMedida{"sem_fim_de_linha", "abc", 'T', 0, 99'999'999, 0},
        CasoMedida{"cr_solto", "ab\rcd\r\nx\r\n", 'T', 2, 1, 2},
        CasoMedida{"linha_vazia", "\r\nabcd\r\n", 'T', 4, 0, 2},
        CasoMedida{"longas", LinhasLongas(), 'T', 600'000, 2, 4},
        CasoMedida{"par_partido", ParPartido(), 'B', 0, 0, 0},
        // The line of the first block stays counted.
        CasoMedida{"par_partido_com_fim_antes", ParPartidoComFimAntes(), 'B', 0, 0, 1},
        CasoMedida{"par_na_fronteira_deslocada", ParNaFronteiraDeslocada(), 'T', 2 * PedacoSelo - 5, 2, 2}),
    [](const auto& i) { return std::string(i.param.nome); });

// The end of the file is looked at before the count of blocks without a line: 101 whole blocks are
// text, one byte more is "D".
TEST(QntVerifTamArqLimites, SemFimDeLinhaEmMaisDeCemPedacosDaD) {
    struct Caso {
        std::size_t tamanho;
        char tipo;
        int menor;
    };
    // Exactly 101 pieces without a line end is still 'T'; one byte more, or ten, gives 'D' with
    // shortest 0.
    for (const Caso& c :
         {Caso{101 * PedacoSelo + 10, 'D', 0}, Caso{101 * PedacoSelo + 1, 'D', 0},
          Caso{101 * PedacoSelo, 'T', 99'999'999}, Caso{100 * PedacoSelo + 1, 'T', 99'999'999}}) {
        SCOPED_TRACE(c.tamanho);
        PastaTemporaria pasta;
        GravaArquivo(pasta / "a.txt", std::string(c.tamanho, 'q'));
        qnt500::Log log;
        char tipo;
        int maior, menor;
        std::int64_t tamanho, linhas;
        ASSERT_EQ(VerifTamArq(log, pasta / "a.txt", tipo, maior, menor, tamanho, linhas), 1);
        EXPECT_EQ(tipo, c.tipo);
        EXPECT_EQ(menor, c.menor);
        EXPECT_EQ(maior, 0);
        EXPECT_EQ(linhas, 0);
    }
}

TEST(QntVerifTamArqLimites, TamanhoDe64BitsEArquivoAusente) {
    PastaTemporaria pasta;
    const std::string caminho = pasta / "grande.bin";
    int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // A sparse file past 4 GB: its first byte (zero) already makes it binary.
    if (::ftruncate(fd, 5'000'000'000LL) != 0) {
        ::close(fd);
        GTEST_SKIP() << "the file system takes no sparse file of 5 GB";
    }
    ::close(fd);
    qnt500::Log log;
    char tipo;
    int maior, menor;
    std::int64_t tamanho, linhas;
    ASSERT_EQ(VerifTamArq(log, caminho, tipo, maior, menor, tamanho, linhas), 1);
    EXPECT_EQ(tipo, 'B');
    EXPECT_EQ(tamanho, 5'000'000'000LL);
    // A missing file returns 505 and sets tipo to 'D'.
    EXPECT_EQ(VerifTamArq(log, pasta / "nada.txt", tipo, maior, menor, tamanho, linhas), 505);
    EXPECT_EQ(tipo, 'D');
}

TEST(QntCampos, NumerosDeLarguraFixa) {
    char campo[14];
    // Writes zero-padded digits. A value too wide for its field becomes all nines, so 99,999,999
    // in 6 characters is "999999".
    EscreveNumeroCampo(campo, 14, 5'000'000'000ULL);
    EXPECT_EQ(std::string(campo, 14), "00005000000000");
    EscreveNumeroCampo(campo, 6, 99'999'999);
    EXPECT_EQ(std::string(campo, 6), "999999");
    std::uint64_t v = 0;
    EXPECT_TRUE(LeNumeroCampo("00005000000000", 14, v));
    EXPECT_EQ(v, 5'000'000'000ULL);
    // A blank inside the digits makes the field unreadable, and LeNumeroCampo returns false.
    EXPECT_FALSE(LeNumeroCampo("0000 000000000", 14, v));
}

} // namespace
