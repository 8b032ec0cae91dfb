/*
 * Tests the settings parser and the lookup of the process-wide settings. Configuracao::DeTexto
 * turns key=value text into a Configuracao, and a key is required only when Exige asks for it.
 * Every refusal is an ErroBiblioteca with CodigoConfiguracao, and its text names the source it was
 * given. ConfiguracaoAtual reads the file set by DefineCaminhoConfiguracao, or the one named by
 * the VariavelConfiguracao environment variable when no path is set. Both settings are
 * process-wide, so the fixture clears them after each test.
 */
#include "qnt500/Configuracao.h"
#include "qnt500/Erros.h"
#include "qnt500/tests/AjudaTeste.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace qnt500;
using namespace qnt500::teste;

namespace {

// Parses the text under the source name "q.conf" and returns the refusal's message. If nothing was
// thrown it returns "(aceito)", so a case that is wrongly accepted fails its substring checks
// instead of passing. Every refusal must also carry CodigoConfiguracao.
std::string ErroDe(const std::string& texto) {
    try {
        Configuracao::DeTexto(texto, "q.conf");
    } catch (const ErroBiblioteca& e) {
        EXPECT_EQ(e.codigo(), CodigoConfiguracao);
        return e.what();
    }
    return "(aceito)";
}

} // namespace

// The shared test text fills every key, and each check samples one field. Key fields are
// dereferenced here, so each one must have been filled from the text. Table lookups index by byte
// value, as in tabelaEbcdic['0'].
TEST(QntConfiguracao, LeTodasAsChavesDoArquivoDeTeste) {
    Configuracao c = Configuracao::DeTexto(ConfiguracaoDeTeste(), "teste");
    EXPECT_EQ(c.hostServidor, "127.0.0.1");
    EXPECT_EQ(c.portaServidor, 15400);
    EXPECT_EQ(Hex(c.chaveMensagem->data(), 16), "000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ((*c.tabelaEnvio)[1], 1);
    EXPECT_EQ((*c.tabelaRetorno)[0], 255);
    EXPECT_EQ(Hex(c.chaveLogon->data(), 16), "101112131415161718191a1b1c1d1e1f");
    EXPECT_EQ(Hex(c.chaveTicket->data(), 16), "202122232425262728292a2b2c2d2e2f");
    EXPECT_EQ(Hex(c.mascaraSelo->data(), 16), "303132333435363738393a3b3c3d3e3f");
    EXPECT_EQ((*c.indicesSelo)[15], 511);
    EXPECT_EQ(c.inicioSelo, 100);
    EXPECT_EQ(Hex(c.chaveSenha->data(), 8), "133457799bbcdff1");
    EXPECT_EQ((*c.tabelaEbcdic)['0'], 0xF0);
    EXPECT_EQ((*c.tabelaEbcdic)[127], 0x20);
    EXPECT_EQ(Hex(c.chaveRede->data(), 8), "0e329232ea6d0d73");
    EXPECT_EQ((*c.ordemRede)[2], 15);
}

// A key missing from the text is no error while parsing. Exige returns the value or throws, naming
// both the source and the key. This text also shows that comment lines, blank lines, blanks around
// a line and a CR LF ending are all accepted.
TEST(QntConfiguracao, ChavesAusentesSoFaltamQuandoUsadas) {
    Configuracao c = Configuracao::DeTexto("# so a porta\n\n  servidor.porta=80  \r\n", "q.conf");
    EXPECT_EQ(c.Exige(c.portaServidor, "servidor.porta"), 80);
    try {
        c.Exige(c.hostServidor, "servidor.host");
        FAIL();
    } catch (const ErroBiblioteca& e) {
        EXPECT_EQ(e.codigo(), CodigoConfiguracao);
        EXPECT_STREQ(e.what(),
                     "Configuracao da biblioteca (q.conf): a chave servidor.host nao foi informada");
    }
}

TEST(QntConfiguracao, TextoInvalidoRecusadoComLinhaEChave) {
    struct {
        std::string texto, trecho;
    } casos[] = {
        {"servidor.porta\n", "linha 1: esperado chave=valor"},
        {"\n# c\nservidor.portas=1\n", "linha 3: chave desconhecida servidor.portas"},
        {"servidor.porta=1\nservidor.porta=2\n", "linha 2: a chave servidor.porta aparece duas vezes"},
        {"servidor.porta=0\n", "servidor.porta: esperada uma porta de 1 a 65535"},
        {"servidor.porta=70000\n", "servidor.porta"},
        {"servidor.porta=-1\n", "servidor.porta"},
        {"servidor.host=\n", "servidor.host"},
        {"servidor.host=" + std::string(256, 'h') + "\n", "servidor.host: esperado um nome de maquina"},
        {"servidor.host=a\x7f"
         "b\n",
         "linha 1: caractere de controle (codigo 127)"},
        {"servidor.host=a\rb\n", "linha 1: caractere de controle (codigo 13)"},
        {"mensagem.chave=0011\n", "mensagem.chave: esperados 32 digitos hexadecimais"},
        {"mensagem.chave=000102030405060708090a0b0c0d0e0g\n", "mensagem.chave"},
        {"logon.chave=0 00102030405060708090a0b0c0d0e0f\n", "logon.chave"},
        {"senha.chave=133457799bbcdff1aa\n", "senha.chave: esperados 16"},
        {"selo.indices=1,2,3\n", "selo.indices"},
        {"selo.indices=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,512\n", "selo.indices"},
        {"selo.inicio=497\n", "selo.inicio"},
        // An empty item of a list, wherever it stands, is not read as 0 nor dropped.
        {"selo.indices=0,1,,3,4,5,6,7,8,9,10,11,12,13,14,15\n", "selo.indices: esperadas 16"},
        {"selo.indices=,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n", "selo.indices"},
        {"selo.indices=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,\n", "selo.indices"},
        {"selo.inicio=5,\n", "selo.inicio: esperada uma posicao"},
        {"\xEF\xBB\xBF\n\xEF\xBB\xBFservidor.porta=1\n",
         "linha 2: chave desconhecida \xEF\xBB\xBFservidor.porta"},
        {"rede.ordem=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,14\n", "rede.ordem: esperada uma permutacao"},
        {"rede.ordem=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,16\n", "rede.ordem"},
        {"senha.ebcdic_superior=" + std::string(258, '2') + "\n",
         "senha.ebcdic_superior: as entradas 127-255"},
        {"senha.ebcdic_superior=2021\n", "senha.ebcdic_superior: esperados 258"},
    };
    // Every case checks two things, its own fragment and the source name, so each kind of refusal
    // must say where the text came from.
    for (const auto& c : casos) {
        std::string erro = ErroDe(c.texto);
        EXPECT_NE(erro.find(c.trecho), std::string::npos) << c.texto << " -> " << erro;
        EXPECT_NE(erro.find("q.conf"), std::string::npos) << erro;
    }
}

// Windows editors put a BOM at the start of a UTF-8 file: it is no part of the first key.
TEST(QntConfiguracao, BomNoInicioDoArquivoIgnorado) {
    // The BOM is skipped whether the first line is a key or a comment, and with CR LF line ends.
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(Configuracao::DeTexto(bom + "servidor.host=zub.exemplo\n", "q").hostServidor, "zub.exemplo");
    EXPECT_EQ(Configuracao::DeTexto(bom + "# comentario\r\nservidor.porta=9\r\n", "q").portaServidor, 9);
    // The longest host name is still a host name.
    const std::string host(255, 'h');
    // A 255-character host is accepted, while the 256-character case above is refused, so the
    // bound includes 255.
    EXPECT_EQ(Configuracao::DeTexto("servidor.host=" + host + "\n", "q").hostServidor, host);
}

TEST(QntConfiguracao, HexComBrancosEntreBytesEMaiusculas) {
    // Blanks around '=' and between byte pairs are allowed, and upper-case hex digits read the
    // same as lower-case.
    Configuracao c = Configuracao::DeTexto("senha.chave = 13 34 57 79 9B BC DF F1\n", "q");
    EXPECT_EQ(Hex(c.chaveSenha->data(), 8), "133457799bbcdff1");
}

// PastaTemporaria gives each test its own folder. TearDown resets the environment variable and the
// defined path, which would otherwise carry into the next test.
class QntConfiguracaoAtual : public ::testing::Test {
protected:
    void TearDown() override {
        ::unsetenv(VariavelConfiguracao);
        DefineCaminhoConfiguracao("");
    }
    PastaTemporaria pasta;
};

// With neither a path nor the variable set, the lookup refuses, and its message names the
// QNT500_CONFIG variable.
TEST_F(QntConfiguracaoAtual, SemCaminhoNemVariavelDa590) {
    ::unsetenv(VariavelConfiguracao);
    DefineCaminhoConfiguracao("");
    try {
        ConfiguracaoAtual();
        FAIL();
    } catch (const ErroBiblioteca& e) {
        EXPECT_EQ(e.codigo(), CodigoConfiguracao);
        EXPECT_NE(std::string(e.what()).find("QNT500_CONFIG"), std::string::npos);
    }
}

// A defined path wins over the environment variable, and origem records which file was actually
// read.
TEST_F(QntConfiguracaoAtual, VariavelDeAmbienteEDepoisOCaminhoDefinido) {
    GravaArquivo(pasta / "a.conf", "servidor.porta=1\n");
    GravaArquivo(pasta / "b.conf", "servidor.porta=2\n");
    ::setenv(VariavelConfiguracao, (pasta / "a.conf").c_str(), 1);
    DefineCaminhoConfiguracao("");
    EXPECT_EQ(ConfiguracaoAtual().portaServidor, 1);
    DefineCaminhoConfiguracao(pasta / "b.conf");
    EXPECT_EQ(ConfiguracaoAtual().portaServidor, 2);
    EXPECT_EQ(ConfiguracaoAtual().origem, pasta / "b.conf");
}

// A missing file gives a refusal that holds the full path.
TEST_F(QntConfiguracaoAtual, ArquivoAusenteDa590ComOCaminho) {
    DefineCaminhoConfiguracao(pasta / "falta.conf");
    try {
        ConfiguracaoAtual();
        FAIL();
    } catch (const ErroBiblioteca& e) {
        EXPECT_EQ(e.codigo(), CodigoConfiguracao);
        EXPECT_NE(std::string(e.what()).find(pasta / "falta.conf"), std::string::npos) << e.what();
    }
    // Once the file is there, the next use reads it.
    GravaArquivo(pasta / "falta.conf", "servidor.porta=3\n");
    // The earlier failure is not remembered, so the same lookup now reads the file.
    EXPECT_EQ(ConfiguracaoAtual().portaServidor, 3);
}

// Only a regular settings file of a sane size, without control characters, is read; anything
// else is refused at once with the path and what is wrong (never a hang nor a read without end).
TEST_F(QntConfiguracaoAtual, ArquivoQueNaoServeDa590ComOCaminhoEOMotivo) {
    ::mkdir((pasta / "pasta.conf").c_str(), 0700);
    // An empty file is refused as empty, not read as a text with no keys.
    GravaArquivo(pasta / "vazio.conf", "");
    // The explicit length of 18 keeps the embedded NUL byte, which a C string would cut off.
    GravaArquivo(pasta / "nul.conf", std::string("servidor.host=a\0b\n", 18));
    GravaArquivo(pasta / "controle.conf", "servidor.host=a\x1b"
                                          "b\n");
    // One byte over TamanhoMaximoConfiguracao, and its message states the limit as 1048576 bytes.
    GravaArquivo(pasta / "grande.conf", std::string(std::size_t(TamanhoMaximoConfiguracao) + 1, '#'));
    // A FIFO and a link to an endless device are both refused as not regular files before any
    // read, so neither can block or run forever.
    ASSERT_EQ(::mkfifo((pasta / "fila.conf").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (pasta / "zeros.conf").c_str()), 0);
    struct {
        const char* arquivo;
        const char* motivo;
    } casos[] = {
        {"pasta.conf", "e uma pasta"},
        {"vazio.conf", "esta vazio"},
        {"nul.conf", "linha 1: caractere de controle (codigo 0)"},
        {"controle.conf", "linha 1: caractere de controle (codigo 27)"},
        {"grande.conf", "mais de 1048576 bytes"},
        {"fila.conf", "nao e um arquivo comum"},
        {"zeros.conf", "nao e um arquivo comum"},
    };
    // Each bad file is set as the path in turn. A file that is accepted is recorded with
    // ADD_FAILURE, so the loop still checks the rest.
    for (const auto& c : casos) {
        DefineCaminhoConfiguracao(pasta / c.arquivo);
        try {
            ConfiguracaoAtual();
            ADD_FAILURE() << c.arquivo << " aceito";
        } catch (const ErroBiblioteca& e) {
            EXPECT_EQ(e.codigo(), CodigoConfiguracao);
            EXPECT_NE(std::string(e.what()).find(pasta / c.arquivo), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.motivo), std::string::npos) << e.what();
        }
    }
    // A file of exactly the largest size, a BOM, tabs and CR LF ends are read.
    std::string limite = "\xEF\xBB\xBFservidor.porta =\t7\r\n";
    // Padded with comment characters until the file is exactly TamanhoMaximoConfiguracao bytes,
    // showing that the limit itself is allowed.
    limite += std::string(std::size_t(TamanhoMaximoConfiguracao) - limite.size(), '#');
    GravaArquivo(pasta / "limite.conf", limite);
    DefineCaminhoConfiguracao(pasta / "limite.conf");
    EXPECT_EQ(ConfiguracaoAtual().portaServidor, 7);
}
