// The outside client runs as the configured command with an argument list and is waited for.
#include "plataforma/Configuracoes.h"
#include "program/core/Globais.h"
#include "program/transmission/ClienteNubrixel.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>

using namespace zub;

namespace {

// Fixture that points the client's folder and parameter file name at the test folder, so the first
// argument the client gets is predictable, and clears both globals after each test so later tests
// do not inherit them.
class Cliente : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        caminhoNubrixel = pasta();
        nomeArquivoParametros = "NubrixelAutoParms.xml";
    }
    void TearDown() override {
        caminhoNubrixel.clear();
        nomeArquivoParametros.clear();
        AmbienteTeste::TearDown();
    }
    QString script(const QByteArray& corpo) {
        gravaArquivo("cliente.sh", "#!/bin/sh\n" + corpo);
        // Owner-only read, write and execute is enough for the script to run; it is then stored as
        // the client command in the settings.
        QFile::setPermissions(caminho("cliente.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        AbreConfiguracoes()->setValue(ChaveProgramaCliente, caminho("cliente.sh"));
        return caminho("cliente.sh");
    }
};

TEST_F(Cliente, RodaComOArquivoDeParametrosEAOpcaoEEspera) {
    // The script sleeps before writing its arguments one per line, so args.txt exists only if
    // executaNubrixel waited for it to end.
    script("sleep 0.2\nfor a in \"$@\"; do echo \"$a\"; done > \"$PWD/args.txt\"\n");
    EXPECT_TRUE(executaNubrixel("s"));
    EXPECT_EQ(leArquivo("args.txt"), (pasta() + "NubrixelAutoParms.xml\n-s\n").toUtf8())
        << "the end is waited for";
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

// Three failures in turn: no command set, a path that does not exist, and exit code 3; each shows
// one message.
TEST_F(Cliente, SemComandoOuComFalhaDizOMotivo) {
    EXPECT_FALSE(executaNubrixel("s"));
    AbreConfiguracoes()->setValue(ChaveProgramaCliente, caminho("nao-existe"));
    EXPECT_FALSE(executaNubrixel("s"));
    script("exit 3\n");
    EXPECT_FALSE(executaNubrixel("s"));
    const QStringList m = dialogos().mensagens();
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0], "O programa cliente do Nubrixel não está configurado. Informe o comando que o executa na "
                    "configuração \"Nubrixel/ProgramaCliente\".");
    EXPECT_TRUE(m[1].startsWith("O programa cliente do Nubrixel (" + caminho("nao-existe") +
                                ") não pôde ser executado"))
        << m[1].toStdString();
    EXPECT_EQ(m[2],
              "O programa cliente do Nubrixel (" + caminho("cliente.sh") + ") terminou com erro (código 3).");
}

} // namespace
