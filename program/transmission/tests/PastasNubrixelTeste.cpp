// The client's parameter file and folders: the tags appended in order, the folder defaults,
// what the preparation deletes and what it asks.
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EnvioPendente.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/SenhasNubrixel.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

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

// The folders a send reads at its press are those the start-up would read from the same file, and
// the reading writes, creates and empties nothing.
TEST_F(Pastas, PastasDoEnvioLidasComoNoInicioSemMudarNada) {
    const QString n = pasta() + "nubrixel/";
    const struct {
        const char* nome;
        QByteArray tags;
        QString trab, envio;
    } casos[] = {
        {"completas",
         "<DirTrab>" + pasta().toUtf8() + "t1/</DirTrab><DirOrig>" + pasta().toUtf8() + "e1/</DirOrig>",
         pasta() + "t1/", pasta() + "e1/"},
        {"sem barra",
         "<DirTrab>" + pasta().toUtf8() + "t2</DirTrab><DirOrig>" + pasta().toUtf8() + "e2</DirOrig>",
         pasta() + "t2/", pasta() + "e2/"},
        {"relativas", "<DirTrab>./t3</DirTrab><DirOrig>e3/</DirOrig>", pasta() + "t3/", pasta() + "e3/"},
        {"vazias", "<DirTrab></DirTrab><DirOrig></DirOrig>", n + "trab/", n + "envio/"},
        {"ausentes", "", n + "trab/", n + "envio/"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QByteArray arquivo =
            "<CodUsuario>020001230001</CodUsuario>\r\n<Controle>0123456789abcdef</Controle>\r\n" + c.tags +
            "\r\n";
        for (const QString& p : {c.trab, c.envio, n + "trab/", n + "envio/"})
            QDir(p).removeRecursively();
        gravaParametros(arquivo);
        DirTrab = DirOrig = "antes/";
        LePastasEnvio();
        EXPECT_EQ(DirTrab, c.trab);
        EXPECT_EQ(DirOrig, c.envio);
        EXPECT_EQ(parametros(), arquivo) << "the file is not written";
        EXPECT_FALSE(QFileInfo::exists(c.trab)) << "no folder is made";
        EXPECT_FALSE(QFileInfo::exists(c.envio));
        // The start-up reads the same folders (and makes them).
        pastasNubrixel();
        EXPECT_EQ(DirTrab, c.trab);
        EXPECT_EQ(DirOrig, c.envio);
    }
}

// The names the program and the library write into the client's folders, each exactly, and the
// names beside them that are someone else's.
TEST_F(Pastas, NomesQueOProgramaEABibliotecaFazem) {
    const QString base = "457316804513020001230001007141226";
    const struct {
        QString nome;
        bool nosso;
    } casos[] = {
        {"SMHD" + base + ".035", true},
        {"SMHA" + base + ".055", true},
        {"SMHC" + base + ".075", true},
        {"SMHC" + base + ".085", true},
        {"SMHT" + base + ".091", true},
        {"SMHR" + base + ".090", true},
        {"SMHP" + base, true},
        {"SMHP" + base + "T", true},
        {"SMHP" + base + "T.a1B2c3", true},
        {"SMHP" + base + ".Zz9yX8", true},
        {"12345678.rne", true},
        {"12345678.rnr", true},
        {"12345678.env", true},
        {"12345678.ccc", true},
        {"12345678.tmp", true},
        {"12345678.rec", true},
        {"12345678.REC", true},
        // A user's files, and near misses of the program's shapes.
        {"SMH00123.035", false},
        {"SMHospital - contrato.pdf", false},
        {"fatura.rec", false},
        {"x.ccc", false},
        {"notas.tmp", false},
        {"12345678.ENV", false},
        {"1234567.rne", false},
        {"123456789.rne", false},
        {"SMHD" + base + ".055", false},
        {"SMHA" + base + ".035", false},
        {"SMHD" + base + ".035.bak", false},
        {"SMHD" + base, false},
        {"smhd" + base + ".035", false},
        {"SMHD" + base.left(base.size() - 1) + ".035", false},
        {"SMHD999999999999020001230001007141226.035", false},
        {"SMHD457316804513020001230001007321226.035", false},
        {"SMHD457316804513020001230001007141326.035", false},
        {"SMHP" + base + "X", false},
        {"SMHP" + base + "T.zip", false},
        {"SMHPendente.txt", false},
        {"SMHD" + base + ".035.reinicio", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomeGeradoPeloPrograma(c.nome), c.nosso) << c.nome.toStdString();

    // The emptying of a client folder holding all of them: only the program's go, and a link, a
    // hidden file or a folder of a program's name stays.
    preparaCliente(false);
    for (const auto& c : casos)
        toca("nubrixel/envio/" + c.nome);
    toca("fora.txt");
    ASSERT_TRUE(QFile::remove(DirOrig + "SMHA" + base + ".055"));
    ASSERT_TRUE(QFile::link(caminho("fora.txt"), DirOrig + "SMHA" + base + ".055"));
    ASSERT_TRUE(QFile::remove(DirOrig + "SMHT" + base + ".091"));
    toca("nubrixel/envio/.SMHC" + base + ".075");
    QDir().mkpath(DirOrig + "SMHT" + base + ".091");
    LimpaPastaCliente(DirOrig);
    for (const auto& c : casos)
        EXPECT_EQ(QFileInfo::exists(DirOrig + c.nome),
                  !c.nosso || c.nome.startsWith("SMHA") || c.nome.startsWith("SMHT"))
            << c.nome.toStdString();
    EXPECT_TRUE(QFileInfo(DirOrig + "SMHA" + base + ".055").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(DirOrig + ".SMHC" + base + ".075"));
    EXPECT_TRUE(QFileInfo(DirOrig + "SMHT" + base + ".091").isDir());
    EXPECT_EQ(leArquivo("fora.txt"), "x");
}

// The start-up's emptying with the outgoing folder set (in the client's parameter file) to each
// folder it was found set to: the user's files always stay; the program's own names go only from a
// folder that is the client's.
TEST_F(Pastas, EsvaziamentoDaPastaDeEnvioConformeAPasta) {
    preparaCliente(false);
    ASSERT_EQ(sCodigoNubrixel.size(), 12);
    const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + "007141226";
    const QString casa = QDir::cleanPath(pasta() + "../casa");
    QDir().mkpath(casa + "/Documentos");
    const auto volta = qScopeGuard([antiga = qgetenv("HOME")] { qputenv("HOME", antiga); });
    qputenv("HOME", QFile::encodeName(casa));
    // The desktop's name of the documents folder, as a Portuguese session writes it.
    {
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        ASSERT_FALSE(config.isEmpty());
        QDir().mkpath(config);
        QFile f(config + "/user-dirs.dirs");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
    }
    ASSERT_TRUE(QFile::link(casa, caminho("atalho-casa")));
    QDir().mkpath(caminhoPDF + "lote-novembro");
    QDir().mkpath(caminho("so-envio"));

    const QStringList doUsuario{"SMH00123.035", "SMHospital - contrato.pdf", "fatura.rec", "12345678.ENV"};
    const QStringList doPrograma{"SMHD" + base + ".035", "SMHP" + base + "T", "12345678.rne"};
    const struct {
        const char* caso;
        QString pasta;
        QStringList tambem; // the other tags set to the same folder
        bool protegida;
    } casos[] = {
        {"uma pasta só do envio", caminho("so-envio/"), {}, false},
        {"os documentos do usuário", casa + "/Documentos/", {}, true},
        {"a pasta das cópias enviadas", caminho("enviados/"), {"DirBackup"}, true},
        {"a pasta de recebimento", caminho("recebidos/"), {"DirDest"}, true},
        {"a pasta de problemas", caminho("problemas/"), {"DirProb"}, true},
        {"a pasta dos PDFs do prestador", caminhoPDF, {}, true},
        {"uma subpasta da pasta dos PDFs", caminhoPDF + "lote-novembro/", {}, true},
        {"a pasta acima da pasta do programa", QDir::cleanPath(pasta() + "..") + "/", {}, true},
        {"um atalho para a pasta pessoal", caminho("atalho-casa/"), {}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QDir().mkpath(c.pasta);
        for (const QString& n : doUsuario + doPrograma) {
            QFile f(c.pasta + n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(n.toUtf8());
        }
        for (const QString& tag : c.tambem + QStringList{"DirOrig"})
            gravaStringXML(arquivoParametrosNubrixel, tag, c.pasta);
        pastasNubrixel();
        EXPECT_EQ(DirOrig, c.pasta);
        for (const QString& n : doUsuario) {
            QFile f(c.pasta + n);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == n.toUtf8()) << n.toStdString();
        }
        for (const QString& n : doPrograma)
            EXPECT_EQ(QFileInfo::exists(c.pasta + n), c.protegida) << n.toStdString();
        for (const QString& tag : c.tambem + QStringList{"DirOrig"})
            gravaStringXML(arquivoParametrosNubrixel, tag, QString());
        for (const QString& n : doUsuario + doPrograma)
            QFile::remove(c.pasta + n);
    }
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
}

// The files a transmission whose end is unknown keeps for its resume stay through every emptying,
// and so do the names the caller keeps; the program's other files go.
TEST_F(Pastas, EsvaziamentoGuardaOEnvioPendente) {
    preparaCliente(false);
    const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel;
    const QString dados = "SMHD" + base + "007141226.035", zip = "SMHP" + base + "007141226";
    const QString outro = "SMHD" + base + "006131226.035", mantido = "SMHA" + base + "005121226.055";
    QDir().mkpath(pastaSMH);
    gravaArquivo("SMH/SMH00123.035", "cobrança");
    for (const QString& n : {dados, zip, outro, mantido}) {
        QFile f(DirOrig + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(n.toUtf8());
    }
    for (const QString n : {"12345678.rne", "12345678.env", "12345678.ccc", "87654321.rne"}) {
        QFile f(DirTrab + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(n.toUtf8());
    }
    GuardaEnvioPendente(pastaSMH + "SMH00123.035", {"007", dados, zip, pastaSMH + "SMH00123.035", {}});
    GuardaReinicio(dados, "12345678.rne");
    const QStringList pendentesOrig = ArquivosEnvioPendente(DirOrig);
    const QStringList pendentesTrab = ArquivosEnvioPendente(DirTrab);
    ASSERT_TRUE(pendentesOrig.contains(dados) && pendentesOrig.contains(zip))
        << pendentesOrig.join(",").toStdString();
    ASSERT_TRUE(pendentesTrab.contains("12345678.rne")) << pendentesTrab.join(",").toStdString();

    const QStringList antesTrab = QDir(DirTrab).entryList(QDir::Files);
    LimpaPastaCliente(DirTrab);
    LimpaPastaCliente(DirOrig, {mantido});
    QStringList esperadoTrab = antesTrab;
    esperadoTrab.removeAll("87654321.rne");
    EXPECT_EQ(QDir(DirTrab).entryList(QDir::Files), esperadoTrab);
    EXPECT_EQ(QDir(DirOrig).entryList(QDir::Files), (QStringList{mantido, dados, zip}));
    for (const QString& n : pendentesOrig)
        EXPECT_TRUE(QFileInfo::exists(DirOrig + n)) << n.toStdString();
    // The names the record could cover that are there (the zip's restart entry is not: its send had
    // not begun).
    for (const QString& n : pendentesTrab)
        EXPECT_EQ(QFileInfo::exists(DirTrab + n), antesTrab.contains(n)) << n.toStdString();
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

// The one list of folders no client folder may be: each spelling of each of them, the folders
// inside the PDF folders, and the folders beside or under the others that may.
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
        {caminhoAuditoria + "envio/", true},
        {caminhoPDF + "lote/", true},
        {DirBackup, true},
        {DirDest, true},
        {DirProb, true},
        {QDir::cleanPath(caminhoAplicacao + ".."), true},
        {QDir::cleanPath(caminhoAplicacao + "../.."), true},
        {caminhoNubrixel + "outra/", false},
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

namespace {

const char* const VariavelTravaOutro = "ZUB_TESTE_TRAVA_OUTRO";

// Another program that holds the library's lock: this test program started again, it locks the
// file it is given as the library does, says so, and holds it until its input closes.
TEST(TravaDeOutroPrograma, DISABLED_Segura) {
    const QByteArray arquivo = qgetenv(VariavelTravaOutro);
    if (arquivo.isEmpty())
        GTEST_SKIP() << "só roda iniciado por Pastas.TravaDaBibliotecaComOutroProgramaParaAntesDeEsvaziar";
    const int fd = ::open(arquivo.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &f), 0);
    std::printf("TRAVADA\n");
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    ::close(fd);
}

} // namespace

// The library's lock of the log folder held by another program (a copy of another program folder
// on the same log folder): the preparation says that another copy runs and ends the program
// before it deletes anything; held by this program's own library, or free, it empties.
TEST_F(Pastas, TravaDaBibliotecaComOutroProgramaParaAntesDeEsvaziar) {
    preparaCliente(false);
    const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + "007141226";
    const QString trava = QFileInfo(ArqLog).absolutePath() + "/Qnt500.Ctrl";
    auto poe = [&] {
        for (const QString& c : {DirOrig + "SMHD" + base + ".035", DirTrab + "12345678.rne"}) {
            QFile f(c);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("em envio");
        }
    };
    auto ficaram = [&] {
        return QFileInfo::exists(DirOrig + "SMHD" + base + ".035") &&
               QFileInfo::exists(DirTrab + "12345678.rne");
    };
    ASSERT_FALSE(QFileInfo::exists(trava));
    EXPECT_FALSE(TravaDaBibliotecaComOutro(ArqLog)) << "sem o arquivo, ninguém a tem";

    QProcess outro;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(VariavelTravaOutro), trava);
    // The child runs the one test it names, whatever shard of the suite this run is.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    outro.setProcessEnvironment(env);
    outro.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=TravaDeOutroPrograma.DISABLED_Segura"});
    ASSERT_TRUE(outro.waitForStarted(10000));
    const auto encerra = qScopeGuard([&] {
        outro.closeWriteChannel();
        if (!outro.waitForFinished(10000))
            outro.kill();
    });
    QByteArray dito;
    while (!dito.contains("TRAVADA") && outro.waitForReadyRead(10000))
        dito += outro.readAllStandardOutput();
    ASSERT_TRUE(dito.contains("TRAVADA")) << dito.toStdString();

    EXPECT_TRUE(TravaDaBibliotecaComOutro(ArqLog));
    poe();
    dialogos().responde(Resposta::OK);
    pastasNubrixel();
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Já existe uma cópia deste programa executando.Ele será encerrado."});
    ASSERT_FALSE(dialogos().exibidas().isEmpty());
    EXPECT_EQ(dialogos().exibidas().last().titulo, "Aviso!");
    EXPECT_EQ(m_encerramentos, 1);
    EXPECT_TRUE(ficaram()) << "nada foi apagado";

    outro.closeWriteChannel();
    ASSERT_TRUE(outro.waitForFinished(10000));
    EXPECT_FALSE(TravaDaBibliotecaComOutro(ArqLog)) << "solta quando o outro termina";

    // Held in this process, as the library holds it once registered: the preparation goes on.
    const int nossa = ::open(QFile::encodeName(trava).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(nossa, 0);
    const auto solta = qScopeGuard([nossa] { ::close(nossa); });
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(nossa, F_OFD_SETLK, &f), 0);
    EXPECT_FALSE(TravaDaBibliotecaComOutro(ArqLog));
    dialogos().limpa();
    pastasNubrixel();
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
    EXPECT_FALSE(QFileInfo::exists(DirOrig + "SMHD" + base + ".035"));
    EXPECT_FALSE(QFileInfo::exists(DirTrab + "12345678.rne"));
    EXPECT_EQ(m_encerramentos, 1);
}

namespace {

const char* const VariavelMontagem = "ZUB_TESTE_MONTAGEM";

// What a run of this test program under unshare said.
struct Montado {
    QString saida, erro;
    int codigo = -1;
};

// This test program started again under unshare, in a mount namespace of its own (and its own root
// there), after the shell commands `comandos` (each must succeed), running the test `filtro` with
// `env` (and `montagem`, the folder it looks at, in VariavelMontagem). Its output holds nothing of the
// test when a command failed.
Montado ExecutaAposMontagens(const QStringList& comandos, const QString& montagem, const QString& filtro,
                             QProcessEnvironment env) {
    Montado r;
    QProcess filho;
    env.insert(QString::fromLatin1(VariavelMontagem), montagem);
    // The child runs the one test it names, whatever shard of the suite this run is.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    filho.setProcessEnvironment(env);
    filho.start(QStandardPaths::findExecutable("unshare"),
                {"-rm", "sh", "-c",
                 "{ " + comandos.join(" && ") +
                     "; } || exit 77; exec \"$0\" --gtest_also_run_disabled_tests --gtest_filter=" + filtro,
                 QCoreApplication::applicationFilePath()});
    if (!filho.waitForStarted(10000) || !filho.waitForFinished(60000)) {
        r.erro = QStringLiteral("não terminou");
        return r;
    }
    r.saida = QString::fromUtf8(filho.readAllStandardOutput());
    r.erro = QString::fromUtf8(filho.readAllStandardError());
    r.codigo = filho.exitCode();
    return r;
}

// The same where `origem` is bind-mounted at `montagem`.
Montado ExecutaMontado(const QString& origem, const QString& montagem, const QString& filtro,
                       QProcessEnvironment env) {
    env.insert("ZUB_TESTE_ORIGEM", origem);
    return ExecutaAposMontagens({"mount --bind \"$ZUB_TESTE_ORIGEM\" \"$ZUB_TESTE_MONTAGEM\""}, montagem,
                                filtro, env);
}

// The emptying seen from a mount namespace of its own where the home folder is mounted again
// elsewhere: this test program started again under unshare, given the mount's path.
TEST(MontagemDaPastaPessoal, DISABLED_Esvazia) {
    const QString montagem = qEnvironmentVariable(VariavelMontagem);
    if (montagem.isEmpty())
        GTEST_SKIP() << "só roda iniciado por Pastas.MontagemDaPastaPessoalEhAPastaPessoal";
    std::printf("PROTEGIDA|%d\n", PastaProtegida(montagem) ? 1 : 0);
    std::fflush(stdout);
    LimpaPastaCliente(montagem);
}

} // namespace

// A bind mount of the home folder is the home folder: neither its path nor its links tell it, its
// device and inode do.
TEST_F(Pastas, MontagemDaPastaPessoalEhAPastaPessoal) {
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        GTEST_SKIP() << "sem o programa unshare";
    const QString casa = QDir::cleanPath(pasta() + "../casa");
    const QString montagem = caminho("montagem");
    QDir().mkpath(casa);
    QDir().mkpath(montagem);
    const QString dados = "SMHD457316804513020001230001007141226.035";
    for (const QString& n : {dados, QStringLiteral("12345678.rne")}) {
        QFile f(casa + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", casa);
    const Montado filho = ExecutaMontado(casa, montagem, "MontagemDaPastaPessoal.DISABLED_Esvazia", env);
    const QString saida = filho.saida;
    if (!saida.contains("PROTEGIDA|"))
        GTEST_SKIP() << "sem montagens num espaço de usuário aqui: " << filho.erro.toStdString();
    EXPECT_TRUE(saida.contains("PROTEGIDA|1")) << saida.toStdString();
    EXPECT_TRUE(QFileInfo::exists(casa + "/" + dados));
    EXPECT_TRUE(QFileInfo::exists(casa + "/12345678.rne"));
    EXPECT_EQ(filho.codigo, 0) << saida.toStdString();
}

namespace {

// A work folder seen from a mount namespace of its own where a folder is bind-mounted at its name: this
// test program started again under unshare, given the folder's path.
TEST(MontagemNaPastaDeTrabalho, DISABLED_Prepara) {
    const QString montagem = qEnvironmentVariable(VariavelMontagem);
    if (montagem.isEmpty())
        GTEST_SKIP() << "só roda iniciado por Pastas.PastaDeTrabalhoMontadaNuncaEhEsvaziada";
    try {
        const PastaTrabalho p(montagem);
        std::printf("RECUSADA|0\n");
    } catch (const Erro& e) {
        std::printf("RECUSADA|%d|%s\n", e.numero() == RecusaExplicada ? 1 : 2,
                    e.descricao().toUtf8().constData());
    }
    std::fflush(stdout);
}

} // namespace

// A folder bind-mounted at "pdftemp" or "zub08tmp" (the PDF folder, the billing folder, a folder of the
// clerk's) is no work folder of the program's: refused in a plain box naming it, nothing of it deleted.
// So is a work folder the settings name as the PDF or the billing folder.
TEST_F(Pastas, PastaDeTrabalhoMontadaNuncaEhEsvaziada) {
    const QString recusa =
        " O programa só esvazia e usa a sua própria pasta de trabalho: nada foi apagado nem "
        "gravado ali. Tire o que está nesse lugar (o programa fará a pasta de novo) e tente "
        "outra vez.";
    const auto enche = [](const QString& pasta) {
        QDir().mkpath(pasta);
        for (const char* n : {"laudo.pdf", "SMH00123.035"}) {
            QFile f(pasta + "/" + n);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("do usuário");
        }
    };
    const auto ficou = [](const QString& pasta) {
        return QDir(pasta).entryList(QDir::Files, QDir::Name) == QStringList{"SMH00123.035", "laudo.pdf"};
    };
    // Named by the settings.
    for (QString* configurada : {&caminhoPDF, &pastaSMH, &caminhoAuditoria}) {
        for (const QString& trabalho : {pastaPDFTemp, PastaTrabalhoDados()}) {
            SCOPED_TRACE(trabalho.toStdString());
            const QString antes = std::exchange(*configurada, trabalho);
            enche(trabalho);
            try {
                const PastaTrabalho p(trabalho);
                ADD_FAILURE() << "usada";
            } catch (const Erro& e) {
                EXPECT_EQ(e.numero(), RecusaExplicada);
                EXPECT_EQ(e.descricao(),
                          "A pasta de trabalho " + QDir::cleanPath(trabalho) +
                              " do programa é ou mostra uma pasta que o programa nunca esvazia (a "
                              "pasta dos PDFs, a dos arquivos SMH ou outra pasta que não é de "
                              "trabalho)." +
                              recusa);
            }
            EXPECT_TRUE(ficou(trabalho));
            *configurada = antes;
            QDir(trabalho).removeRecursively();
        }
    }
    // Bind-mounted there, as root or in a user namespace.
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        GTEST_SKIP() << "sem o programa unshare";
    QDir().mkpath(caminhoPDF);
    for (const QString& origem : {QDir::cleanPath(caminhoPDF), QDir::cleanPath(pastaSMH), caminho("meus")}) {
        for (const QString& trabalho : {pastaPDFTemp, PastaTrabalhoDados()}) {
            SCOPED_TRACE(origem.toStdString() + " em " + trabalho.toStdString());
            enche(origem);
            QDir().mkpath(trabalho);
            const Montado filho = ExecutaMontado(origem, QDir::cleanPath(trabalho),
                                                 "MontagemNaPastaDeTrabalho.DISABLED_Prepara",
                                                 QProcessEnvironment::systemEnvironment());
            if (!filho.saida.contains("RECUSADA|"))
                GTEST_SKIP() << "sem montagens num espaço de usuário aqui: " << filho.erro.toStdString();
            EXPECT_TRUE(filho.saida.contains("RECUSADA|1|A pasta de trabalho " + QDir::cleanPath(trabalho) +
                                             " do programa é o ponto de montagem de outra pasta ou de outro "
                                             "disco (uma montagem feita nesse lugar), e não uma pasta do "
                                             "programa." +
                                             recusa))
                << filho.saida.toStdString();
            EXPECT_TRUE(ficou(origem));
            EXPECT_EQ(filho.codigo, 0) << filho.saida.toStdString();
        }
    }
}

// Only this installation's names go: a data file or zip under another user code (another
// installation's, in a shared outgoing folder) stays, and so does any name with a line feed after
// the program's shape. The codes are the provider's and the one the parameter file holds.
TEST_F(Pastas, SoOsNomesDestaInstalacaoEAteOFimDoNome) {
    preparaCliente(false);
    ASSERT_EQ(sCodigoNubrixel, "020001230001");
    const QString servico = sCodigoUsuarioPadrao, data = "007141226";
    const struct {
        QString nome;
        bool nosso;
    } casos[] = {
        {"SMHD" + servico + "020001230001" + data + ".035", true},
        {"SMHP" + servico + "020001230001" + data + "T", true},
        {"SMHD" + servico + "020001230009" + data + ".035", true}, // the parameter file's code
        {"SMHP" + servico + "020001230009" + data, true},
        {"12345678.tmp", true},
        {"12345678.rne", true},
        {"SMHD" + servico + "027654380002" + data + ".035", false}, // another installation's
        {"SMHP" + servico + "027654380002" + data, false},
        {"SMHT" + servico + "027654380002" + data + ".091", false},
        {"SMHD" + servico + "020001230001" + data + ".035\n", false},
        {"SMHP" + servico + "020001230001" + data + "\n", false},
        {"SMHP" + servico + "020001230001" + data + "T.a1B2c3\n", false},
        {"12345678.tmp\n", false},
        {"12345678.rne\n", false},
        {"\n12345678.rne", false},
    };
    gravaStringXML(arquivoParametrosNubrixel, "CodUsuario", "020001230009");
    const QStringList codigos = CodigosDestaInstalacao();
    EXPECT_EQ(codigos, (QStringList{"020001230001", "020001230009"}));
    for (const auto& c : casos) {
        EXPECT_EQ(NomeGeradoPeloPrograma(c.nome, codigos), c.nosso) << c.nome.toStdString();
        QFile f(DirOrig + c.nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.nome.toStdString();
        f.write(c.nome.toUtf8());
    }
    LimpaPastaCliente(DirOrig);
    for (const auto& c : casos) {
        QFile f(DirOrig + c.nome);
        EXPECT_EQ(f.open(QIODevice::ReadOnly) && f.readAll() == c.nome.toUtf8(), !c.nosso)
            << c.nome.toStdString();
    }
    // Without any code of its own, no data file nor zip is this installation's.
    EXPECT_FALSE(NomeGeradoPeloPrograma(casos[0].nome, {}));
    EXPECT_TRUE(NomeGeradoPeloPrograma("12345678.tmp", {}));
}

namespace {

const char* const VariavelPDFSub = "ZUB_TESTE_MONTAGEM_PDF";

// The emptying seen from a mount namespace of its own where a folder inside a protected tree is
// mounted again elsewhere: this test program started again under unshare, given the mount's path
// and the PDF and audit folders.
TEST(MontagemDeSubpasta, DISABLED_Esvazia) {
    const QString montagem = qEnvironmentVariable(VariavelMontagem);
    if (montagem.isEmpty() || qEnvironmentVariableIsEmpty(VariavelPDFSub))
        GTEST_SKIP() << "só roda iniciado por Pastas.MontagemDeSubpastaProtegidaEhProtegida e "
                        "Pastas.MontagensQueMostramAPastaPDFSaoProtegidas";
    const QStringList pdfs = qEnvironmentVariable(VariavelPDFSub).split('|');
    caminhoPDF = pdfs.value(0);
    caminhoAuditoria = pdfs.value(1);
    sCodigoNubrixel = "020001230001";
    std::printf("PROTEGIDA|%d\n", PastaProtegida(montagem) ? 1 : 0);
    std::fflush(stdout);
    LimpaPastaCliente(montagem);
    std::printf("FICOU|%d\n",
                QFileInfo::exists(montagem + "/SMHD457316804513020001230001007141226.035") ? 1 : 0);
    std::fflush(stdout);
}

} // namespace

// A bind mount of a folder inside the PDF or audit folder, or inside the system's trees, lies inside
// them: climbing from the mount never meets them, the mount table tells it. Nothing is deleted there.
TEST_F(Pastas, MontagemDeSubpastaProtegidaEhProtegida) {
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        GTEST_SKIP() << "sem o programa unshare";
    caminhoAuditoria = pasta() + "pdfauditoria/";
    QDir().mkpath(caminhoPDF + "lote/novembro");
    QDir().mkpath(caminhoAuditoria + "notas");
    QDir().mkpath(caminho("livre"));
    const QString dados = "SMHD457316804513020001230001007141226.035";
    const struct {
        QString origem;
        bool protegida;
        bool planta; // the program's names put in it first
    } casos[] = {
        {caminhoPDF + "lote", true, true},
        {caminhoPDF + "lote/novembro", true, true},
        {caminhoAuditoria + "notas", true, true},
        {"/etc/ssl", true, false},
        {"/usr/share", true, false},
        {caminho("livre"), false, true}, // a folder of no protected tree goes as any
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origem.toStdString());
        const QString montagem = caminho("montagem");
        QDir().mkpath(montagem);
        if (c.planta)
            for (const QString& n : {dados, QStringLiteral("12345678.tmp")}) {
                QFile f(c.origem + "/" + n);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("x");
            }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(VariavelPDFSub), caminhoPDF + "|" + caminhoAuditoria);
        const Montado filho = ExecutaMontado(c.origem, montagem, "MontagemDeSubpasta.DISABLED_Esvazia", env);
        const QString saida = filho.saida;
        if (!saida.contains("PROTEGIDA|"))
            GTEST_SKIP() << "sem montagens num espaço de usuário aqui: " << filho.erro.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("PROTEGIDA|%1").arg(c.protegida ? 1 : 0)))
            << saida.toStdString();
        if (c.planta) {
            EXPECT_EQ(QFileInfo::exists(c.origem + "/" + dados), c.protegida);
            EXPECT_EQ(QFileInfo::exists(c.origem + "/12345678.tmp"), c.protegida);
        }
        EXPECT_EQ(filho.codigo, 0) << saida.toStdString();
    }
}

// A folder is inside a PDF folder by whole names: each PDF folder (of the billing files, of the audit,
// of the appeal), given with and without its final "/", against itself, folders inside it, folders
// beside it whose names begin with its name, other spellings and links to each.
TEST_F(Pastas, PastaDentroDaPastaPDFPorNomesInteiros) {
    preparaCliente(false);
    const struct {
        QString* global;
        const char* nome;
    } arvores[] = {{&caminhoPDF, "arquivosPDF"},
                   {&caminhoAuditoria, "pdfauditoria"},
                   {&caminhoRecursoEletronico, "pdfrecurso"}};
    const QStringList irmas{"2", "-velho", " x", ".bak", "_"};
    for (const bool barra : {true, false}) {
        for (const auto& a : arvores) {
            const QString arvore = pasta() + a.nome;
            SCOPED_TRACE((arvore + (barra ? "/" : "")).toStdString());
            for (const auto& outra : arvores)
                *outra.global = pasta() + outra.nome + (barra ? "/" : "");
            QDir().mkpath(arvore + "/lote");
            for (const QString& i : irmas)
                QDir().mkpath(arvore + i + "/lote");
            const QString atalho = pasta() + "atalho-" + a.nome;
            QFile::remove(atalho);
            QFile::remove(atalho + "-lote");
            QFile::remove(atalho + "-irma");
            ASSERT_TRUE(QFile::link(arvore, atalho));
            ASSERT_TRUE(QFile::link(arvore + "/lote", atalho + "-lote"));
            ASSERT_TRUE(QFile::link(arvore + "2", atalho + "-irma"));
            struct Caso {
                QString pasta;
                bool protegida;
            };
            QList<Caso> casos{
                {arvore, true},
                {arvore + "/", true},
                {arvore + "/.", true},
                {arvore + "/lote", true},
                {arvore + "/lote/", true},
                {arvore + "/lote/../lote", true},
                {arvore + "/nao-existe/", true},
                {arvore + "2/../" + QString(a.nome) + "/lote", true},
                {atalho, true},
                {atalho + "/", true},
                {atalho + "-lote", true},
                {atalho + "-irma", false},
                {atalho + "-irma/lote", false},
                {arvore + "/../" + QString(a.nome) + "2", false},
                {arvore + "3", false}, // beside it, not made
                {arvore + "3/", false},
            };
            for (const QString& i : irmas) {
                casos.append({arvore + i, false});
                casos.append({arvore + i + "/", false});
                casos.append({arvore + i + "/lote", false});
            }
            for (const Caso& c : casos)
                EXPECT_EQ(PastaProtegida(c.pasta), c.protegida) << c.pasta.toStdString();
        }
    }
}

namespace {

// Mounts in a namespace of one's own are possible here (`comandos` succeed under `unshare -rm`):
// empty, or why not.
QString MontagemImpossivel(const QStringList& comandos, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStandardPaths::findExecutable("unshare"), {"-rm", "sh", "-c", comandos.join(" && ")});
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000))
        return QStringLiteral("unshare não terminou");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    return QString::fromUtf8(p.readAllStandardError()).trimmed() + " (núcleo " + QSysInfo::kernelVersion() +
           ")";
}

} // namespace

// Following mounts, a folder that shows any part of the PDF folder is protected, and nothing named like
// the program's files is deleted there: a bind mount of a folder inside it (also where a name holds a
// blank, a tab, a line feed or a backslash, which the mount table writes escaped); a file system mounted
// inside it and bound elsewhere; a file system, or a folder, one of whose mount points lies inside it;
// an overlay whose upper, lower or work folder lies inside it, or whose layer is the home folder; the
// layers of an overlay mounted inside it. A folder beside it whose name begins with its name, and the
// same mounts of free folders, are not: there the program's files go.
TEST_F(Pastas, MontagensQueMostramAPastaPDFSaoProtegidas) {
    if (QStandardPaths::findExecutable("unshare").isEmpty())
        GTEST_SKIP() << "sem o programa unshare";
    const QString pdf = QDir::cleanPath(caminhoPDF);
    const QString livre = caminho("livre"), casa = caminho("casa");
    for (const QString& d :
         {pdf + "/lote", pdf + "/camada", pdf + "/baixo", pdf + "/trabalho", pdf + "/montado", pdf + "/ponto",
          pdf + "/visto", pdf + "2/lote", livre + "/camada", livre + "/baixo", livre + "/trabalho",
          livre + "/montado", livre + "/sub", casa, caminho("m"), caminho("m2")})
        ASSERT_TRUE(QDir().mkpath(d)) << d.toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PDF", pdf);
    env.insert("LIVRE", livre);
    env.insert("CASA", casa);
    env.insert("M", caminho("m"));
    env.insert("M2", caminho("m2"));
    env.insert("HOME", casa);
    env.insert(QString::fromLatin1(VariavelPDFSub), caminhoPDF + "|" + pasta() + "pdfauditoria/");
    const QString dados = "SMHD457316804513020001230001007141226.035";
    const QString sobrepoe = "mount -t overlay overlay -o lowerdir=%1,upperdir=%2,workdir=%3 %4";
    const auto overlay = [&](const QString& baixo, const QString& cima, const QString& trabalho,
                             const QString& onde = "\"$M\"") {
        return sobrepoe.arg(baixo, cima, trabalho, onde);
    };

    if (const QString porque = MontagemImpossivel({"mount --bind \"$LIVRE/sub\" \"$M\""}, env);
        !porque.isEmpty())
        GTEST_SKIP() << "sem montagens num espaço de usuário aqui: " << porque.toStdString();
    const QString semTmpfs = MontagemImpossivel({"mount -t tmpfs tmpfs \"$M\""}, env);
    const QString semOverlay =
        MontagemImpossivel({overlay("\"$LIVRE/baixo\"", "\"$LIVRE/camada\"", "\"$LIVRE/trabalho\"")}, env);

    enum class Precisa { Bind, Tmpfs, Overlay };
    struct Caso {
        QString nome;
        Precisa precisa;
        QStringList comandos;
        QString verificada;
        bool protegida;
        QString pastaPDF = {}; // another PDF folder for this case (made by the case)
    };
    QList<Caso> casos{
        {"a pasta PDF", Precisa::Bind, {"mount --bind \"$PDF\" \"$M\""}, caminho("m"), true},
        {"a pasta ao lado com o mesmo começo",
         Precisa::Bind,
         {"mount --bind \"$PDF\"2 \"$M\""},
         caminho("m"),
         false},
        {"subpasta do PDF", Precisa::Bind, {"mount --bind \"$PDF/lote\" \"$M\""}, caminho("m"), true},
        {"pasta ao lado com o mesmo começo",
         Precisa::Bind,
         {"mount --bind \"$PDF\"2/lote \"$M\""},
         caminho("m"),
         false},
        {"pasta livre", Precisa::Bind, {"mount --bind \"$LIVRE/sub\" \"$M\""}, caminho("m"), false},
        {"sistema montado no PDF e ligado fora",
         Precisa::Tmpfs,
         {"mount -t tmpfs tmpfs \"$PDF/montado\"", "mount --bind \"$PDF/montado\" \"$M\""},
         caminho("m"),
         true},
        {"subpasta de sistema montado no PDF",
         Precisa::Tmpfs,
         {"mount -t tmpfs tmpfs \"$PDF/montado\"", "mkdir \"$PDF/montado/sub\"",
          "mount --bind \"$PDF/montado/sub\" \"$M\""},
         caminho("m"),
         true},
        {"sistema montado fora e ligado fora",
         Precisa::Tmpfs,
         {"mount -t tmpfs tmpfs \"$LIVRE/montado\"", "mount --bind \"$LIVRE/montado\" \"$M\""},
         caminho("m"),
         false},
        {"sistema com ponto de montagem no PDF",
         Precisa::Tmpfs,
         {"mount -t tmpfs tmpfs \"$LIVRE/montado\"", "mount --bind \"$LIVRE/montado\" \"$PDF/ponto\""},
         livre + "/montado",
         true},
        {"subpasta de sistema com ponto de montagem no PDF",
         Precisa::Tmpfs,
         {"mount -t tmpfs tmpfs \"$LIVRE/montado\"", "mkdir \"$LIVRE/montado/sub\"",
          "mount --bind \"$LIVRE/montado\" \"$PDF/ponto\""},
         livre + "/montado/sub",
         true},
        {"pasta ligada dentro do PDF",
         Precisa::Bind,
         {"mount --bind \"$LIVRE/sub\" \"$PDF/ponto\""},
         livre + "/sub",
         true},
        {"sobreposição com camada de cima no PDF",
         Precisa::Overlay,
         {overlay("\"$LIVRE/baixo\"", "\"$PDF/camada\"", "\"$LIVRE/trabalho\"")},
         caminho("m"),
         true},
        {"sobreposição com camada de baixo no PDF",
         Precisa::Overlay,
         {overlay("\"$PDF/baixo\"", "\"$LIVRE/camada\"", "\"$LIVRE/trabalho\"")},
         caminho("m"),
         true},
        {"sobreposição com pasta de trabalho no PDF",
         Precisa::Overlay,
         {overlay("\"$LIVRE/baixo\"", "\"$LIVRE/camada\"", "\"$PDF/trabalho\"")},
         caminho("m"),
         true},
        {"sobreposição de pastas livres",
         Precisa::Overlay,
         {overlay("\"$LIVRE/baixo\"", "\"$LIVRE/camada\"", "\"$LIVRE/trabalho\"")},
         caminho("m"),
         false},
        {"subpasta de sobreposição com camada no PDF, ligada fora",
         Precisa::Overlay,
         {overlay("\"$LIVRE/baixo\"", "\"$PDF/camada\"", "\"$LIVRE/trabalho\""), "mkdir -p \"$M/sub\"",
          "mount --bind \"$M/sub\" \"$M2\""},
         caminho("m2"),
         true},
        // The system's trees are followed through bind mounts, not through overlays: an overlay over the
        // whole system (a live system's) would make every folder of the user's a system folder.
        {"sobreposição sobre pasta do sistema",
         Precisa::Overlay,
         {overlay("/usr/share", "\"$LIVRE/camada\"", "\"$LIVRE/trabalho\"")},
         caminho("m"),
         false},
        {"sobreposição cuja camada é a pasta pessoal",
         Precisa::Overlay,
         {overlay("\"$LIVRE/baixo\"", "\"$CASA\"", "\"$LIVRE/trabalho\"")},
         caminho("m"),
         true},
        {"camada de cima de sobreposição montada no PDF",
         Precisa::Overlay,
         {overlay("\"$LIVRE/baixo\"", "\"$LIVRE/camada\"", "\"$LIVRE/trabalho\"", "\"$PDF/visto\"")},
         livre + "/camada",
         true},
        {"camada de baixo de sobreposição montada no PDF",
         Precisa::Overlay,
         {overlay("\"$LIVRE/baixo\"", "\"$LIVRE/camada\"", "\"$LIVRE/trabalho\"", "\"$PDF/visto\"")},
         livre + "/baixo",
         true},
    };
    // Names the mount table writes escaped: in the mount point, and in the PDF folder's own path.
    const struct {
        const char* nome;
        const char* caractere;
    } especiais[] = {
        {"espaço", " "}, {"tabulação", "\t"}, {"quebra de linha", "\n"}, {"barra invertida", "\\"}};
    for (const auto& e : especiais) {
        const QString ponto = caminho(QStringLiteral("mon%1tagem").arg(e.caractere));
        casos.append({QStringLiteral("ponto de montagem com %1").arg(e.nome),
                      Precisa::Bind,
                      {"mkdir -p \"$ALVO\"", "mount --bind \"$PDF/lote\" \"$ALVO\""},
                      ponto,
                      true});
        const QString outroPDF = caminho(QStringLiteral("pd%1f").arg(e.caractere));
        casos.append({QStringLiteral("pasta PDF com %1").arg(e.nome),
                      Precisa::Bind,
                      {"mkdir -p \"$OUTRO_PDF/lote\"", "mount --bind \"$OUTRO_PDF/lote\" \"$M\""},
                      caminho("m"),
                      true,
                      outroPDF + "/"});
    }

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        const QString falta = c.precisa == Precisa::Tmpfs     ? semTmpfs
                              : c.precisa == Precisa::Overlay ? semOverlay
                                                              : QString();
        if (!falta.isEmpty()) {
            std::printf("[ PULADO   ] %s: %s\n", qPrintable(c.nome), qPrintable(falta));
            continue;
        }
        QProcessEnvironment e = env;
        e.insert("ALVO", c.verificada);
        if (!c.pastaPDF.isEmpty()) {
            e.insert("OUTRO_PDF", QDir::cleanPath(c.pastaPDF));
            e.insert(QString::fromLatin1(VariavelPDFSub), c.pastaPDF + "|" + pasta() + "pdfauditoria/");
        }
        // The program's file is put where the folder looks, once everything is mounted.
        const Montado filho =
            ExecutaAposMontagens(c.comandos + QStringList{"printf x > \"$ALVO/" + dados + "\""}, c.verificada,
                                 "MontagemDeSubpasta.DISABLED_Esvazia", e);
        ASSERT_TRUE(filho.saida.contains("PROTEGIDA|")) << filho.erro.toStdString();
        EXPECT_TRUE(filho.saida.contains(QStringLiteral("PROTEGIDA|%1").arg(c.protegida ? 1 : 0)))
            << filho.saida.toStdString();
        EXPECT_TRUE(filho.saida.contains(QStringLiteral("FICOU|%1").arg(c.protegida ? 1 : 0)))
            << "o arquivo do programa " << (c.protegida ? "foi apagado" : "ficou") << ": "
            << filho.saida.toStdString();
        EXPECT_EQ(filho.codigo, 0) << filho.erro.toStdString();
    }
    if (!semTmpfs.isEmpty() || !semOverlay.isEmpty())
        GTEST_SKIP() << "montagens que não se fazem aqui: tmpfs: " << semTmpfs.toStdString()
                     << "; overlay: " << semOverlay.toStdString();
}

namespace {

// A path as the mount table writes it: a blank, a tab, a line feed and a backslash as octal escapes,
// and, in a file system's options, a comma too.
QByteArray NaTabela(const QString& caminho, bool opcao = false) {
    QByteArray r;
    for (const char c : QFile::encodeName(caminho)) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\' || (opcao && c == ','))
            r += QByteArray("\\") + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
        else
            r += c;
    }
    return r;
}

} // namespace

// The rule, whole, over tables of mounts of this test's own folders (no mount is made): each layout
// that shows a folder of the PDF folder keeps the program's files, and the same layout over a free
// folder loses them; whatever the table cannot resolve keeps them. A mount table that cannot be read,
// is empty, holds a line that is no mount's, or shows the folder by no mount keeps every folder, and
// says why.
TEST_F(Pastas, TabelaDeMontagensDecideOQueMostraAPastaPDF) {
    preparaCliente(false);
    const QString t = QFileInfo(pasta()).canonicalFilePath();
    caminhoPDF = t + "/pdf/";
    for (const QString arvore : {"pdf", "livre"})
        for (const QString d : {"lote", "camada", "baixo", "trabalho", "a:b", "x,y", "fim "})
            ASSERT_TRUE(QDir().mkpath(t + "/" + arvore + "/" + d)) << d.toStdString();
    for (const char* d : {"pdf2/lote", "m", "m2", "mon "})
        ASSERT_TRUE(QDir().mkpath(t + "/" + d)) << d;
    ASSERT_TRUE(QFile::link(t + "/pdf/camada", t + "/atalho-pdf"));
    ASSERT_TRUE(QFile::link(t + "/livre/camada", t + "/atalho-livre"));
    ASSERT_TRUE(QFile::link(t + "/livre/sumiu", t + "/atalho-quebrado"));
    {
        QFile f(t + "/um-arquivo");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QByteArray r = NaTabela(t), o = NaTabela(t, true);
    const QByteArray raiz = "1 0 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw";
    const auto bind = [&](const QByteArray& id, const QByteArray& pai, const QString& origem,
                          const QString& ponto) {
        return id + " " + pai + " 8:1 " + NaTabela(t + origem) + " " + NaTabela(t + ponto) +
               " rw,relatime - ext4 /dev/sda1 rw";
    };
    const auto tmpfs = [&](const QByteArray& id, const QByteArray& pai, const QString& ponto) {
        return id + " " + pai + " 0:50 / " + NaTabela(t + ponto) + " rw - tmpfs tmpfs rw";
    };
    const auto sobre = [&](const QByteArray& opcoes) {
        return "40 1 0:60 / " + r + "/m rw,relatime - overlay overlay rw," + opcoes;
    };
    const QByteArray livres = "upperdir=" + o + "/livre/camada,workdir=" + o + "/livre/trabalho";

    // Layouts over a tree `a` ("/pdf" or "/livre", as the table writes it in options, `a` escaped
    // there): the folder "m" shows a part of it.
    using Linhas = QList<QByteArray>;
    struct Disposicao {
        const char* nome;
        std::function<Linhas(const QString& a)> linhas;
        QString verificada = "m";
    };
    const auto op = [&](const QString& a) { return o + QFile::encodeName(a); };
    QList<Disposicao> disposicoes{
        {"ligação da árvore", [&](const QString& a) { return Linhas{bind("30", "1", a, "/m")}; }},
        {"ligação de subpasta", [&](const QString& a) { return Linhas{bind("30", "1", a + "/lote", "/m")}; }},
        {"ponto terminado em caractere escapado",
         [&](const QString& a) { return Linhas{bind("30", "1", a + "/lote", "/mon ")}; }, "mon "},
        {"origem terminada em caractere escapado",
         [&](const QString& a) { return Linhas{bind("30", "1", a + "/fim ", "/m")}; }},
        // Two mounts on one point: the one on top shows, wherever the table lists it (a mount
        // propagated to a point is put under those there).
        {"empilhadas, em cima listada depois",
         [&](const QString& a) {
             return Linhas{bind("30", "1", "/livre/baixo", "/m"), bind("31", "30", a + "/lote", "/m")};
         }},
        {"empilhadas, em cima listada antes",
         [&](const QString& a) {
             return Linhas{bind("31", "30", a + "/lote", "/m"), bind("30", "1", "/livre/baixo", "/m")};
         }},
        // A file system mounted inside the tree, seen elsewhere.
        {"sistema montado na árvore e ligado fora",
         [&](const QString& a) {
             return Linhas{tmpfs("31", "1", a + "/lote"), tmpfs("32", "1", "/m")};
         }},
        {"sistema montado na árvore alcançada por outra montagem dela",
         [&](const QString& a) {
             return Linhas{bind("30", "1", a, "/m2"), tmpfs("31", "30", "/m2/ponto"), tmpfs("32", "1", "/m")};
         }},
    };
    // Overlays at "m", their options as the table writes them: "@" is the tree, "~" the free folder.
    const struct {
        const char* nome;
        const char* opcoes;
    } sobreposicoes[] = {
        {"sobreposição com camada de cima", "lowerdir=~/baixo,upperdir=@/camada,workdir=~/trabalho"},
        {"sobreposição com camada de baixo", "lowerdir=@/baixo,upperdir=~/camada,workdir=~/trabalho"},
        {"sobreposição com segunda camada de baixo",
         "lowerdir=~/lote:@/baixo,upperdir=~/camada,workdir=~/trabalho"},
        {"sobreposição com pasta de trabalho", "lowerdir=~/baixo,upperdir=~/camada,workdir=@/trabalho"},
        {"camadas somadas com lowerdir+=",
         "lowerdir+=~/lote,lowerdir+=@/baixo,upperdir=~/camada,workdir=~/trabalho"},
        {"camada de dados somada com datadir+=",
         "lowerdir+=~/lote,datadir+=@/baixo,upperdir=~/camada,workdir=~/trabalho"},
        {"camada somada com dois-pontos no nome", "lowerdir+=@/a:b,upperdir=~/camada,workdir=~/trabalho"},
        {"dois-pontos escapado em lowerdir",
         "lowerdir=~/lote:@/a\\134:b,upperdir=~/camada,workdir=~/trabalho"},
        {"vírgula no nome da camada de cima", "lowerdir=~/baixo,upperdir=@/x\\054y,workdir=~/trabalho"},
        {"vírgula escapada em lowerdir", "lowerdir=@/x\\134\\054y,upperdir=~/camada,workdir=~/trabalho"},
        {"camada terminada em caractere escapado",
         "lowerdir=@/fim\\040,upperdir=~/camada,workdir=~/trabalho"},
        {"camada por atalho", "lowerdir=@-atalho,upperdir=~/camada,workdir=~/trabalho"},
    };
    for (const auto& x : sobreposicoes)
        disposicoes.append({x.nome, [&, opcoes = QByteArray(x.opcoes)](const QString& a) {
                                QByteArray r = opcoes;
                                r.replace("@-atalho", o + "/atalho-" + QFile::encodeName(a.mid(1)));
                                return Linhas{sobre(r.replace("@", op(a)).replace("~", o + "/livre"))};
                            }});
    enum Saida { Apaga, Guarda, GuardaEDizPorque };
    struct Caso {
        QString nome;
        Linhas linhas; // the table; without the root's line when `semRaiz`
        QString verificada;
        Saida saida;
        bool semRaiz = false;
        QString porque = {}; // what the reason says, when it is told
    };
    QList<Caso> casos;
    for (const Disposicao& d : disposicoes) {
        casos.append({QString(d.nome) + ", PDF", d.linhas("/pdf"), d.verificada, Guarda});
        casos.append({QString(d.nome) + ", livre", d.linhas("/livre"), d.verificada, Apaga});
    }
    // An overlay at "m" whose layer cannot be followed, as the reason names it.
    const QString emM = " da sobreposição montada em " + t + "/m não pôde ser seguida (";
    const QString relativa = emM + "o caminho dela não é completo)";
    const QString sumida = emM + "ela não é uma pasta que exista neste sistema";
    const QString ilegiveis = "as camadas da sobreposição montada em " + t +
                              "/m não puderam ser lidas na tabela de montagens do sistema";
    casos += QList<Caso>{
        {"pasta sem montagem", {}, "m", Apaga},
        {"ligação da pasta ao lado com o mesmo começo", {bind("30", "1", "/pdf2/lote", "/m")}, "m", Apaga},
        // A free folder on top of a mount of the PDF folder is mounted on a point inside it: the PDF
        // folder shows it.
        {"empilhadas, livre em cima do PDF",
         {bind("30", "1", "/pdf/lote", "/m"), bind("31", "30", "/livre/lote", "/m")},
         "m",
         Guarda},
        // What the table cannot resolve is protected.
        {"camada de baixo relativa",
         {sobre("lowerdir=livre/baixo," + livres)},
         "m",
         GuardaEDizPorque,
         false,
         "a camada \"livre/baixo\"" + relativa},
        {"camada de cima relativa",
         {sobre("lowerdir=" + o + "/livre/baixo,upperdir=livre/camada,workdir=" + o + "/livre/trabalho")},
         "m",
         GuardaEDizPorque,
         false,
         "a camada \"livre/camada\"" + relativa},
        {"pasta de trabalho relativa",
         {sobre("lowerdir=" + o + "/livre/baixo,upperdir=" + o + "/livre/camada,workdir=trabalho")},
         "m",
         GuardaEDizPorque,
         false,
         "a pasta de trabalho \"trabalho\"" + relativa},
        {"camada por atalho já removido",
         {sobre("lowerdir=" + o + "/atalho-quebrado," + livres)},
         "m",
         GuardaEDizPorque,
         false,
         "a camada \"" + t + "/atalho-quebrado\"" + sumida},
        {"camada movida depois da montagem",
         {sobre("lowerdir=" + o + "/livre/movida," + livres)},
         "m",
         GuardaEDizPorque,
         false,
         "a camada \"" + t + "/livre/movida\"" + sumida},
        {"camada que é um arquivo",
         {sobre("lowerdir=" + o + "/um-arquivo," + livres)},
         "m",
         GuardaEDizPorque,
         false,
         "a camada \"" + t + "/um-arquivo\"" + sumida},
        {"sobreposição sem camadas na tabela", {sobre("")}, "m", GuardaEDizPorque, false, ilegiveis},
        {"sobreposição com lowerdir vazio",
         {sobre("lowerdir=," + livres)},
         "m",
         GuardaEDizPorque,
         false,
         ilegiveis},
        {"sobreposição com barra invertida solta no fim",
         {sobre("lowerdir=" + o + "/livre/baixo\\134," + livres)},
         "m",
         GuardaEDizPorque,
         false,
         ilegiveis},
        {"subpasta de sobreposição irresolvível, ligada fora",
         {"40 1 0:60 / " + r + "/m2 rw - overlay overlay rw,lowerdir=baixo," + livres,
          "41 1 0:60 /sub " + r + "/m rw - overlay overlay rw,lowerdir=baixo," + livres},
         "m",
         GuardaEDizPorque,
         false,
         "a camada \"baixo\" da sobreposição montada em " + t + "/m2 não pôde ser seguida"},
        // The root of the view, mounted by a container's runtime with layers of its own view.
        {"raiz do contêiner sobreposta com camadas de outra vista",
         {"1 0 0:40 / / rw,relatime - overlay overlay rw,lowerdir=l/ABC:l/DEF,upperdir=/var/lib/docker/"
          "overlay2/9f/diff,workdir=/var/lib/docker/overlay2/9f/work"},
         "m",
         Apaga,
         true},
        {"sobreposição fora da raiz sem montagem abaixo na tabela",
         {"40 77 0:60 / " + r + "/m rw - overlay overlay rw,lowerdir=l/ABC," + livres},
         "m",
         GuardaEDizPorque,
         false,
         "a camada \"l/ABC\"" + relativa},
        // A table that cannot place the folder.
        {"tabela vazia", {}, "m", GuardaEDizPorque, true},
        {"tabela com linha que não é montagem", {"isto não é uma montagem"}, "m", GuardaEDizPorque},
        {"tabela com linha incompleta",
         {"30 1 8:1 " + r + "/livre/sub " + r + "/m rw - ext4"},
         "m",
         GuardaEDizPorque},
        {"tabela com escape inválido",
         {"30 1 8:1 " + r + "/livre/sub " + r + "/m\\09x rw - ext4 /dev/sda1 rw"},
         "m",
         GuardaEDizPorque},
        {"tabela com número de montagem inválido",
         {"3x 1 8:1 / " + r + "/m rw - ext4 /dev/sda1 rw"},
         "m",
         GuardaEDizPorque},
        {"tabela sem montagem que mostre a pasta",
         {"30 1 8:1 / /srv rw - ext4 /dev/sda1 rw"},
         "m",
         GuardaEDizPorque,
         true},
    };
    const QString tabela = t + "/mountinfo";
    const auto volta = qScopeGuard([] { DefineTabelaMontagens({}); });
    const QString dados = "SMHD" + sCodigoUsuarioPadrao + sCodigoNubrixel + "007141226.035";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        {
            QFile f(tabela);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            for (const QByteArray& l : (c.semRaiz ? Linhas{} : Linhas{raiz}) + c.linhas)
                f.write(l + "\n");
        }
        DefineTabelaMontagens(tabela);
        const QString pasta = t + "/" + c.verificada;
        for (const QString& n : {dados, QStringLiteral("12345678.tmp")}) {
            QFile f(pasta + "/" + n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(PastaProtegida(pasta), c.saida != Apaga);
        const QString motivo = MotivoPastaIncerta(pasta);
        EXPECT_EQ(!motivo.isEmpty(), c.saida == GuardaEDizPorque) << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(c.porque)) << motivo.toStdString();
        EXPECT_NO_THROW(LimpaPastaCliente(pasta));
        for (const QString& n : {dados, QStringLiteral("12345678.tmp")})
            EXPECT_EQ(QFileInfo::exists(pasta + "/" + n), c.saida != Apaga) << n.toStdString();
    }
}

// Without a mount table that can be read, the start-up empties neither client folder and says why in
// one warning naming both; a send refuses its outgoing folder with the same words before it deletes
// anything.
TEST_F(Pastas, SemTabelaDeMontagensNadaSeEsvaziaEDizPorque) {
    preparaCliente(false);
    const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + "007141226";
    const QString t = QFileInfo(pasta()).canonicalFilePath();
    const auto volta = qScopeGuard([] { DefineTabelaMontagens({}); });
    const struct {
        const char* nome;
        const char* conteudo; // nullptr: no table at all
        const char* porque;
    } casos[] = {
        {"ausente", nullptr, "não pôde ser lida"},
        {"vazia", "", "está vazia"},
        {"ilegível", "1 0 8:1 / / rw - ext4 /dev/sda1 rw\nlixo\n", "tem na linha 2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString tabela = t + "/mountinfo-" + c.nome;
        if (c.conteudo) {
            QFile f(tabela);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.conteudo);
        }
        for (const QString& n : {DirOrig + "SMHD" + base + ".035", DirTrab + "12345678.rne"}) {
            QFile f(n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        DefineTabelaMontagens(tabela);
        dialogos().limpa();
        pastasNubrixel();
        EXPECT_TRUE(QFileInfo::exists(DirOrig + "SMHD" + base + ".035"));
        EXPECT_TRUE(QFileInfo::exists(DirTrab + "12345678.rne"));
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
        const auto& aviso = dialogos().exibidas().first();
        EXPECT_NE(aviso.tipo, teste::Exibicao::Erro);
        EXPECT_EQ(aviso.icone, Icone::Exclamacao);
        EXPECT_EQ(aviso.texto, MotivoPastaIncerta(DirTrab) + "\n\n" + MotivoPastaIncerta(DirOrig));
        for (const QString& p : {DirTrab, DirOrig}) {
            EXPECT_TRUE(aviso.texto.contains("Nenhum arquivo da pasta " + p + " foi apagado"));
        }
        EXPECT_TRUE(aviso.texto.contains(tabela + ") " + c.porque)) << aviso.texto.toStdString();
        EXPECT_FALSE(PastaEnvioValida());
        EXPECT_EQ(MensagemPastaEnvioInvalida(), MotivoPastaIncerta(DirOrig));
    }
    // With the table back, the same folders empty and nothing is said.
    DefineTabelaMontagens({});
    dialogos().limpa();
    pastasNubrixel();
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
    EXPECT_FALSE(QFileInfo::exists(DirOrig + "SMHD" + base + ".035"));
    EXPECT_FALSE(QFileInfo::exists(DirTrab + "12345678.rne"));
    EXPECT_TRUE(PastaEnvioValida());
}

// An outgoing folder shown by an overlay whose layer cannot be followed is kept whole, and the start-up says
// why once, naming the layer and the overlay; a send refuses the folder with the same words, not as a folder
// that does not exist, is not whole or is not the client's.
TEST_F(Pastas, SobreposicaoQueNaoSeSegueDizPorqueNoInicioENoEnvio) {
    preparaCliente(false);
    const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + "007141226";
    const QString t = QFileInfo(pasta()).canonicalFilePath();
    for (const char* d : {"cima", "trabalho"})
        ASSERT_TRUE(QDir().mkpath(t + "/sobre/" + d));
    const QString envio = QFileInfo(DirOrig).canonicalFilePath();
    const QByteArray o = NaTabela(t, true) + "/sobre/";
    const auto volta = qScopeGuard([] { DefineTabelaMontagens({}); });
    const struct {
        const char* nome;
        QByteArray opcoes;
        QString porque;
    } casos[] = {
        {"camada relativa", "lowerdir=baixo,upperdir=" + o + "cima,workdir=" + o + "trabalho",
         "a camada \"baixo\" da sobreposição montada em " + envio +
             " não pôde ser seguida (o caminho dela não é completo)"},
        {"camada movida depois da montagem",
         "lowerdir=" + o + "movida,upperdir=" + o + "cima,workdir=" + o + "trabalho",
         "a camada \"" + t + "/sobre/movida\" da sobreposição montada em " + envio +
             " não pôde ser seguida (ela não é uma pasta que exista neste sistema"},
        {"pasta de trabalho relativa", "lowerdir=" + o + "cima,upperdir=" + o + "cima,workdir=trabalho",
         "a pasta de trabalho \"trabalho\" da sobreposição montada em " + envio + " não pôde ser seguida"},
        {"camadas que não se leem", "lowerdir=,upperdir=" + o + "cima,workdir=" + o + "trabalho",
         "as camadas da sobreposição montada em " + envio +
             " não puderam ser lidas na tabela de montagens do sistema"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString tabela = t + "/mountinfo";
        {
            QFile f(tabela);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n40 1 0:60 / " + NaTabela(envio) +
                    " rw - overlay overlay rw," + c.opcoes + "\n");
        }
        for (const QString& n : {DirOrig + "SMHD" + base + ".035", DirTrab + "12345678.rne"}) {
            QFile f(n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        DefineTabelaMontagens(tabela);
        dialogos().limpa();
        pastasNubrixel();
        EXPECT_TRUE(QFileInfo::exists(DirOrig + "SMHD" + base + ".035"));
        EXPECT_FALSE(QFileInfo::exists(DirTrab + "12345678.rne")) << "the work folder is no overlay's";
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
        const auto& aviso = dialogos().exibidas().first();
        EXPECT_EQ(aviso.icone, Icone::Exclamacao);
        EXPECT_TRUE(
            aviso.texto.startsWith("Nenhum arquivo da pasta " + DirOrig +
                                   " foi apagado: não é possível saber se ela mostra a pasta dos PDFs ou "
                                   "outra pasta protegida, porque " +
                                   c.porque))
            << aviso.texto.toStdString();
        EXPECT_TRUE(aviso.texto.endsWith(").")) << aviso.texto.toStdString();
        EXPECT_FALSE(PastaEnvioValida());
        EXPECT_EQ(MensagemPastaEnvioInvalida(), aviso.texto);
    }
}
