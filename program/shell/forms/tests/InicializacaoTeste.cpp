#include "plataforma/Configuracoes.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/Formularios.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

using namespace zub;

namespace {
class Inicializacao : public teste::AmbienteTeste {
protected:
    void TearDown() override {
        QList<QPointer<QWidget>> janelas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget() && w->objectName() != "frmErro")
                janelas.append(w);
        for (auto& w : janelas)
            delete w.data();
        ReiniciaBancos();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
};
} // namespace

TEST_F(Inicializacao, PrimeiroInicioPerguntaPeloPrestadorECancelarEncerra) {
    dialogos().responde(Resposta::Cancelar);
    EXPECT_EQ(Main(), nullptr);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Controle de Prestadores");
    EXPECT_EQ(dialogos().exibidas()[0].botoes, Botoes::SimNaoCancelar);
    EXPECT_TRUE(QFileInfo(caminho("gerenciador.txt")).isFile());
    EXPECT_TRUE(QFileInfo(caminho("Dados/ZubCustomiza.mdb")).isFile());
    EXPECT_TRUE(QFileInfo(caminho("Dados/ZubWin.Mdb")).isFile());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == "frmMDI") << "nenhuma janela principal fica aberta";
    EXPECT_EQ(JanelaPrincipal(), nullptr);
    // Leaving there stores no layout.
    EXPECT_TRUE(AbreConfiguracoes()->childGroups().isEmpty());
}

TEST_F(Inicializacao, PrimeiroInicioGravaCaminhosEMostraAJanela) {
    sFiltroContaHospitalar = "resto de outra execução";
    dialogos().responde(Resposta::Sim);
    frmMDI* mdi = Main();
    ASSERT_NE(mdi, nullptr);
    EXPECT_TRUE(mdi->isVisible());
    EXPECT_TRUE(mdi->windowTitle().startsWith("ZUB - Digitação e Validação de Cobrança - "));
    EXPECT_TRUE(QFileInfo(caminho("gerenciador.txt")).isFile());
    EXPECT_EQ(caminhoAplicacao, pasta());
    EXPECT_EQ(arquivoParametrosNubrixel, pasta() + "nubrixel/NubrixelAutoParms.xml");
    EXPECT_EQ(sCodigoUsuarioPadrao, "457316804513");
    EXPECT_FALSE(QFileInfo(caminho("contadorNubrixel.txt")).exists()) << "Main não cria arquivos do cliente";
    EXPECT_FALSE(bModoLocal);
    EXPECT_TRUE(sFiltroContaHospitalar.isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "frmSplash") << "a janela de abertura foi descarregada";
}

TEST_F(Inicializacao, CriaAPastaDoProgramaQueFalta) {
    const QString nova = caminho("nova/casa/");
    qputenv("ZUBWIN_HOME", QFile::encodeName(nova));
    dialogos().responde(Resposta::Sim);
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(QFileInfo(nova + "gerenciador.txt").isFile());
    EXPECT_TRUE(QFileInfo(nova + "SMH").isDir());
    EXPECT_EQ(QFileInfo(nova).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST_F(Inicializacao, ModoLocalSoDepoisDaJanelaPrincipal) {
    gravaArquivo("zubLocal.txt", "");
    dialogos().responde(Resposta::Sim);
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(bModoLocal);
}

TEST_F(Inicializacao, FormAtivoEFormCarregado) {
    dialogos().responde(Resposta::Sim);
    frmMDI* mdi = Main();
    ASSERT_NE(mdi, nullptr);
    auto* filha = new QWidget;
    filha->setObjectName("frmPastaConsulta");
    filha->setProperty("tag", "ConsultaMedica");
    mdi->areaMDI()->addSubWindow(filha)->show();
    mdi->areaMDI()->setActiveSubWindow(mdi->areaMDI()->subWindowList().first());
    QApplication::setActiveWindow(mdi);
    EXPECT_EQ(FormAtivoJanelas(), "frmPastaConsulta");
    EXPECT_TRUE(FormCarregadoJanelas("FRMPASTACONSULTA"));
    EXPECT_TRUE(FormCarregadoJanelas("consultamedica")) << "pelo tag";
    EXPECT_TRUE(FormCarregadoJanelas("frmmdi"));
    EXPECT_FALSE(FormCarregadoJanelas("frmConta"));
}
