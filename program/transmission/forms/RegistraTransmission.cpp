#include "program/transmission/forms/RegistraTransmission.h"

#include "program/core/TrataErro.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/HistoricoNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/forms/frmHistorico.h"
#include "program/transmission/forms/frmLaudosOnlineConfiguracao.h"
#include "program/transmission/forms/frmProxy.h"

#include <QDesktopServices>
#include <QUrl>

namespace zub {

void RegistraTransmission() {
    const auto configuracao = [](const PedidoFormulario& p) { frmLaudosOnlineConfiguracao::Mostra(p.pai); };
    RegistraFormulario(QStringLiteral("ConfiguracaoLaudos"), configuracao);
    RegistraFormulario(QStringLiteral("frmLaudosOnlineConfiguracao"), configuracao);
    RegistraFormulario(QStringLiteral("frmProxy"),
                       [](const PedidoFormulario& p) { frmProxy::Mostra(p.pai); });
    const auto historico = [](const PedidoFormulario& p) { frmHistorico::Mostra(p.pai); };
    RegistraFormulario(QStringLiteral("historicoTransmissoes"), historico);
    RegistraFormulario(QStringLiteral("frmHistorico"), historico);
    RegistraFormulario(QStringLiteral("retornoZUB"), [](const PedidoFormulario&) {
        Tenta(QStringLiteral("RecebeRelatoriosRetorno"), [] { RecebeRelatoriosRetorno(); });
    });

    GanchosTransmissao g = ganchosTransmissao();
    g.mostraManutencaoPrestador = [] {
        const QString nome = QStringLiteral("frmManutencaoPrestador");
        if (FormularioRegistrado(nome)) {
            PedidoFormulario p;
            p.nome = nome;
            AbreFormulario(p);
        }
    };
    g.abrePasta = [](const QString& pasta) { return QDesktopServices::openUrl(QUrl::fromLocalFile(pasta)); };
    defineGanchosTransmissao(g);
    InstalaJanelasQnt500();
}

} // namespace zub
