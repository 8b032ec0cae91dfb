// The about box, and the registry through which the tools reach the windows of the other
// subsystems.
#include "plataforma/Configuracoes.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmSobre.h"
#include "testsupport/AmbienteTeste.h"

#include <QLabel>
#include <QPushButton>

using namespace zub;

namespace {

// The fixture opens no program, because the about box and the form registry need no database.
class Sobre : public teste::AmbienteTeste {};

// The name, version and date are fixed label texts. OK is the default button and hides the box.
TEST_F(Sobre, MostraNomeVersaoEData) {
    frmSobre f;
    EXPECT_EQ(f.windowTitle(), "Sobre o ZubWin");
    EXPECT_EQ(f.findChild<QLabel*>("lblTitulo")->text(), "ZubWin");
    EXPECT_EQ(f.findChild<QLabel*>("Label2")->text(), "Versão 6.12");
    EXPECT_EQ(f.findChild<QLabel*>("Label1")->text(), "25/06/2019");
    auto* ok = f.findChild<QPushButton*>("cmdOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    f.show();
    ok->click();
    EXPECT_FALSE(f.isVisible());
}

// The support button shows a message with no icon and leaves the box open. Once Suporte/Telefone
// is configured, TextoSuporte puts the number into the sentence.
TEST_F(Sobre, SuporteDizAQuemLigarESemTelefoneNaoInventaUm) {
    frmSobre f;
    f.show();
    f.findChild<QPushButton*>("cmdSuporte")->click();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "Para obter ajuda, ligue para o suporte técnico e informe o nome do sistema: ZubWin.");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Nenhum);
    EXPECT_TRUE(f.isVisible()) << "a janela continua aberta";
    // The phone is set only after the click, so the message shown above is the one without a
    // number.
    AbreConfiguracoes()->setValue("Suporte/Telefone", "(11) 3222-0000");
    EXPECT_EQ(
        frmSobre::TextoSuporte(),
        "Para obter ajuda, ligue para o suporte técnico pelo telefone (11) 3222-0000 e informe o nome do "
        "sistema: ZubWin.");
}

// AbreFormulario hands the whole request to the handler registered under its name and returns
// true, with no message. Once the name is unregistered it returns false and shows a message
// quoting the request's descricao.
TEST_F(Sobre, RegistroAbreOQueFoiRegistradoEAvisaDoResto) {
    QList<PedidoFormulario> recebidos;
    RegistraFormulario("teste:Janela", [&](const PedidoFormulario& p) { recebidos << p; });
    PedidoFormulario p;
    p.nome = "teste:Janela";
    p.pasta = "ContaHospitalar";
    p.legenda = "Alteração";
    EXPECT_TRUE(AbreFormulario(p));
    ASSERT_EQ(recebidos.size(), 1);
    EXPECT_EQ(recebidos[0].pasta, "ContaHospitalar");
    EXPECT_EQ(recebidos[0].legenda, "Alteração");
    EXPECT_TRUE(dialogos().exibidas().isEmpty());

    // Registering an empty handler removes the name, so FormularioRegistrado turns false.
    RegistraFormulario("teste:Janela", {});
    EXPECT_FALSE(FormularioRegistrado("teste:Janela"));
    p.descricao = "Relação de Notas";
    EXPECT_FALSE(AbreFormulario(p));
    EXPECT_EQ(recebidos.size(), 1);
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{"A função \"Relação de Notas\" ainda não está disponível nesta versão do sistema."});
}

} // namespace
