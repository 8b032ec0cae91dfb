// The web gateway's address in the options window: shown, refused when the lists could not use
// it (nothing else changes then), stored on OK, and what the audit and appeal lists then use.
#include "plataforma/Configuracoes.h"
#include "program/core/Globais.h"
#include "program/providers/forms/RegistraProviders.h"
#include "program/providers/forms/frmOpcoes.h"
#include "program/transmission/ServicoWeb.h"
#include "testsupport/programa/AmbientePrograma.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QDir>
#include <QLineEdit>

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

} // namespace
