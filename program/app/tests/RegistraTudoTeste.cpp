// The composition root: after its registrations every window the main window may ask for is
// there, and the report templates are there by name.
#include "program/app/RegistraTudo.h"
#include "program/core/relatorios/RegistroLayouts.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/AmbienteTeste.h"

namespace zub::teste {
namespace {

class Composicao : public AmbienteTeste {};

TEST_F(Composicao, TodaJanelaPedidaEstaRegistrada) {
    RegistraTudo();
    const QStringList pedidos = frmMDI::FormulariosPedidos();
    // The dispatcher's own windows, its folder actions and the first activation's.
    for (const char* n :
         {"Sobre", "ReorganizaBD", "Ação_Pesquisar", "frmConsultaM1", "frmGeraDiscoConta", "Parametrizar",
          "toolIncPrestador", "toolOpcoes", "frmMaisJanelas", "frmCopiaNota", "retornoZUB"})
        EXPECT_TRUE(pedidos.contains(QString::fromUtf8(n))) << n;
    for (const QString& nome : pedidos) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_TRUE(FormularioRegistrado(nome)) << "nenhum subsistema registra esta janela";
    }
}

TEST_F(Composicao, ModelosDeRelatorioRegistrados) {
    RegistraTudo();
    for (const char* m :
         {"RelatorioCritica.Rpt", "RelatorioCriticaConta.Rpt", "RelacaoConsulta.Rpt",
          "RelacaoAtendimentoComplementar.Rpt", "RelacaoProntoAtendimento.Rpt", "RelacaoContaHospitalar.Rpt",
          "RelacaoContaAmbulatorial.Rpt", "RelatorioResumo.Rpt"})
        EXPECT_TRUE(LayoutRegistrado(QString::fromLatin1(m))) << m;
}

} // namespace
} // namespace zub::teste
