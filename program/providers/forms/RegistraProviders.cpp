/*
 * Maps window names from the shell to the provider forms that open them. Each registration binds a
 * name to a lambda that shows a form with the request's parent and, for some forms, the request's
 * caption. Several names share one handler and so open the same form. It also installs the
 * provider info requester and a transmission hook that prepares the provider maintenance form.
 */
#include "program/providers/forms/RegistraProviders.h"

#include "program/providers/forms/frmConfigura.h"
#include "program/providers/forms/frmExcPrestador.h"
#include "program/providers/forms/frmInfoPrest.h"
#include "program/providers/forms/frmListaPrestadores.h"
#include "program/providers/forms/frmManutencaoPrestador.h"
#include "program/providers/forms/frmOpcoes.h"
#include "program/providers/forms/frmSelPrestador.h"
#include "program/reports/forms/frmRelatorioExterno.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/transmission/EstadoNubrixel.h"

namespace zub {

void RegistraProviders() {
    // A request's own caption wins; an empty one falls back to the default given, e.g. an empty
    // legenda for toolIncPrestador gives "Inclusão de Prestador".
    auto legenda = [](const PedidoFormulario& p, const char* padrao) {
        return p.legenda.isEmpty() ? QString::fromUtf8(padrao) : p.legenda;
    };
    // The second argument of Mostra tells adding (true) from changing (false) a provider.
    RegistraFormulario(QStringLiteral("toolIncPrestador"), [legenda](const PedidoFormulario& p) {
        frmManutencaoPrestador::Mostra(p.pai, true, legenda(p, "Inclusão de Prestador"));
    });
    RegistraFormulario(QStringLiteral("toolAltPrestador"), [legenda](const PedidoFormulario& p) {
        frmManutencaoPrestador::Mostra(p.pai, false, legenda(p, "Alteração de Prestador"));
    });
    // The request's caption goes through as it is, with no default, to the prepared form.
    const auto preparado = [](const PedidoFormulario& p) {
        frmManutencaoPrestador::MostraPreparado(p.pai, p.legenda);
    };
    RegistraFormulario(QStringLiteral("ManutencaoPrestador"), preparado);
    RegistraFormulario(QStringLiteral("frmManutencaoPrestador"), preparado);
    RegistraFormulario(QStringLiteral("toolSelPrestador"),
                       [](const PedidoFormulario& p) { frmSelPrestador::Mostra(p.pai); });
    RegistraFormulario(QStringLiteral("toolExcPrestador"),
                       [](const PedidoFormulario& p) { frmExcPrestador::Mostra(p.pai); });
    RegistraFormulario(QStringLiteral("frmListaPrestadores"),
                       [](const PedidoFormulario& p) { frmListaPrestadores::Mostra(p.pai); });
    RegistraFormulario(QStringLiteral("Parametrizar"),
                       [](const PedidoFormulario& p) { frmConfigura::Mostra(p.pai); });
    const auto opcoes = [](const PedidoFormulario& p) { frmOpcoes::Mostra(p.pai); };
    RegistraFormulario(QStringLiteral("toolOpcoes"), opcoes);
    RegistraFormulario(QStringLiteral("frmOpcoes"), opcoes);
    DefineJanelaInfoPrestador(&frmInfoPrest::Pede);

    // Copies the current hooks, sets only the provider preparation and writes them all back, so
    // hooks already set elsewhere stay as they were.
    GanchosTransmissao g = ganchosTransmissao();
    g.preparaManutencaoPrestador = [](const QString& numero) {
        frmManutencaoPrestador::Prepara(numero, QStringLiteral("Manutenção de Prestador"));
    };
    defineGanchosTransmissao(g);
}

} // namespace zub
