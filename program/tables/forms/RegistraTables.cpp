/*
 * Maps form names to openers in the shell's form registry. Each window is registered under two
 * names that share one lambda, so either name opens the same window with the request's parent.
 */
#include "program/tables/forms/RegistraTables.h"

#include "program/shell/forms/RegistroFormularios.h"
#include "program/tables/forms/frmAtualBrasIndice.h"
#include "program/tables/forms/frmAtualCID.h"
#include "program/tables/forms/frmAtualTabelas.h"
#include "program/tables/forms/frmBrasindice.h"

namespace zub {

void RegistraTables() {
    const auto navegador = [](const PedidoFormulario& p) {
        // Only the browser takes an argument: the QObject stored under "txtBrasindi", a null
        // pointer when the request carries none or carries something that is not an object.
        frmBrasindice::Mostra(p.pai, p.argumentos.value(QStringLiteral("txtBrasindi")).value<QObject*>());
    };
    RegistraFormulario(QStringLiteral("toolBrasIndice"), navegador);
    RegistraFormulario(QStringLiteral("frmBrasindice"), navegador);
    const auto atualiza = [](const PedidoFormulario& p) { frmAtualBrasIndice::Mostra(p.pai); };
    RegistraFormulario(QStringLiteral("AtualBrasIndice"), atualiza);
    RegistraFormulario(QStringLiteral("frmAtualBrasIndice"), atualiza);
    const auto tabelas = [](const PedidoFormulario& p) { frmAtualTabelas::Mostra(p.pai); };
    RegistraFormulario(QStringLiteral("AtualTabelas"), tabelas);
    RegistraFormulario(QStringLiteral("frmAtualTabelas"), tabelas);
    const auto unidades = [](const PedidoFormulario& p) { frmAtualUnidadeMedida::Mostra(p.pai); };
    RegistraFormulario(QStringLiteral("popupUnidadeMedida"), unidades);
    RegistraFormulario(QStringLiteral("frmAtualUnidadeMedida"), unidades);
    const auto cid = [](const PedidoFormulario& p) { frmAtualCID::Mostra(p.pai); };
    RegistraFormulario(QStringLiteral("popupCID"), cid);
    RegistraFormulario(QStringLiteral("frmAtualCID"), cid);
}

} // namespace zub
