// The client's parameter file and folders: the tags appended in order, the folder defaults,
// what the preparation deletes and what it asks.
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/SenhasNubrixel.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

using namespace zub;

namespace {

class Pastas : public teste::AmbienteTransmissao {
protected:
    QByteArray parametros() const { return leArquivo("nubrixel/NubrixelAutoParms.xml"); }
    void gravaParametros(const QByteArray& b) {
        QDir().mkpath(caminho("nubrixel"));
        gravaArquivo("nubrixel/NubrixelAutoParms.xml", b);
    }
    void toca(const QString& relativo) { gravaArquivo(relativo, "x"); }
};

TEST_F(Pastas, ArquivoVazioRecebeAsTrezeLinhasEmOrdem) {
    int formularios = 0;
    defineGanchosTransmissao({[&] { ++formularios; }, {}, {}, {}});
    dialogos().respondeTexto("123456");
    pastasNubrixel();

    const QString n = pasta() + "nubrixel/";
    // The folders inside the program folder are kept relative to it.
    const QByteArray esperado = "<CodUsuario></CodUsuario>\r\n<DirTrab>nubrixel/trab/"
                                "</DirTrab>\r\n<DirProb>nubrixel/problema/"
                                "</DirProb>\r\n<Controle>" +
                                CodificaSenhaPrestador("12345600")->toUtf8() +
                                "</Controle>\r\n<DirOrig>nubrixel/envio/"
                                "</DirOrig>\r\n<DirBackup>nubrixel/backup/"
                                "</DirBackup>\r\n<DirDest>nubrixel/recebimento/"
                                "</DirDest>\r\n<Porta></Porta>\r\n<Maquina></Maquina>\r\n"
                                "<DominioUsuarioRede></DominioUsuarioRede>\r\n<UsuarioRede></UsuarioRede>\r\n"
                                "<SenhaUsuarioRede></SenhaUsuarioRede>\r\n<ArqLog>"
                                "nubrixel/logs/nubrixel_log.txt</ArqLog>\r\n";
    EXPECT_EQ(parametros(), esperado);
    for (const char* p : {"trab", "problema", "envio", "backup", "recebimento", "logs"})
        EXPECT_TRUE(QDir(n + p).exists()) << p;
    EXPECT_EQ(DirTrab, n + "trab/");
    EXPECT_EQ(ArqLog, pasta() + "nubrixel/logs/nubrixel_log.txt");
    EXPECT_EQ(leArquivo("contadorNubrixel.txt"), "000\r\n");
    EXPECT_EQ(teste::ModoArquivo(n + "NubrixelAutoParms.xml"), 0600);
    EXPECT_EQ(teste::ModoArquivo(n), 0700);

    // The code is missing: the provider form is shown; the password typed is stored encoded.
    EXPECT_EQ(formularios, 1);
    ASSERT_EQ(dialogos().exibidas().size(), 2);
    EXPECT_EQ(dialogos().exibidas()[0].texto, "Informe o seu código de usuário do Nubrixel.");
    EXPECT_EQ(
        dialogos().exibidas()[1].texto,
        QString(
            "Informe sua senha de prestador com 6 dígitos.\n\nATENÇÃO: Esta é a mesma senha que você utiliza "
            "para as consultas no site do ZUB."));
    EXPECT_EQ(sSenhaNubrixel, CodificaSenhaPrestador("12345600").value());
    EXPECT_EQ(bdPrestador.instantaneo("SELECT senhaNubrixel FROM Prestador").texto(0), sSenhaNubrixel);
    EXPECT_FALSE(ultimoSQL.contains(sSenhaNubrixel));

    // A second preparation appends nothing and asks nothing while the provider form is open.
    dialogos().limpa();
    pastasNubrixel();
    EXPECT_EQ(parametros(), esperado);
    EXPECT_EQ(formularios, 2) << "the code is still missing";
}

TEST_F(Pastas, ArquivoInconsistenteParaTudo) {
    gravaParametros("<?xml version=\"1.0\"?>\r\n<Porta>80</Porta>\r\n");
    pastasNubrixel();
    EXPECT_EQ(parametros(), "<?xml version=\"1.0\"?>\r\n<Porta>80</Porta>\r\n");
    EXPECT_EQ(DirTrab, "");
    EXPECT_EQ(Porta, 0);
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].contains("está inconsistente"));
}

TEST_F(Pastas, ValoresDoArquivoEPortaETextoSemValor) {
    struct Caso {
        const char* porta;
        int esperada;
    };
    for (const Caso& c :
         {Caso{"3128", 3128}, Caso{"3128abc", 3128}, Caso{"", 0}, Caso{"abc", 0}, Caso{"80.6", 81}}) {
        SCOPED_TRACE(c.porta);
        gravaParametros(
            QByteArray("<CodUsuario>XXXXXXXXXX12</CodUsuario>\r\n<Controle>xxxxxxxxxxy</Controle>\r\n"
                       "<Porta>") +
            c.porta + "</Porta>\r\n<Maquina>proxy.local</Maquina>\r\n");
        dialogos().limpa();
        pastasNubrixel();
        EXPECT_EQ(Porta, c.esperada);
        EXPECT_EQ(Maquina, "proxy.local");
        EXPECT_EQ(sSenhaNubrixel, "xxxxxxxxxxy") << "only ten x and nothing else count as no password";
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Informe o seu código de usuário do Nubrixel."})
            << "ten X followed by digits count as no code";
    }
}

TEST_F(Pastas, PastaSemBarraGanhaASuaEECriada) {
    const QString outra = pasta() + "outra";
    QDir().mkpath(outra);
    gravaParametros(("<CodUsuario>020001230001</CodUsuario>\r\n<Controle>0123456789abcdef</Controle>\r\n"
                     "<DirTrab>" +
                     outra + "/trab</DirTrab>\r\n<DirDest>" + outra + "/a/b/</DirDest>\r\n")
                        .toUtf8());
    pastasNubrixel();
    EXPECT_EQ(DirTrab, outra + "/trab/");
    EXPECT_TRUE(QDir(outra + "/trab").exists());
    EXPECT_EQ(DirDest, outra + "/a/b/");
    EXPECT_TRUE(QDir(outra + "/a/b").exists()) << "a folder whose parent is missing is created with it";
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Pastas, ApagaSoOQueOProgramaEABibliotecaCriam) {
    preparaCliente(false);
    for (const char* f :
         {"SMHD0001.035", "10000001.rne", "10000001.ENV", "x.ccc", "notas.txt", "SMH12345.035.bak"})
        toca("nubrixel/trab/" + QString(f));
    toca("nubrixel/envio/SMHP0001.zip");
    toca("nubrixel/envio/leia-me.txt");
    pastasNubrixel();
    EXPECT_EQ(QDir(DirTrab).entryList(QDir::Files), QStringList{"notas.txt"});
    EXPECT_EQ(QDir(DirOrig).entryList(QDir::Files), QStringList{"leia-me.txt"});
}

TEST_F(Pastas, PastasDoProgramaDadasPorEnganoNaoSaoEsvaziadas) {
    toca("SMH00123.035");
    QDir().mkpath(caminho("contas"));
    toca("contas/SMH00124.075");
    pastaSMH = pasta() + "contas/";
    gravaParametros(("<CodUsuario>020001230001</CodUsuario>\r\n<Controle>0123456789abcdef</Controle>\r\n"
                     "<DirTrab>" +
                     pasta() + "</DirTrab>\r\n<DirOrig>" + pasta() + "contas</DirOrig>\r\n")
                        .toUtf8());
    pastasNubrixel();
    EXPECT_TRUE(QFile::exists(caminho("SMH00123.035")));
    EXPECT_TRUE(QFile::exists(caminho("contas/SMH00124.075")));
    EXPECT_EQ(DirOrig, pasta() + "contas/");
}

// The one list of folders no client folder may be: each spelling of each of them, and the folders
// beside or under them that may.
TEST_F(Pastas, PastasProtegidas) {
    preparaCliente(false);
    caminhoAuditoria = pasta() + "pdfauditoria/";
    caminhoRecursoEletronico = pasta() + "pdfrecurso/";
    pastaBrasindice = pasta() + "brasindice/";
    for (const QString* p : {&caminhoAuditoria, &caminhoRecursoEletronico, &pastaBrasindice, &pastaSMH,
                             &caminhoPDF, &pastaPDFTemp})
        QDir().mkpath(*p);
    ASSERT_FALSE(caminhoBDPrestador.isEmpty());
    const QString prestador = QFileInfo(caminhoBDPrestador).absolutePath();
    ASSERT_NE(prestador + "/", PastaDadosBD());
    ASSERT_TRUE(QFile::link(QDir::cleanPath(caminhoAuditoria), caminho("atalho-auditoria")));
    // A home folder of this test's own, away from the system's folders.
    const QString casa = pasta() + "casa";
    QDir().mkpath(casa);
    const auto volta = qScopeGuard([antiga = qgetenv("HOME")] { qputenv("HOME", antiga); });
    qputenv("HOME", QFile::encodeName(casa));
    const struct {
        QString pasta;
        bool protegida;
    } casos[] = {
        {"/", true},
        {"/usr", true},
        {"/usr/lib/", true},
        {"/etc/ssl", true},
        {"/home", true},
        {"/tmp/", true},
        {"/var", true},
        {casa, true},
        {casa + "/", true},
        {caminhoAplicacao, true},
        {QDir::cleanPath(caminhoAplicacao), true},
        {caminhoAplicacao + "./", true},
        {PastaTrabalhoDados(), true},
        {pastaPDFTemp, true},
        {PastaDadosBD(), true},
        {prestador, true},
        {caminhoNubrixel, true},
        {pastaSMH, true},
        {caminhoPDF, true},
        {caminhoAuditoria, true},
        {caminhoAuditoria + "../pdfauditoria", true},
        {caminho("atalho-auditoria"), true},
        {caminhoRecursoEletronico, true},
        {pastaBrasindice, true},
        {DirOrig, false},
        {DirTrab, false},
        {caminhoAuditoria + "envio/", false},
        {pasta() + "outra/", false},
        {"/mnt/pendrive/envio/", false},
        {"/srv/zub/envio", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PastaProtegida(c.pasta), c.protegida) << c.pasta.toStdString();
}

TEST_F(Pastas, PastaDoClienteConfiguradaQueNaoExisteVoltaAoPadrao) {
    QDir().mkpath(caminho("nubrixel"));
    caminhoNubrixel = pasta() + "sumiu/";
    dialogos().respondeTexto("");
    pastasNubrixel();
    EXPECT_EQ(caminhoNubrixel, pasta() + "nubrixel/");
    EXPECT_EQ(arquivoParametrosNubrixel, pasta() + "nubrixel/NubrixelAutoParms.xml");
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("nubrixel"));
    EXPECT_TRUE(QFile::exists(arquivoParametrosNubrixel));
    for (const auto& e : dialogos().exibidas())
        EXPECT_NE(e.tipo, teste::Exibicao::Erro) << e.erro.descricao.toStdString();
}

TEST_F(Pastas, CarregaUsuarioDoBancoParaOArquivo) {
    gravaParametros("<CodUsuario></CodUsuario>\r\n<Controle></Controle>\r\n");
    arquivoParametrosNubrixel = caminhoNubrixel + nomeArquivoParametros;
    bdPrestador.executa("UPDATE Prestador SET codigoNubrixel = ?, senhaNubrixel = ?",
                        {QString("020001230009"), QString("00112233aabbccdd")});
    CarregaUsuarioNubrixel("000123");
    EXPECT_EQ(parametros(),
              "<CodUsuario>020001230009</CodUsuario>\r\n<Controle>00112233aabbccdd</Controle>\r\n");
    EXPECT_EQ(sCodigoNubrixel, "020001230009");

    QString preparado;
    defineGanchosTransmissao({{}, [&](const QString& n) { preparado = n; }, {}, {}});
    CarregaUsuarioNubrixel("999");
    EXPECT_EQ(preparado, "999");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, "É necessário atualizar os dados do prestador de serviços.");
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Controle de Prestadores");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
}

} // namespace
