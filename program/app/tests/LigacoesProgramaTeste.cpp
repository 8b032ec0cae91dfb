// The program's wiring as the executable installs it: what the logic asks through its hooks
// reaches the real windows.
#include "program/app/LigacoesPrograma.h"
#include "program/app/RegistraTudo.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/CatalogoPastas.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/tests/SementePrograma.h"
#include "testsupport/AmbienteTeste.h"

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

} // namespace
} // namespace zub::teste
