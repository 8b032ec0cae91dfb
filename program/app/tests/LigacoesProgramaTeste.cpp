// The program's wiring as the executable installs it: what the logic asks through its hooks
// reaches the real windows.
#include "plataforma/Configuracoes.h"
#include "plataforma/TravaPresenca.h"
#include "program/app/LigacoesPrograma.h"
#include "program/app/RegistraTudo.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/shell/CatalogoPastas.h"
#include "program/shell/GlobaisJanela.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/programa/SementePrograma.h"

#include <QApplication>
#include <QPointer>

namespace zub::teste {
namespace {

class Ligacoes : public AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
        ReiniciaBancos();
        LigaServicosJanelas();
        RegistraTudo();
    }
    void TearDown() override {
        delete m_mdi.data();
        QApplication::processEvents();
        DesligaServicosJanelas();
        ReiniciaBancos();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    QPointer<frmMDI> m_mdi;
};

TEST_F(Ligacoes, FormCarregadoEFormAtivoVeemAsJanelasDoPrograma) {
    EXPECT_FALSE(FormCarregado("frmMDI")) << "antes de a janela principal existir";
    CarregaCaminhos();
    SemeiaPrograma({});
    // Opening the databases asks for the provider's password for the document exchange.
    dialogos().respondeTexto({});
    m_mdi = Main();
    ASSERT_FALSE(m_mdi.isNull());
    EXPECT_TRUE(FormCarregado("FRMMDI"));
    EXPECT_FALSE(FormCarregado("Contas Hospitalares"));
    m_mdi->ActiveBar()->clica(m_mdi->ActiveBar()->banda(BandaPastas)->ferramenta("Pasta:ContaHospitalar"));
    QApplication::processEvents();
    // A folder's list window by its tag, the folder's plural, in any case.
    EXPECT_TRUE(FormCarregado("contas hospitalares"));
    EXPECT_FALSE(FormCarregado("Consultas Médicas"));
    QApplication::setActiveWindow(m_mdi);
    EXPECT_EQ(FormAtivo(), "frmObjS1");
}

// The orderly end, asked by the logic (a failed reopening, a library's end order): the
// folder windows and the main window close, the layout is stored, the databases close and
// their presence locks go.
TEST_F(Ligacoes, EncerramentoFechaJanelasGuardaLayoutEFechaOsBancos) {
    CarregaCaminhos();
    SemeiaPrograma({});
    // Opening the databases asks for the provider's password for the document exchange.
    dialogos().respondeTexto({});
    m_mdi = Main();
    ASSERT_FALSE(m_mdi.isNull());
    m_mdi->ActiveBar()->clica(m_mdi->ActiveBar()->banda(BandaPastas)->ferramenta("Pasta:ConsultaMedica"));
    ASSERT_EQ(iQtdJanelasPasta, 1);
    const QString prestador = bdPrestador.caminho();
    ASSERT_FALSE(TravaPresenca::Exclusiva(prestador).ativa()) << "o banco aberto tem sua trava";
    EncerraPrograma();
    QApplication::processEvents();
    EXPECT_TRUE(EncerramentoPedido());
    EXPECT_TRUE(m_mdi.isNull() || !m_mdi->isVisible());
    EXPECT_EQ(iQtdJanelasPasta, 0);
    EXPECT_FALSE(bdPrestador.aberto());
    EXPECT_FALSE(bdCustomiza.aberto());
    EXPECT_TRUE(TravaPresenca::Exclusiva(prestador).ativa()) << "a trava foi solta";
    EXPECT_TRUE(AbreConfiguracoes()->childGroups().contains("frmMDI")) << "o layout da janela principal";
}

} // namespace
} // namespace zub::teste
