// The web gateway's address in the options window: shown, refused when the lists could not use
// it (nothing else changes then), stored on OK, and what the audit and appeal lists then use. The
// window's button that opens the client's parameter file in an editor: a file that is not there is
// told missing; what stands at its name and cannot be read (a FIFO that would hold the editor, a link
// to a device) is told as what it is, in a plain box, and nothing is opened.
#include "plataforma/Configuracoes.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/providers/forms/RegistraProviders.h"
#include "program/providers/forms/frmOpcoes.h"
#include "program/transmission/ServicoWeb.h"
#include "testsupport/programa/AmbientePrograma.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <functional>
#include <sys/stat.h>

using namespace zub;
using namespace zub::teste;

namespace {

class OpcoesServicoWeb : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaInstalacao();
        abrePrograma();
        RegistraProviders();
    }
};

using OpcoesParametros = OpcoesServicoWeb;

TEST_F(OpcoesServicoWeb, EnderecoMostradoConferidoEGravado) {
    AbreConfiguracoes()->setValue(ChaveEnderecoServicoWeb, "https://antigo.zub.com.br");
    QDir().mkpath(caminho("smh novo"));
    const QString smhAntes = pastaSMH;
    auto modal = NaProximaModal([&](QDialog* d) {
        auto* endereco = Filho<QLineEdit>(d, "txtEnderecoServicoWeb");
        EXPECT_EQ(endereco->text(), "https://antigo.zub.com.br");
        EXPECT_FALSE(endereco->isReadOnly());
        // A plain-http address is refused before anything changes.
        endereco->setText("http://servicos.zub.com.br");
        Filho<QLineEdit>(d, "txtCaminhoSMH")->setText(caminho("smh novo"));
        Clica(d, "cmdOK");
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_TRUE(dialogos().exibidas()[0].texto.contains("https://servidor:porta"));
        EXPECT_EQ(dialogos().exibidas()[0].titulo, "Opções");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), endereco);
        EXPECT_EQ(pastaSMH, smhAntes);
        EXPECT_EQ(EnderecoServicoWeb(), "https://antigo.zub.com.br");
        endereco->setText(" https://servicos.zub.com.br:8443 ");
        Clica(d, "cmdOK");
        EXPECT_FALSE(d->isVisible()) << dialogos().mensagens().join(" | ").toStdString();
    });
    frmOpcoes::Mostra(nullptr);
    EXPECT_EQ(EnderecoServicoWeb(), "https://servicos.zub.com.br:8443");
    EXPECT_EQ(pastaSMH, caminho("smh novo") + "/");
}

TEST_F(OpcoesServicoWeb, CancelarNaoGrava) {
    auto modal = NaProximaModal([&](QDialog* d) {
        EXPECT_EQ(Filho<QLineEdit>(d, "txtEnderecoServicoWeb")->text(), "");
        Filho<QLineEdit>(d, "txtEnderecoServicoWeb")->setText("https://servicos.zub.com.br");
        Clica(d, "cmdCancelar");
    });
    frmOpcoes::Mostra(nullptr);
    EXPECT_EQ(EnderecoServicoWeb(), "");
}

TEST_F(OpcoesParametros, EditarDizOQueEstaNoLugarDoArquivo) {
    const QString arquivo = caminhoNubrixel + nomeArquivoParametros;
    const struct {
        const char* nome;
        std::function<bool()> prepara;
        QString dito;
        Icone icone;
    } casos[] = {
        {"nenhum arquivo", [] { return true; }, "O arquivo '" + arquivo + "' não foi localizado.",
         Icone::Critico},
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(arquivo).constData(), 0600) == 0; },
         "O arquivo de parâmetros da transmissão " + arquivo +
             ": é um FIFO (pipe nomeado), e não um arquivo "
             "comum.",
         Icone::Exclamacao},
        {"link para um dispositivo", [&] { return QFile::link("/dev/zero", arquivo); },
         "O arquivo de parâmetros da transmissão " + arquivo + ": é um dispositivo, e não um arquivo comum.",
         Icone::Exclamacao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir().mkpath(caminhoNubrixel);
        QFile::remove(arquivo);
        ASSERT_TRUE(c.prepara());
        dialogos().limpa();
        LimpaContextoErro();
        auto modal = NaProximaModal([&](QDialog* d) {
            Clica(d, "Command2");
            ASSERT_EQ(dialogos().exibidas().size(), 1);
            EXPECT_EQ(dialogos().exibidas()[0].tipo, Exibicao::Mensagem);
            EXPECT_TRUE(dialogos().exibidas()[0].texto.startsWith(c.dito))
                << dialogos().exibidas()[0].texto.toStdString();
            EXPECT_EQ(dialogos().exibidas()[0].icone, c.icone);
            Clica(d, "cmdCancelar");
        });
        frmOpcoes::Mostra(nullptr);
    }
    QFile::remove(arquivo);
}

} // namespace
