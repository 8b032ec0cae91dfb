#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFileInfo>

using namespace zub;

namespace {
class Caminhos : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
    }
    void TearDown() override {
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
};

const QString kNaoLocalizado =
    QStringLiteral(" não foi localizado. Entre no menu 'Ferramentas' -> 'Opções' e configure este caminho.");
} // namespace

TEST_F(Caminhos, SemArquivoGravaOsOitoPadroesNaOrdemECriaAsPastas) {
    CarregaCaminhos();
    const QString p = pasta();
    const QByteArray esperado = ("caminhoBD=" + p +
                                 "Dados/ZubCustomiza.mdb\r\n"
                                 "caminhoPDF=" +
                                 p +
                                 "arquivosPDF/\r\n"
                                 "caminhoRecursoEletronico=" +
                                 p +
                                 "arquivosRecurso/\r\n"
                                 "caminhoAuditoria=" +
                                 p +
                                 "arquivosAuditoria/\r\n"
                                 "caminhoNubrixel=" +
                                 p +
                                 "nubrixel/\r\n"
                                 "contadorNubrixel=0\r\n"
                                 "pastaSMH=" +
                                 p +
                                 "SMH/\r\n"
                                 "pastaBrasindice=" +
                                 QDir::homePath() + "/brasindice/\r\n")
                                    .toUtf8();
    EXPECT_EQ(leArquivo("gerenciador.txt"), esperado);
    for (auto d : {"arquivosPDF", "arquivosRecurso", "arquivosAuditoria", "SMH"})
        EXPECT_TRUE(QFileInfo(caminho(d)).isDir()) << d;
    EXPECT_EQ(caminhoBD, p + "Dados/ZubCustomiza.mdb");
    EXPECT_EQ(pastaPDFTemp, p + "pdftemp/");
    EXPECT_FALSE(QFileInfo(caminho("pdftemp")).exists())
        << "a pasta de trabalho dos PDF nasce na abertura do banco";
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Caminhos, ArquivosAntigosDaoOsValoresIniciais) {
    const QString pdf = caminho("meusPDF");
    const QString smh = caminho("meuSMH/");
    QDir().mkpath(pdf);
    gravaArquivo("caminhoPDF.txt", (pdf + "\r\noutra linha\r\n").toUtf8());
    gravaArquivo("ultimapasta.txt", smh.toUtf8());
    CarregaCaminhos();
    const auto linhas = leArquivo("gerenciador.txt").split('\n');
    EXPECT_EQ(linhas.value(1), ("caminhoPDF=" + pdf + "\r").toUtf8()) << "sem barra acrescentada";
    EXPECT_EQ(linhas.value(6), ("pastaSMH=" + smh + "\r").toUtf8());
    EXPECT_TRUE(QFileInfo(smh).isDir());
    EXPECT_TRUE(QFileInfo(caminho("caminhoPDF.txt")).exists()) << "os antigos ficam onde estão";

    // At the next opening of the databases the missing final slash is added in memory only.
    criaConfiguracaoLaudosOnline();
    EXPECT_EQ(caminhoPDF, pdf + "/");
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains(("caminhoPDF=" + pdf + "\r\n").toUtf8()));
    EXPECT_TRUE(QFileInfo(caminho("pdftemp")).isDir());
}

TEST_F(Caminhos, ArquivoAntigoVazioRelataAPastaQueFalta) {
    gravaArquivo("caminhoPDF.txt", "");
    CarregaCaminhos();
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_EQ(dialogos().mensagens()[0],
              "O caminho dos arquivos PDF: " + pasta() + "arquivosPDF/" + kNaoLocalizado);
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Critico);
    EXPECT_FALSE(QFileInfo(caminho("gerenciador.txt")).exists());
}

TEST_F(Caminhos, LinhasRecusadasEValoresAceitos) {
    struct Caso {
        QByteArray linha;
        QString mensagem; // empty: accepted
    };
    const Caso casos[] = {
        {"caminhoBD = /x.mdb", "O parâmetro caminhoBD  não é válido."},
        {"CaminhoBD=/x.mdb", "O parâmetro CaminhoBD não é válido."},
        {"sem sinal de igual", "Não foi encontrado o sinal = em uma das linhas do arquivo gerenciador.txt"},
        {"outro=1", "O parâmetro outro não é válido."},
    };
    QByteArray conteudo;
    for (const auto& c : casos)
        conteudo += c.linha + "\r\n";
    conteudo += "pastaSMH=" + caminho("a=b/").toUtf8() + "\r\n";
    conteudo += "contadorNubrixel=7\ncontadorNubrixel=8\r\n"; // LF alone also ends a line
    gravaArquivo("gerenciador.txt", conteudo);
    caminhoAplicacao = pasta();
    carregaGerenciador();
    QStringList esperadas;
    for (const auto& c : casos)
        esperadas << c.mensagem;
    EXPECT_EQ(dialogos().mensagens(), esperadas);
    for (const auto& e : dialogos().exibidas())
        EXPECT_EQ(e.icone, Icone::Nenhum);
    EXPECT_TRUE(caminhoBD.isEmpty());
    EXPECT_EQ(pastaSMH, caminho("a=b/"));
    EXPECT_EQ(contadorNubrixel, "8");

    gravaGerenciador();
    EXPECT_EQ(leArquivo("gerenciador.txt").count("contadorNubrixel="), 1);
    EXPECT_EQ(leArquivo("gerenciador.txt").split('\n').size(), 9) << "oito linhas";
}

TEST_F(Caminhos, ChaveAusenteFicaComOPadraoOuVazia) {
    gravaArquivo("gerenciador.txt", "pastaSMH=" + caminho("SMH/").toUtf8() + "\r\n");
    CarregaCaminhos();
    EXPECT_EQ(caminhoPDF, caminho("arquivosPDF/"));
    EXPECT_TRUE(caminhoBD.isEmpty());
    EXPECT_TRUE(contadorNubrixel.isEmpty());
    EXPECT_TRUE(QFileInfo(caminho("arquivosAuditoria")).isDir());
}

TEST_F(Caminhos, PastaQueNaoPodeSerCriadaEncerraComSuaMensagem) {
    gravaArquivo("gerenciador.txt",
                 "caminhoRecursoEletronico=" + caminho("falta/recurso/").toUtf8() + "\r\n");
    CarregaCaminhos();
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_EQ(dialogos().mensagens()[0], "O caminho dos arquivos PDF para Recurso Eletrônico de Notas: " +
                                             caminho("falta/recurso/") + kNaoLocalizado);
    EXPECT_TRUE(QFileInfo(caminho("arquivosPDF")).isDir()) << "a primeira foi criada";
    EXPECT_FALSE(QFileInfo(caminho("arquivosAuditoria")).exists()) << "as seguintes não";
}

TEST_F(Caminhos, FalhaAoGravarVaiParaAJanelaDeErroERepete) {
    caminhoAplicacao = caminho("naoexiste/");
    dialogos().respondeErro(true).respondeErro(false);
    gravaGerenciador();
    const auto& ex = dialogos().exibidas();
    ASSERT_EQ(ex.size(), 2) << "mostrada de novo depois de Repetir";
    EXPECT_EQ(ex[0].erro.rotina, "gravaGerenciador");
    EXPECT_EQ(ex[0].erro.codigo, "76");
}

TEST_F(Caminhos, CriaConfiguracaoAvisaCadaPastaQueFalta) {
    caminhoAplicacao = pasta();
    caminhoPDF = caminho("x");
    caminhoRecursoEletronico = caminho("y/");
    caminhoAuditoria = caminho("");
    pastaPDFTemp = caminho("tmp");
    criaConfiguracaoLaudosOnline();
    EXPECT_EQ(dialogos().mensagens(),
              (QStringList{"O caminho dos arquivos PDF: " + caminho("x/") + kNaoLocalizado,
                           "O caminho dos arquivos PDF para Recurso Eletrônico: " + caminho("y/") +
                               kNaoLocalizado}));
    EXPECT_EQ(pastaPDFTemp, caminho("tmp/"));
    EXPECT_TRUE(QFileInfo(caminho("tmp")).isDir());
}
