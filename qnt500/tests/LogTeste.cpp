/*
 * Tests the Log class with the clock pinned to a fixed local time through DefineRelogio. Each
 * entry goes to a monthly file named by the folder, the two-digit year and month, then the given
 * name, and starts with a ddmm/hhmmss stamp. The tests cover wrapping of formatted text, trimming
 * and cutting of raw entries, the level threshold, file permissions, a missing folder or
 * destination, and the library-wide log reached through LogBiblioteca.
 */
#include "qnt500/Log.h"
#include "qnt500/Relogio.h"
#include "qnt500/tests/AjudaTeste.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace qnt500;
using namespace qnt500::teste;

namespace {

// 15 June 2024, 09:08:07 local time.
std::time_t Junho2024() {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0; tm_isdst -1 lets mktime decide daylight saving
    // time.
    t.tm_year = 124;
    t.tm_mon = 5;
    t.tm_mday = 15;
    t.tm_hour = 9;
    t.tm_min = 8;
    t.tm_sec = 7;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class QntLog : public ::testing::Test {
protected:
    void SetUp() override {
        DefineRelogio([] { return Junho2024(); });
        log.DefineDestino(pasta.caminho(), "log.txt");
    }
    // An empty function gives the system clock back to later tests.
    void TearDown() override { DefineRelogio({}); }

    std::string Conteudo() { return LeArquivo(pasta / "2406log.txt"); }

    PastaTemporaria pasta;
    Log log;
};

} // namespace

TEST_F(QntLog, ArquivoDoMesJuntaPastaAnoMesENome) {
    EXPECT_EQ(log.ArquivoDoMes(Junho2024()), pasta / "2406log.txt");
    EXPECT_EQ(log.Grava(1, "ola"), LogOk);
    EXPECT_EQ(Conteudo(), "1506/090807 ola\r\n");
}

TEST_F(QntLog, EntradaFormatadaLongaContinuaEmLinhasDe108) {
    std::string texto;
    for (int i = 0; i < 250; ++i)
        texto += static_cast<char>('a' + i % 26);
    ASSERT_EQ(log.Grava(1, "%s", texto.c_str()), LogOk);
    // 250 characters become lines of 108, 108 and 34. Continuation lines are indented by 12
    // blanks, the width of the ddmm/hhmmss stamp and its blank.
    std::string esperado = "1506/090807 " + texto.substr(0, 108) + "\r\n" + std::string(12, ' ') +
                           texto.substr(108, 108) + "\r\n" + std::string(12, ' ') + texto.substr(216) +
                           "\r\n";
    EXPECT_EQ(Conteudo(), esperado);
    EXPECT_EQ(texto.substr(216).size(), 34u);
}

TEST_F(QntLog, EntradaBrutaPerdeBrancosFinaisECortaEm120) {
    // Raw entries carry no stamp. Trailing blanks are dropped, and 250 characters are cut into
    // 120, 120 and 10.
    std::string buffer = std::string(30, 'x') + std::string(100, ' ');
    ASSERT_EQ(log.GravaBruto(1, buffer.data(), buffer.size()), LogOk);
    EXPECT_EQ(Conteudo(), std::string(30, 'x') + "\r\n");

    std::string longo(250, 'y');
    ASSERT_EQ(log.GravaBruto(1, longo.data(), longo.size()), LogOk);
    EXPECT_EQ(Conteudo(), std::string(30, 'x') + "\r\n" + std::string(120, 'y') + "\r\n" +
                              std::string(120, 'y') + "\r\n" + std::string(10, 'y') + "\r\n");
}

TEST_F(QntLog, EntradaBrutaSoDeBrancosGuardaUmCaractere) {
    // Trimming keeps at least one character.
    std::string brancos(130, ' ');
    ASSERT_EQ(log.GravaBruto(1, brancos.data(), brancos.size()), LogOk);
    EXPECT_EQ(Conteudo(), " \r\n");
}

TEST_F(QntLog, NiveisAcimaDoLimiarNaoEscrevem) {
    // Levels 5, 6 and 7 are dropped without even creating the file; level 3 is written.
    EXPECT_EQ(log.Grava(5, "rotina"), LogOk);
    EXPECT_EQ(log.Grava(7, "detalhe"), LogOk);
    EXPECT_EQ(log.GravaBruto(6, "Header do arquivo", 17), LogOk);
    EXPECT_FALSE(Existe(pasta / "2406log.txt"));
    EXPECT_EQ(log.Grava(3, "nivel tres"), LogOk);
    EXPECT_EQ(Conteudo(), "1506/090807 nivel tres\r\n");
}

TEST_F(QntLog, TextoVazioNaoEscreveNada) {
    EXPECT_EQ(log.Grava(1, "%s", ""), LogOk);
    EXPECT_EQ(Conteudo(), "");
}

TEST_F(QntLog, ArquivoDoMesSoDoDono) {
    // Under a umask of 022 a plain new file would be 0644, so 0600 shows the mode is set by the
    // library.
    MascaraCriacao mascara(022);
    ASSERT_EQ(log.Grava(1, "ola"), LogOk);
    EXPECT_EQ(Permissoes(pasta / "2406log.txt"), 0600u);
}

TEST_F(QntLog, AcrescentaAoArquivoDoMesENovoMesAbreOutro) {
    log.Grava(1, "um");
    log.Grava(1, "dois");
    EXPECT_EQ(Conteudo(), "1506/090807 um\r\n1506/090807 dois\r\n");
    // Twenty days later falls in the next month, so the entry goes to a new file with that month's
    // prefix.
    DefineRelogio([] { return Junho2024() + 20 * 86400; });
    log.Grava(1, "julho");
    EXPECT_EQ(LeArquivo(pasta / "2407log.txt"), "0507/090807 julho\r\n");
}

TEST_F(QntLog, PastaInexistenteDa9) {
    log.DefineDestino(pasta / "nao-existe/", "log.txt");
    EXPECT_EQ(log.Grava(1, "x"), LogSemArquivo);
    // Even an empty text: the file is opened first.
    EXPECT_EQ(log.Grava(1, "%s", ""), LogSemArquivo);
}

TEST_F(QntLog, SemDestinoNadaEEscrito) {
    char antes[4096];
    ASSERT_NE(::getcwd(antes, sizeof antes), nullptr);
    // Working inside the temporary folder makes visible any file a Log without a destination would
    // create in the current directory. The directory is restored before the checks.
    ASSERT_EQ(::chdir(pasta.caminho().c_str()), 0);
    Log semDestino;
    int r = semDestino.Grava(1, "perdido");
    bool criou = Existe(pasta / "2406");
    ASSERT_EQ(::chdir(antes), 0);
    EXPECT_EQ(r, LogSemArquivo);
    EXPECT_FALSE(criou);
}

TEST_F(QntLog, GravaLogNubrixelUsaOLogDaBibliotecaBrutoOuFormatado) {
    LogBiblioteca().DefineDestino(pasta.caminho(), "nbx.log");
    // A zero length formats the text with its arguments. Length 8 takes the first 8 bytes raw, so
    // abc plus blanks is trimmed to abc and the rest is ignored.
    EXPECT_EQ(GravaLogNubrixel(1, 0, "codigo %d", 517), LogOk);
    EXPECT_EQ(GravaLogNubrixel(1, 8, "abc     resto"), LogOk);
    EXPECT_EQ(LeArquivo(pasta / "2406nbx.log"), "1506/090807 codigo 517\r\nabc\r\n");
}
