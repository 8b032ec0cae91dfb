// The start-up with the provider windows as they are, driven offscreen: whatever left the paths
// unreadable, the provider's question answered "Sim" never ends in the error window.
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/ui/FormularioEdicao.h"
#include "program/providers/forms/RegistraProviders.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/tests/InicioRoteirizado.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <functional>

using namespace zub;
using namespace zub::teste;

namespace {

class InicioComCaminhosIlegiveis : public AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        RegistraProviders();
        fechaTudo();
    }
    void TearDown() override {
        dialogos().aoMostrarMensagem = {};
        fechaTudo();
        defineGanchosPrograma({});
        AmbienteTeste::TearDown();
    }
    int m_encerramentos = 0;
    // A run's end counted here, never the test's own event loop ended.
    void fechaTudo() {
        EncerraExecucao({{}, [this] { ++m_encerramentos; }, {}});
    }
};

// A folder that started before (its databases in place, no provider yet), its paths file then left
// unreadable: a file of NULs, or one whose database line is gone. "Sim" opens the registration on
// the open databases, or, with none open, the options' window first; the clerk gives up in either,
// and the program ends, never through the error window.
TEST_F(InicioComCaminhosIlegiveis, SimNuncaAbreOCadastroSemBanco) {
    const struct {
        const char* nome;
        std::function<QByteArray(const QByteArray&)> caminhos;
        const char* janela; // the window "Sim" opens
        const char* ultima; // the last message
    } casos[] = {
        {"256 NULs", [](const QByteArray&) { return QByteArray(256, '\0'); }, "frmManutencaoPrestador",
         "Não existem prestadores cadastrados. O sistema será encerrado."},
        {"sem a linha do banco", SemLinhaDoBanco,
         // Left without a database, the options' window ends the program.
         "frmOpcoes",
         "Nenhum banco de dados está aberto para cadastrar o prestador. Indique o banco de dados na janela "
         "de opções."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(caminho("gerenciador.txt"));
        dialogos().limpa();
        dialogos().responde(Resposta::Cancelar);
        EXPECT_EQ(Main(), nullptr);
        fechaTudo();
        gravaArquivo("gerenciador.txt", c.caminhos(leArquivo("gerenciador.txt")));
        dialogos().limpa();
        RespondeAPerguntaDoPrestador(dialogos(), Resposta::Sim);
        QString vista;
        auto modal = NaProximaModal([&](QDialog* d) {
            vista = d->objectName();
            if (auto* f = qobject_cast<FormularioEdicao*>(d)) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return f->carregado(); }));
            }
            Clica(d, "cmdCancelar");
        });
        EXPECT_EQ(Main(), nullptr);
        EXPECT_EQ(vista, c.janela);
        for (const Exibicao& e : dialogos().exibidas())
            EXPECT_NE(e.tipo, Exibicao::Erro)
                << e.erro.rotina.toStdString() << ": " << e.erro.descricao.toStdString();
        EXPECT_EQ(dialogos().mensagens().last(), c.ultima);
        EXPECT_EQ(m_encerramentos, 1);
        m_encerramentos = 0;
        fechaTudo();
    }
}

} // namespace
