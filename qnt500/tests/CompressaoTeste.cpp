/*
 * Tests ProcZip's compression and decompression through a fixture whose Comprime lends a memory
 * buffer of a chosen capacity and whose Descomprime may feed the stream from memory and pass a
 * size limit. Each call yields the return code, the size ProcZip writes back through its
 * by-reference size argument, and the 20-byte digest it fills, shown as hex. Expected results come
 * from zlib's own uncompress and from the SHA-1 of the expected bytes. Whether the compressed
 * stream stays in the buffer or goes to the output file depends on whether it fits the capacity.
 * Mode "L" drops CR on the way in and puts CR before each LF on the way out.
 */
#include "qnt500/Compressao.h"
#include "qnt500/Cripto.h"
#include "qnt500/tests/AjudaTeste.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>
#include <zlib.h>

using namespace qnt500;
using namespace qnt500::teste;

namespace {

// Hashes the whole string in one context and returns 40 hex characters, the form ProcZip's digest
// takes after Hex.
std::string Sha1De(const std::string& dados) {
    ContextoSha1 ctx;
    AcrescentaSha1(&ctx, reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size());
    std::uint8_t r[20];
    ResultadoSha1(&ctx, r);
    return Hex(r, 20);
}

// zlib's own one-shot decoder, independent of the code under test.
std::string Inflado(const std::string& fluxo, std::size_t tamanho) {
    // One byte beyond the expected size: output one byte too long still fits and then fails the
    // comparison, while longer output makes uncompress return other than Z_OK.
    std::vector<unsigned char> saida(tamanho + 1);
    // In, the room in saida; out, the bytes uncompress produced, which sizes the returned string.
    uLongf n = static_cast<uLongf>(saida.size());
    int r = uncompress(saida.data(), &n, reinterpret_cast<const Bytef*>(fluxo.data()),
                       static_cast<uLong>(fluxo.size()));
    EXPECT_EQ(r, Z_OK);
    return std::string(reinterpret_cast<char*>(saida.data()), n);
}

// A fixed seed makes the bytes repeat from run to run; each generator output cut to a char gives
// data that does not compress.
std::string Aleatorio(std::size_t n, unsigned semente) {
    std::mt19937 gerador(semente);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(gerador());
    return s;
}

// Billing-like text: fixed-width lines with CR LF.
std::string Texto(std::size_t linhas) {
    std::string s;
    for (std::size_t i = 0; i < linhas; ++i) {
        char linha[128];
        // Each line is 67 bytes while the numbers fit their widths: 2 + 6 + 13 + 14 for the name +
        // 20 + 10 + CR LF, so Texto(60000) is 4,020,000 bytes; i = 0 gives RETORNO, 1 and 2
        // CONSULTA.
        std::snprintf(linha, sizeof linha, "25%06zu%013zuJOSE DA SILVA %-20s%010zu\r\n", i % 999999, i * 7919,
                      i % 3 ? "CONSULTA" : "RETORNO", i * 31);
        s += linha;
    }
    return s;
}

class QntProcZip : public ::testing::Test {
protected:
    // codigo is ProcZip's return, tamBuf the size it left in its by-reference argument, resumo the
    // digest in hex.
    struct Resultado {
        int codigo;
        std::int32_t tamBuf;
        std::string resumo;
    };

    Resultado Comprime(const std::string& entrada, const std::string& saida, std::int32_t capacidade,
                       const char* modo = "B", char op = 'C') {
        // A negative capacity is clamped to an empty buffer; tam goes in as the capacity and comes
        // back as the stream length when it stayed in memory, or 0 when it went to the file.
        memoria.assign(static_cast<std::size_t>(std::max(capacidade, 0)), 0);
        std::uint8_t resumo[20] = {};
        std::int32_t tam = capacidade;
        int r = ProcZip(tam, op, modo, entrada.c_str(), saida.c_str(), memoria.data(), resumo);
        return {r, tam, Hex(resumo, 20)};
    }

    Resultado Descomprime(const std::string& entrada, const std::string& saida, const char* modo = "B",
                          const std::string* naMemoria = nullptr, std::uint64_t limite = SemLimiteZip) {
        // With no stream in memory, tam 0 and no buffer make ProcZip read entrada; with one,
        // entrada is not read and tam is the stream length.
        std::vector<unsigned char> fluxo;
        std::int32_t tam = 0;
        if (naMemoria) {
            fluxo.assign(naMemoria->begin(), naMemoria->end());
            tam = static_cast<std::int32_t>(fluxo.size());
        }
        std::uint8_t resumo[20] = {};
        int r = ProcZip(tam, 'D', modo, entrada.c_str(), saida.c_str(), fluxo.data(), resumo, limite);
        return {r, tam, Hex(resumo, 20)};
    }

    // n must not exceed the capacity last given to Comprime.
    std::string Memoria(std::int32_t n) const { return std::string(memoria.begin(), memoria.begin() + n); }

    PastaTemporaria pasta;
    std::vector<unsigned char> memoria;
};

} // namespace

TEST_F(QntProcZip, ArquivoVazioDaOFluxoCurtoEOResumoDoNada) {
    GravaArquivo(pasta / "vazio", "");
    auto r = Comprime(pasta / "vazio", pasta / "saida", 1000);
    ASSERT_EQ(r.codigo, 0);
    // The zlib stream of no input at the default level, and the SHA-1 of no bytes.
    EXPECT_EQ(Hex(memoria.data(), static_cast<std::size_t>(r.tamBuf)), "789c030000000001");
    EXPECT_EQ(r.resumo, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // The stream fit in the buffer, so no output file was made.
    EXPECT_FALSE(Existe(pasta / "saida"));

    const std::string fluxo = Memoria(r.tamBuf);
    auto d = Descomprime(pasta / "nao-usado", pasta / "volta", "B", &fluxo);
    EXPECT_EQ(d.codigo, 0);
    EXPECT_EQ(LeArquivo(pasta / "volta"), "");
    EXPECT_EQ(d.resumo, r.resumo);
}

TEST_F(QntProcZip, CapacidadeMaiorFicaNaMemoriaECapacidadeZeroVaiAoArquivo) {
    const std::string dados = Texto(5000);
    GravaArquivo(pasta / "SMH12345.035", dados);

    // A capacity far above the stream of about 335 KB of text keeps it in memory.
    auto naMemoria = Comprime(pasta / "SMH12345.035", pasta / "saida.ccc", 10'000'000);
    ASSERT_EQ(naMemoria.codigo, 0);
    ASSERT_GT(naMemoria.tamBuf, 0);
    EXPECT_FALSE(Existe(pasta / "saida.ccc"));
    const std::string fluxo = Memoria(naMemoria.tamBuf);
    EXPECT_EQ(fluxo.substr(0, 2), "\x78\x9c"); // zlib format, default level
    EXPECT_EQ(Inflado(fluxo, dados.size()), dados);
    EXPECT_EQ(naMemoria.resumo, Sha1De(dados));

    // Capacity 0 sends the same bytes to the file and resets tamBuf to 0; the digest does not
    // depend on where the stream went.
    auto noArquivo = Comprime(pasta / "SMH12345.035", pasta / "saida.ccc", 0);
    ASSERT_EQ(noArquivo.codigo, 0);
    EXPECT_EQ(noArquivo.tamBuf, 0);
    EXPECT_EQ(LeArquivo(pasta / "saida.ccc"), fluxo);
    EXPECT_EQ(noArquivo.resumo, naMemoria.resumo);
}

TEST_F(QntProcZip, FluxoMaiorQueACapacidadeSaiInteiroEEmOrdemNoArquivo) {
    // Incompressible data: many 512-KB pieces of output, which meet the capacity in every way.
    const std::string dados = Aleatorio(3 * 524288 + 1000, 7);
    GravaArquivo(pasta / "bin", dados);
    // The whole stream from memory serves as the reference for every capacity below.
    auto inteiro = Comprime(pasta / "bin", pasta / "x", 10'000'000);
    ASSERT_EQ(inteiro.codigo, 0);
    const std::string fluxo = Memoria(inteiro.tamBuf);

    // Every capacity short of the full stream, from 1 byte to one byte less, sends all of it to
    // the file and leaves tamBuf at 0.
    for (std::int32_t capacidade : {1, 1000, 524288, 700000, 1048576, inteiro.tamBuf - 1}) {
        auto r = Comprime(pasta / "bin", pasta / "saida", capacidade);
        ASSERT_EQ(r.codigo, 0) << capacidade;
        EXPECT_EQ(r.tamBuf, 0) << capacidade;
        EXPECT_TRUE(LeArquivo(pasta / "saida") == fluxo) << capacidade;
    }
    // A capacity equal to the stream length is enough: nothing reaches the file.
    auto justo = Comprime(pasta / "bin", pasta / "justo", inteiro.tamBuf);
    EXPECT_EQ(justo.tamBuf, inteiro.tamBuf);
    EXPECT_FALSE(Existe(pasta / "justo"));
}

// The compressed and the rebuilt file are owner-only, also when an older file of the name was not.
TEST_F(QntProcZip, SaidasSoDoDono) {
    // Under mask 022 a plainly written file gets 0644, as the older file shows; the outputs still
    // come out 0600.
    MascaraCriacao mascara(022);
    const std::string dados = Aleatorio(100'000, 9);
    GravaArquivo(pasta / "bin", dados);
    GravaArquivo(pasta / "velho.z", "velho");
    GravaArquivo(pasta / "velho.volta", "velho");
    ASSERT_EQ(Permissoes(pasta / "velho.z"), 0644u);
    for (const char* nome : {"bin.z", "velho.z"}) {
        SCOPED_TRACE(nome);
        ASSERT_EQ(Comprime(pasta / "bin", pasta / nome, 0).codigo, 0);
        EXPECT_EQ(Permissoes(pasta / nome), 0600u);
    }
    for (const char* nome : {"bin.volta", "velho.volta"}) {
        SCOPED_TRACE(nome);
        ASSERT_EQ(Descomprime(pasta / "bin.z", pasta / nome).codigo, 0);
        EXPECT_EQ(Permissoes(pasta / nome), 0600u);
        EXPECT_TRUE(LeArquivo(pasta / nome) == dados);
    }
}

TEST_F(QntProcZip, BinarioIdaEVoltaPeloArquivoEPelaMemoria) {
    // Random bytes, a long run of zeros and stray CR and LF: binary mode "B" must return each byte
    // as it was.
    const std::string dados = Aleatorio(2'000'000, 3) + std::string(1'500'000, '\0') + "\r\n\r\r\n";
    GravaArquivo(pasta / "bin", dados);
    auto c = Comprime(pasta / "bin", pasta / "bin.z", 0, "B");
    ASSERT_EQ(c.codigo, 0);
    auto d = Descomprime(pasta / "bin.z", pasta / "bin.volta", "B");
    ASSERT_EQ(d.codigo, 0);
    EXPECT_TRUE(LeArquivo(pasta / "bin.volta") == dados);
    EXPECT_EQ(d.resumo, c.resumo);
    EXPECT_EQ(c.resumo, Sha1De(dados));

    const std::string fluxo = LeArquivo(pasta / "bin.z");
    // The input path is not read when the stream comes from memory.
    auto m = Descomprime(pasta / "nao-usado", pasta / "mem.volta", "B", &fluxo);
    ASSERT_EQ(m.codigo, 0);
    EXPECT_TRUE(LeArquivo(pasta / "mem.volta") == dados);
    EXPECT_EQ(m.tamBuf, static_cast<std::int32_t>(fluxo.size())); // unchanged
}

TEST_F(QntProcZip, TextoComCrLfVoltaByteAByteEResumoESemCr) {
    const std::string dados = Texto(60000); // several 512-KB blocks
    ASSERT_GT(dados.size(), 3 * 524288u);
    GravaArquivo(pasta / "SMH12345.075", dados);
    auto c = Comprime(pasta / "SMH12345.075", pasta / "t.z", 0, "L");
    ASSERT_EQ(c.codigo, 0);
    // The digest covers the text without CR, and the stream itself holds that CR-less text.
    std::string semCr = dados;
    semCr.erase(std::remove(semCr.begin(), semCr.end(), '\r'), semCr.end());
    EXPECT_EQ(c.resumo, Sha1De(semCr));
    EXPECT_TRUE(Inflado(LeArquivo(pasta / "t.z"), semCr.size()) == semCr);

    auto d = Descomprime(pasta / "t.z", pasta / "t.volta", "L");
    ASSERT_EQ(d.codigo, 0);
    EXPECT_TRUE(LeArquivo(pasta / "t.volta") == dados);
    EXPECT_EQ(d.resumo, c.resumo);
}

TEST_F(QntProcZip, ModoTextoPerdeCrSolteiroEDaCrAoLfSolteiro) {
    // "a\rb\nc\r\n\n": the lone CR is dropped, giving "ab\nc\n\n"; back in text mode each LF gets
    // a CR, giving "ab\r\nc\r\n\r\n".
    GravaArquivo(pasta / "t", "a\rb\nc\r\n\n");
    auto c = Comprime(pasta / "t", pasta / "t.z", 0, "L");
    ASSERT_EQ(c.codigo, 0);
    EXPECT_EQ(c.resumo, Sha1De("ab\nc\n\n"));
    // "Lixo" begins with a capital L, so it selects text mode.
    ASSERT_EQ(Descomprime(pasta / "t.z", pasta / "t.volta", "Lixo").codigo, 0);
    EXPECT_EQ(LeArquivo(pasta / "t.volta"), "ab\r\nc\r\n\r\n");
    // Only a capital L selects the text mode.
    ASSERT_EQ(Descomprime(pasta / "t.z", pasta / "t.bytes", "l").codigo, 0);
    EXPECT_EQ(LeArquivo(pasta / "t.bytes"), "ab\nc\n\n");
}

TEST_F(QntProcZip, ModoTextoComPedacosSoDeLinhas) {
    // Each 512-KB piece of output doubles: the text block is written out as it fills.
    const std::string dados = std::string(1'300'000, '\n');
    GravaArquivo(pasta / "lf", dados);
    ASSERT_EQ(Comprime(pasta / "lf", pasta / "lf.z", 0, "B").codigo, 0);
    ASSERT_EQ(Descomprime(pasta / "lf.z", pasta / "lf.volta", "L").codigo, 0);
    std::string esperado;
    // 1,300,000 LF come back as 2,600,000 bytes of CR LF.
    for (std::size_t i = 0; i < dados.size(); ++i)
        esperado += "\r\n";
    EXPECT_TRUE(LeArquivo(pasta / "lf.volta") == esperado);
}

TEST_F(QntProcZip, SaidaSubstituiArquivoAntigoMaisLongo) {
    GravaArquivo(pasta / "pequeno", "abc");
    // The older, longer output must be cut, not overwritten in place: no X may remain past the new
    // stream.
    GravaArquivo(pasta / "saida.ccc", std::string(200000, 'X'));
    ASSERT_EQ(Comprime(pasta / "pequeno", pasta / "saida.ccc", 0).codigo, 0);
    EXPECT_EQ(Inflado(LeArquivo(pasta / "saida.ccc"), 3), "abc");
    EXPECT_EQ(LeArquivo(pasta / "saida.ccc").find('X'), std::string::npos);

    GravaArquivo(pasta / "volta", std::string(200000, 'Y'));
    ASSERT_EQ(Descomprime(pasta / "saida.ccc", pasta / "volta").codigo, 0);
    EXPECT_EQ(LeArquivo(pasta / "volta"), "abc");
}

// 20 MB of zeros make a stream of about 20 KB: the decompression stops at its limit, with no more
// than the limit written.
TEST_F(QntProcZip, DescompressaoParaNoLimite) {
    const std::size_t tamanho = 20'000'000;
    GravaArquivo(pasta / "zeros", std::string(tamanho, '\0'));
    ASSERT_EQ(Comprime(pasta / "zeros", pasta / "zeros.z", 0).codigo, 0);
    const std::string fluxo = LeArquivo(pasta / "zeros.z");
    ASSERT_LT(fluxo.size(), 100'000u);
    struct Caso {
        std::uint64_t limite;
        int codigo;
    };
    // The limit equal to the size and no limit pass; one byte less, 1,000 and 0 fail.
    for (const Caso& c : {Caso{tamanho, ZipOk}, Caso{SemLimiteZip, ZipOk}, Caso{tamanho - 1, ZipFalha},
                          Caso{1'000, ZipFalha}, Caso{0, ZipFalha}}) {
        SCOPED_TRACE(c.limite);
        // Each limit is tried with the stream read from the file and from memory.
        for (const std::string* naMemoria : {static_cast<const std::string*>(nullptr), &fluxo}) {
            EXPECT_EQ(Descomprime(pasta / "zeros.z", pasta / "volta", "B", naMemoria, c.limite).codigo,
                      c.codigo);
            // Even a failing run leaves no more than the limit, nor more than the data, in the
            // output.
            EXPECT_LE(std::filesystem::file_size(pasta / "volta"),
                      std::min<std::uint64_t>(c.limite, tamanho));
        }
    }
    // An empty file against a limit of 0.
    GravaArquivo(pasta / "vazio", "");
    ASSERT_EQ(Comprime(pasta / "vazio", pasta / "vazio.z", 0).codigo, 0);
    // No bytes come out, so a limit of 0 is not exceeded.
    EXPECT_EQ(Descomprime(pasta / "vazio.z", pasta / "volta", "B", nullptr, 0).codigo, ZipOk);
}

TEST_F(QntProcZip, FluxoCortadoOuDanificadoDa581) {
    const std::string dados = Texto(20000);
    GravaArquivo(pasta / "t", dados);
    ASSERT_EQ(Comprime(pasta / "t", pasta / "t.z", 0).codigo, 0);
    const std::string fluxo = LeArquivo(pasta / "t.z");

    // Half a stream, a stream missing its last byte, two flipped bytes mid-stream, text that is
    // not zlib, an empty file and half a stream in memory all fail with ZipFalha.
    GravaArquivo(pasta / "cortado", fluxo.substr(0, fluxo.size() / 2));
    EXPECT_EQ(Descomprime(pasta / "cortado", pasta / "v1").codigo, ZipFalha);
    GravaArquivo(pasta / "sem-fim", fluxo.substr(0, fluxo.size() - 1));
    EXPECT_EQ(Descomprime(pasta / "sem-fim", pasta / "v2").codigo, ZipFalha);
    std::string danificado = fluxo;
    danificado[danificado.size() / 2] ^= 0x55;
    danificado[danificado.size() / 2 + 1] ^= 0x55;
    GravaArquivo(pasta / "danificado", danificado);
    EXPECT_EQ(Descomprime(pasta / "danificado", pasta / "v3").codigo, ZipFalha);
    GravaArquivo(pasta / "lixo", "isto nao e um fluxo zlib");
    EXPECT_EQ(Descomprime(pasta / "lixo", pasta / "v4").codigo, ZipFalha);
    GravaArquivo(pasta / "vazio", "");
    EXPECT_EQ(Descomprime(pasta / "vazio", pasta / "v5").codigo, ZipFalha);
    const std::string metade = fluxo.substr(0, fluxo.size() / 2);
    EXPECT_EQ(Descomprime(pasta / "x", pasta / "v6", "B", &metade).codigo, ZipFalha);
}

TEST_F(QntProcZip, OperacaoInvalidaDa584EMinusculaServe) {
    GravaArquivo(pasta / "t", "dados");
    // Unknown letters, a NUL and a letter in the wrong case are refused, and no output is left.
    for (char op : {'X', 'z', '\0', 'E'})
        EXPECT_EQ(Comprime(pasta / "t", pasta / "t.z", 0, "B", op).codigo, ZipFuncaoInvalida) << op;
    EXPECT_FALSE(Existe(pasta / "t.z"));
    ASSERT_EQ(Comprime(pasta / "t", pasta / "t.z", 0, "B", 'c').codigo, 0);
    std::uint8_t resumo[20];
    std::int32_t tam = 0;
    // A null buffer with tam 0 reads the stream from the file, here with the lowercase 'd'.
    ASSERT_EQ(ProcZip(tam, 'd', "B", (pasta / "t.z").c_str(), (pasta / "t.v").c_str(), nullptr, resumo), 0);
    EXPECT_EQ(LeArquivo(pasta / "t.v"), "dados");
}

TEST_F(QntProcZip, EntradaAusente582ESaidaImpossivel583) {
    // A missing input stops compression before any output exists.
    EXPECT_EQ(Comprime(pasta / "falta", pasta / "c.z", 0).codigo, ZipSemEntrada);
    EXPECT_FALSE(Existe(pasta / "c.z"));

    // Decompression creates the output before it finds the input missing.
    EXPECT_EQ(Descomprime(pasta / "falta", pasta / "d.out").codigo, ZipSemEntrada);
    EXPECT_TRUE(Existe(pasta / "d.out"));
    EXPECT_EQ(LeArquivo(pasta / "d.out"), "");

    GravaArquivo(pasta / "t", "abc");
    ASSERT_EQ(Comprime(pasta / "t", pasta / "t.z", 0).codigo, 0);
    // An output in a folder that does not exist gives ZipSemSaida even when the input is missing
    // too, since the output is created first.
    EXPECT_EQ(Descomprime(pasta / "t.z", pasta / "sem-pasta/d.out").codigo, ZipSemSaida);
    EXPECT_EQ(Descomprime(pasta / "falta", pasta / "sem-pasta/d.out").codigo, ZipSemSaida);
}

TEST_F(QntProcZip, CompressaoSemPoderCriarASaidaDa581) {
    GravaArquivo(pasta / "t", Texto(100));
    // For compression the same impossible output is reported as ZipFalha, not ZipSemSaida.
    EXPECT_EQ(Comprime(pasta / "t", pasta / "sem-pasta/c.z", 0).codigo, ZipFalha);
    // The same stream fits in memory: the output file is never needed.
    EXPECT_EQ(Comprime(pasta / "t", pasta / "sem-pasta/c.z", 1'000'000).codigo, 0);
}

TEST_F(QntProcZip, GravacaoQueFalhaDa581) {
    struct stat antes {};
    // Writes to /dev/full fail with no space left; its mode is kept to compare after both runs.
    ASSERT_EQ(::stat("/dev/full", &antes), 0);
    GravaArquivo(pasta / "t", Aleatorio(100000, 1));
    EXPECT_EQ(Comprime(pasta / "t", "/dev/full", 0).codigo, ZipFalha);
    ASSERT_EQ(Comprime(pasta / "t", pasta / "t.z", 0).codigo, 0);
    EXPECT_EQ(Descomprime(pasta / "t.z", "/dev/full").codigo, ZipFalha);
    // A device given as the destination keeps its kind and mode (only our own files are
    // narrowed to the owner).
    struct stat depois {};
    ASSERT_EQ(::stat("/dev/full", &depois), 0);
    EXPECT_TRUE(S_ISCHR(depois.st_mode));
    EXPECT_EQ(depois.st_mode, antes.st_mode);
}
