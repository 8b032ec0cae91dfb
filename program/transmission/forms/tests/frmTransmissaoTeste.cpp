// The transmission settings and proxy windows, driven offscreen with every dialog scripted.
#include "plataforma/Arquivos.h"
#include "plataforma/Configuracoes.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/ClienteNubrixel.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/SenhasNubrixel.h"
#include "program/transmission/forms/RegistraTransmission.h"
#include "program/transmission/forms/frmLaudosOnlineConfiguracao.h"
#include "program/transmission/forms/frmProxy.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>

using namespace zub;

namespace {

// Looks up a child widget by object name and type. When none is found, it records a non-fatal
// failure that names the child and still returns nullptr.
template <class T> T* Filho(QWidget& w, const char* nome) {
    T* c = w.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// Each test starts from reset globals and Nubrixel state, with the library configured from a test
// file and a parameters file in the Nubrixel folder.
class Janelas : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
        ReiniciaEstadoNubrixel();
        IniciaCaminhosNubrixel();
        CarregaCaminhos();
        gravaArquivo("qnt500.conf", QByteArray::fromStdString(qnt500::teste::ConfiguracaoDeTeste()));
        // The configuration file must be written before this call, which is expected to return 1.
        ASSERT_EQ(Qnt500DefineConfiguracao(QFile::encodeName(caminho("qnt500.conf")).constData()), 1);
        QDir().mkpath(caminhoNubrixel);
        // The tags are separated by CRLF. The proxy fields start empty except Porta 8080. Outra
        // sits after SenhaUsuarioRede, so tests can check that a save keeps the file's tail byte
        // for byte.
        gravaArquivo(
            "nubrixel/NubrixelAutoParms.xml",
            "<CodUsuario>020001230001</CodUsuario>\r\n<Controle>0123456789abcdef</Controle>\r\n"
            "<Porta>8080</Porta>\r\n<Maquina></Maquina>\r\n<DominioUsuarioRede></DominioUsuarioRede>\r\n"
            "<UsuarioRede></UsuarioRede>\r\n<SenhaUsuarioRede></SenhaUsuarioRede>\r\n<Outra>x</Outra>\r\n");
    }
    void TearDown() override {
        // Clears the opener so that a lambda set by a test, such as the one capturing the local
        // list `abertos` by reference, does not outlive that test.
        frmLaudosOnlineConfiguracao::DefineAbridor({});
        ReiniciaEstadoNubrixel();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // Reads one tag's text from the file at arquivoParametrosNubrixel, passing the two zeros as
    // they stand.
    QString tag(const char* t) { return pegaStringXML(arquivoParametrosNubrixel, t, 0, 0); }
};

TEST_F(Janelas, ProxyGravaAsTagsExatamenteEReabreComElas) {
    {
        frmProxy f;
        EXPECT_EQ(f.windowTitle(), "Configurações de Proxy");
        EXPECT_EQ(Filho<QLineEdit>(f, "txtPorta")->text(), "8080");
        EXPECT_EQ(Filho<QLineEdit>(f, "txtSenhaUsuarioRede")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Filho<QLineEdit>(f, "txtMaquina")->maxLength(), 200);
        f.show();
        Filho<QLineEdit>(f, "txtPorta")->setText("0");
        Filho<QLineEdit>(f, "txtMaquina")->setText("proxy.local");
        Filho<QLineEdit>(f, "txtDominioUsuarioRede")->setText("DOMINIO");
        Filho<QLineEdit>(f, "txtUsuarioRede")->setText("joao");
        Filho<QLineEdit>(f, "txtSenhaUsuarioRede")->setText("  s3nha  ");
        // Command1 saves and hides the window. A typed port of "0" is written as an empty Porta
        // tag, while the global Porta becomes 0.
        Filho<QPushButton>(f, "Command1")->click();
        EXPECT_FALSE(f.isVisible());
    }
    const QByteArray arquivo = leArquivo("nubrixel/NubrixelAutoParms.xml");
    EXPECT_TRUE(arquivo.contains(
        "\r\n<Porta></Porta>\r\n<Maquina>proxy.local</Maquina>\r\n"
        "<DominioUsuarioRede>DOMINIO</DominioUsuarioRede>\r\n<UsuarioRede>joao</UsuarioRede>\r\n"))
        << arquivo.toStdString();
    EXPECT_TRUE(arquivo.endsWith("</SenhaUsuarioRede>\r\n<Outra>x</Outra>\r\n"));
    // "  s3nha  " is saved trimmed and scrambled to 32 characters. The global keeps that scrambled
    // form, not the plain text.
    const QString embaralhada = tag("SenhaUsuarioRede");
    EXPECT_EQ(embaralhada.size(), 32);
    // The check works on a copy, so `embaralhada` is still the stored text for the comparison two
    // lines below.
    QString volta = embaralhada;
    EXPECT_EQ(CriptografaSenhaRede(1, volta), "s3nha");
    EXPECT_EQ(Porta, 0);
    EXPECT_EQ(SenhaUsuarioRede, embaralhada) << "the settings keep the scrambled form";

    frmProxy g;
    // The reopened window shows an empty port for the stored empty tag, and the password
    // unscrambled back to "s3nha".
    EXPECT_EQ(Filho<QLineEdit>(g, "txtPorta")->text(), "");
    EXPECT_EQ(Filho<QLineEdit>(g, "txtMaquina")->text(), "proxy.local");
    EXPECT_EQ(Filho<QLineEdit>(g, "txtUsuarioRede")->text(), "joao");
    EXPECT_EQ(Filho<QLineEdit>(g, "txtSenhaUsuarioRede")->text(), "s3nha");
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Janelas, PortaDigitadaESenhaVazia) {
    struct Caso {
        const char* digitada;
        const char* gravada;
    };
    // The saved port is the leading digits once spaces are trimmed. For example, "3128abc" gives
    // "3128" and " 80" gives "80", while "abc" and "" both give an empty tag.
    for (const Caso& c : {Caso{"3128abc", "3128"}, Caso{"", ""}, Caso{"abc", ""}, Caso{" 80", "80"}}) {
        SCOPED_TRACE(c.digitada);
        frmProxy f;
        f.show();
        Filho<QLineEdit>(f, "txtPorta")->setText(c.digitada);
        // A password of spaces only is saved as an empty tag, and a reopened window shows an empty
        // field.
        Filho<QLineEdit>(f, "txtSenhaUsuarioRede")->setText("   ");
        Filho<QPushButton>(f, "Command1")->click();
        EXPECT_EQ(tag("Porta"), c.gravada);
        EXPECT_EQ(tag("SenhaUsuarioRede"), "");
    }
    frmProxy g;
    EXPECT_EQ(Filho<QLineEdit>(g, "txtSenhaUsuarioRede")->text(), "");
}

TEST_F(Janelas, ProxyCanceladoNaoGrava) {
    const QByteArray antes = leArquivo("nubrixel/NubrixelAutoParms.xml");
    frmProxy f;
    f.show();
    Filho<QLineEdit>(f, "txtMaquina")->setText("outra");
    // Command2 closes the window without writing, so the file's bytes stay as they were before the
    // edit.
    Filho<QPushButton>(f, "Command2")->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(leArquivo("nubrixel/NubrixelAutoParms.xml"), antes);
}

TEST_F(Janelas, ConfiguracaoRecusaPastaVaziaOuInexistente) {
    caminhoPDF = pasta() + "pdf/";
    frmLaudosOnlineConfiguracao f;
    f.show();
    auto* pdf = Filho<QLineEdit>(f, "txtPastaPDF");
    EXPECT_EQ(pdf->text(), pasta() + "pdf/");
    EXPECT_EQ(Filho<QLineEdit>(f, "txtPastaNubrixel")->text(), caminhoNubrixel);
    // The Nubrixel folder field holds caminhoNubrixel but is not shown.
    EXPECT_FALSE(Filho<QLineEdit>(f, "txtPastaNubrixel")->isVisible());
    pdf->setText("   ");
    // The first click finds a blank folder and the second a folder that does not exist. Each click
    // shows one exclamation dialog, and the window stays open.
    Filho<QPushButton>(f, "cmdOK")->click();
    pdf->setText(pasta() + "nao-ha");
    Filho<QPushButton>(f, "cmdOK")->click();
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(dialogos().exibidas().size(), 2);
    EXPECT_EQ(dialogos().exibidas()[0].texto, "Informe o caminho onde estão localizados os arquivos PDF.");
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Pasta PDF");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
    EXPECT_EQ(dialogos().exibidas()[1].texto, "A pasta indicada para os arquivos PDF, não existe.");
    EXPECT_EQ(dialogos().exibidas()[1].titulo, "Pasta não existe");
}

// The PDF folder gets the options window's checks: the root, the home folder and the data
// folder are refused as they are there, and nothing is saved.
TEST_F(Janelas, ConfiguracaoRecusaAsPastasQueAsOpcoesRecusam) {
    // The folder is created and the database path placed inside it, so that "Dados/" is the data
    // folder. "Dados/./" checks that another spelling of that same folder is refused too.
    QDir().mkpath(caminho("Dados"));
    caminhoBD = pasta() + "Dados/ZubCustomiza.mdb";
    caminhoPDF = pasta() + "pdf/";
    frmLaudosOnlineConfiguracao f;
    f.show();
    for (const QString& reservada :
         {QStringLiteral("/"), QDir::homePath(), pasta() + "Dados/", pasta() + "Dados/./"}) {
        // Clearing the dialogs on each pass means each refusal must show exactly one dialog.
        dialogos().limpa();
        Filho<QLineEdit>(f, "txtPastaPDF")->setText(reservada);
        Filho<QPushButton>(f, "cmdOK")->click();
        EXPECT_TRUE(f.isVisible()) << reservada.toStdString();
        ASSERT_EQ(dialogos().exibidas().size(), 1) << reservada.toStdString();
        EXPECT_EQ(dialogos().exibidas()[0].texto, "A pasta indicada para os arquivos PDF não pode ser a raiz "
                                                  "do sistema, a pasta pessoal do usuário "
                                                  "nem a pasta de dados. Escolha uma pasta própria.");
        EXPECT_EQ(dialogos().exibidas()[0].titulo, "Pasta PDF");
        // A refused folder leaves the global PDF folder as it was.
        EXPECT_EQ(caminhoPDF, pasta() + "pdf/");
    }
}

TEST_F(Janelas, ConfiguracaoGuardaAPastaComBarraEPreparaOCliente) {
    QDir().mkpath(caminho("laudos"));
    frmLaudosOnlineConfiguracao f;
    f.show();
    // The folder is typed without a slash and saved with one.
    Filho<QLineEdit>(f, "txtPastaPDF")->setText(pasta() + "laudos");
    Filho<QPushButton>(f, "cmdOK")->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(caminhoPDF, pasta() + "laudos/");
    // Reloading keeps the saved folder. DirTrab becomes the trab subfolder of the Nubrixel folder,
    // and the port is read again from the parameters file.
    carregaGerenciador();
    EXPECT_EQ(caminhoPDF, pasta() + "laudos/");
    EXPECT_EQ(DirTrab, caminhoNubrixel + "trab/") << "the client was prepared again";
    EXPECT_EQ(Porta, 8080);
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Janelas, LocalizarGuardaAPastaDoArquivoEscolhido) {
    caminhoPDF = pasta();
    frmLaudosOnlineConfiguracao f;
    f.show();
    // The scripted chooser returns a file, and the field takes that file's folder with a trailing
    // slash.
    dialogos().respondeArquivo("/dados/laudos/exame 1.pdf");
    Filho<QPushButton>(f, "cmdBuscaArquivo")->click();
    EXPECT_EQ(Filho<QLineEdit>(f, "txtPastaPDF")->text(), "/dados/laudos/");
    // An empty answer leaves the field as it was. Both requests are recorded, and the first has
    // the text "Caminho dos Arquivos PDF".
    dialogos().respondeArquivo("");
    Filho<QPushButton>(f, "cmdBuscaArquivo")->click();
    EXPECT_EQ(Filho<QLineEdit>(f, "txtPastaPDF")->text(), "/dados/laudos/");
    ASSERT_EQ(dialogos().exibidas().size(), 2);
    EXPECT_EQ(dialogos().exibidas()[0].texto, "Caminho dos Arquivos PDF");
}

TEST_F(Janelas, EditarAbreOArquivoDeParametrosOuDizQueNaoHa) {
    QList<QUrl> abertos;
    // The opener is replaced, so no editor is launched and each URL handed to it is recorded.
    frmLaudosOnlineConfiguracao::DefineAbridor([&](const QUrl& u) {
        abertos << u;
        return true;
    });
    frmLaudosOnlineConfiguracao f;
    f.show();
    Filho<QPushButton>(f, "Command2")->click();
    EXPECT_EQ(abertos, QList<QUrl>{QUrl::fromLocalFile(pasta() + "nubrixel/NubrixelAutoParms.xml")});
    QFile::remove(caminho("nubrixel/NubrixelAutoParms.xml"));
    // Once the file is removed, the click opens nothing and shows one critical message naming the
    // full path.
    Filho<QPushButton>(f, "Command2")->click();
    EXPECT_EQ(abertos.size(), 1);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "O arquivo '" + pasta() + "nubrixel/NubrixelAutoParms.xml' não foi localizado.");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Critico);

    // A FIFO at its name is there, and would hold the editor: told as what it is, nothing opened.
    dialogos().limpa();
    // The error context is cleared before the click whose message is checked.
    LimpaContextoErro();
    // Creates a named pipe with owner-only read and write at the parameters file's path. The call
    // returns 0 on success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(caminho("nubrixel/NubrixelAutoParms.xml")).constData(), 0600), 0);
    Filho<QPushButton>(f, "Command2")->click();
    EXPECT_EQ(abertos.size(), 1);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem);
    EXPECT_TRUE(dialogos().exibidas()[0].texto.startsWith(
        "O arquivo de parâmetros da transmissão " + pasta() + "nubrixel/NubrixelAutoParms.xml: é um FIFO"))
        << dialogos().exibidas()[0].texto.toStdString();
}

TEST_F(Janelas, AlterarSenhaRodaOClienteComAOpcaoS) {
    // The fake client writes its second argument to opcao.txt in its working directory. The file
    // is expected in the nubrixel folder, which shows the client runs there with "-s" as that
    // argument.
    gravaArquivo("cliente.sh", "#!/bin/sh\necho \"$2\" > \"$PWD/opcao.txt\"\n");
    // Only the owner may read, write and run the script.
    QFile::setPermissions(caminho("cliente.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    AbreConfiguracoes()->setValue(ChaveProgramaCliente, caminho("cliente.sh"));
    frmLaudosOnlineConfiguracao f;
    f.show();
    Filho<QPushButton>(f, "Command3")->click();
    EXPECT_EQ(leArquivo("nubrixel/opcao.txt"), "-s\n");
}

TEST_F(Janelas, RegistroDasJanelas) {
    // After registration, the window is found under each of its three names, and the provider
    // maintenance hook is set.
    RegistraTransmission();
    for (const char* n : {"ConfiguracaoLaudos", "frmLaudosOnlineConfiguracao", "frmProxy"})
        EXPECT_TRUE(FormularioRegistrado(n)) << n;
    EXPECT_TRUE(static_cast<bool>(ganchosTransmissao().mostraManutencaoPrestador));
}

} // namespace
