// The transmission library's settings file: its place in the program folder (QNT500_CONFIG
// overrides it), and a missing or bad file told once with its path and what to do.
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ConfiguracaoQnt500.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <QDir>
#include <QFile>

#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"

using namespace zub;

namespace {

class ConfiguracaoBiblioteca : public teste::AmbienteTransmissao {
protected:
    void TearDown() override {
        qunsetenv("QNT500_CONFIG");
        AmbienteTransmissao::TearDown();
    }
    QByteArray configuracaoBoa() const {
        return QByteArray::fromStdString(qnt500::teste::ConfiguracaoDeTeste("127.0.0.1", servidor->porta()));
    }
};

TEST_F(ConfiguracaoBiblioteca, FicaNaPastaDoProgramaSalvoAVariavel) {
    EXPECT_EQ(CaminhoConfiguracaoQnt500(), caminhoAplicacao + "qnt500.conf");
    EXPECT_EQ(CaminhoConfiguracaoQnt500(), pasta() + "qnt500.conf");
    qputenv("QNT500_CONFIG", QFile::encodeName(caminho("outra.conf")));
    EXPECT_EQ(CaminhoConfiguracaoQnt500(), caminho("outra.conf"));
}

// The insurer's file in the program folder is all the validation needs.
TEST_F(ConfiguracaoBiblioteca, ArquivoNaPastaDoProgramaValidaOPrestador) {
    preparaCliente(false);
    gravaArquivo("qnt500.conf", configuracaoBoa());
    ASSERT_EQ(Qnt500DefineConfiguracao(QFile::encodeName(caminho("nao-ha.conf")).constData()), 590);
    RegistraParametrosNubrixel();
    ValidaPrestadorNubrixel();
    EXPECT_TRUE(bUsuarioNubrixelValido);
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
}

TEST_F(ConfiguracaoBiblioteca, FaltandoAvisaUmaVezComOCaminhoEOQueFazer) {
    preparaCliente(false);
    QFile::remove(caminho("qnt500.conf"));
    // Start-up: the registration tells it, the validation that follows says nothing more.
    RegistraParametrosNubrixel();
    ValidaPrestadorNubrixel();
    EXPECT_FALSE(bUsuarioNubrixelValido);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    const teste::Exibicao aviso = dialogos().exibidas()[0];
    EXPECT_EQ(aviso.titulo, "Configuração da transmissão");
    EXPECT_EQ(aviso.icone, Icone::Exclamacao);
    EXPECT_TRUE(aviso.texto.contains("não foi encontrado:\n" + pasta() + "qnt500.conf"))
        << aviso.texto.toStdString();
    EXPECT_TRUE(aviso.texto.contains("Copie para esse local o arquivo \"qnt500.conf\" fornecido pelo ZUB"));
    EXPECT_FALSE(aviso.texto.contains("590"));
    // A new registration (another provider, a transmission tool) does not tell it again; a
    // validation the user asks for later says why nothing happens.
    RegistraParametrosNubrixel();
    EXPECT_EQ(dialogos().exibidas().size(), 1);
    ValidaPrestadorNubrixel();
    ASSERT_EQ(dialogos().exibidas().size(), 2);
    EXPECT_EQ(dialogos().exibidas()[1].texto, aviso.texto);
    EXPECT_TRUE(servidor->Pedidos().empty()) << "sem configuração nada vai ao servidor";

    // Put in place while the program runs, the file is taken at the next registration.
    gravaArquivo("qnt500.conf", configuracaoBoa());
    RegistraParametrosNubrixel();
    ValidaPrestadorNubrixel();
    EXPECT_TRUE(bUsuarioNubrixelValido);
    EXPECT_EQ(dialogos().exibidas().size(), 2);
}

// A first start without the settings: the client's preparation tells it once and does not ask
// for the password it could not keep; the registration and validation of the same start say
// nothing more.
TEST_F(ConfiguracaoBiblioteca, PrimeiroInicioSemArquivoNaoPedeASenha) {
    QFile::remove(caminho("qnt500.conf"));
    QDir().mkpath(caminhoNubrixel);
    gravaArquivo("nubrixel/NubrixelAutoParms.xml",
                 ("<CodUsuario>" + sCodigoNubrixel + "</CodUsuario>\r\n").toLatin1());
    pastasNubrixel();
    RegistraParametrosNubrixel();
    ValidaPrestadorNubrixel();
    ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Configuração da transmissão");
    EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem) << "a senha não foi pedida";
    EXPECT_FALSE(bUsuarioNubrixelValido);
}

// A new provider's registration tells the settings' problem in its own words: taken before the
// registration, the notice is not shown again by it nor by the validation that follows; a later
// validation the user asks for tells it again. Good settings give nothing to tell.
TEST_F(ConfiguracaoBiblioteca, AvisoTomadoPelaInclusaoNaoSeRepete) {
    struct Caso {
        const char* nome;
        QByteArray conteudo; // empty: no file
        const char* inicio;
    };
    const Caso casos[] = {
        {"faltando", {}, "O arquivo de configuração da transmissão para o ZUB não foi encontrado:\n"},
        {"inválido", configuracaoBoa() + "\nchave.desconhecida = 1\n",
         "O arquivo de configuração da transmissão para o ZUB é inválido:\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ReiniciaAvisoConfiguracaoQnt500();
        dialogos().limpa();
        preparaCliente(false);
        QFile::remove(caminho("qnt500.conf"));
        if (!c.conteudo.isEmpty())
            gravaArquivo("qnt500.conf", c.conteudo);
        const QString aviso = TomaAvisoConfiguracaoQnt500();
        EXPECT_TRUE(aviso.startsWith(QString::fromUtf8(c.inicio) + pasta() + "qnt500.conf"))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.contains("\"qnt500.conf\" fornecido pelo ZUB")) << aviso.toStdString();
        EXPECT_FALSE(aviso.contains("tente de novo")) << "a inclusão diz o que acontece depois";
        RegistraParametrosNubrixel();
        ValidaPrestadorNubrixel();
        EXPECT_FALSE(bUsuarioNubrixelValido);
        EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
        ValidaPrestadorNubrixel();
        EXPECT_EQ(dialogos().exibidas().size(), 1);
    }
    ReiniciaAvisoConfiguracaoQnt500();
    dialogos().limpa();
    gravaArquivo("qnt500.conf", configuracaoBoa());
    EXPECT_EQ(TomaAvisoConfiguracaoQnt500(), QString());
    RegistraParametrosNubrixel();
    ValidaPrestadorNubrixel();
    EXPECT_TRUE(bUsuarioNubrixelValido);
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
}

TEST_F(ConfiguracaoBiblioteca, InvalidoDizOMotivo) {
    preparaCliente(false);
    gravaArquivo("qnt500.conf", configuracaoBoa() + "\nchave.desconhecida = 1\n");
    RegistraParametrosNubrixel();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    const QString t = dialogos().exibidas()[0].texto;
    EXPECT_TRUE(t.startsWith("O arquivo de configuração da transmissão para o ZUB é inválido:\n" + pasta() +
                             "qnt500.conf\n\n"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("chave.desconhecida")) << t.toStdString();
    EXPECT_TRUE(t.contains("Substitua-o pelo arquivo \"qnt500.conf\" fornecido pelo ZUB"));
}

// A file without the server's address passes the reading; the validation that needs it says
// which file to mend instead of the library's bare code.
TEST_F(ConfiguracaoBiblioteca, SemOServidorAValidacaoApontaOArquivo) {
    preparaCliente(false);
    QByteArray semServidor;
    for (const QByteArray& linha : configuracaoBoa().split('\n'))
        if (!linha.trimmed().startsWith("servidor."))
            semServidor += linha + '\n';
    gravaArquivo("qnt500.conf", semServidor);
    RegistraParametrosNubrixel();
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
    ValidaPrestadorNubrixel();
    EXPECT_FALSE(bUsuarioNubrixelValido);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_TRUE(dialogos().exibidas()[0].texto.contains(pasta() + "qnt500.conf"))
        << dialogos().exibidas()[0].texto.toStdString();
}

} // namespace
