#include "program/transmission/forms/RegistraTransmission.h"

#include "program/shell/forms/RegistroFormularios.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/forms/frmLaudosOnlineConfiguracao.h"
#include "program/transmission/forms/frmProxy.h"

namespace zub {

void RegistraTransmission() {
    const auto configuracao = [](const PedidoFormulario& p) { frmLaudosOnlineConfiguracao::Mostra(p.pai); };
    RegistraFormulario(QStringLiteral("ConfiguracaoLaudos"), configuracao);
    RegistraFormulario(QStringLiteral("frmLaudosOnlineConfiguracao"), configuracao);
    RegistraFormulario(QStringLiteral("frmProxy"),
                       [](const PedidoFormulario& p) { frmProxy::Mostra(p.pai); });

    GanchosTransmissao g = ganchosTransmissao();
    g.mostraManutencaoPrestador = [] {
        const QString nome = QStringLiteral("frmManutencaoPrestador");
        if (FormularioRegistrado(nome)) {
            PedidoFormulario p;
            p.nome = nome;
            AbreFormulario(p);
        }
    };
    defineGanchosTransmissao(g);
    InstalaJanelasQnt500();
}

} // namespace zub
