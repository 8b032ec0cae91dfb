#include "program/billfiles/forms/RegistraBillfiles.h"

#include "program/billfiles/forms/frmGeraDiscoConta.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"

namespace zub {

void RegistraBillfiles() {
    // The bill folders' "Gerar Arquivo": "iTipo" (0 hospital, 1 ambulatory) and the caption.
    RegistraFormulario(QStringLiteral("frmGeraDiscoConta"), [](const PedidoFormulario& p) {
        frmGeraDiscoConta::Mostra(qobject_cast<frmMDI*>(p.pai), p.pai,
                                  p.argumentos.value(QStringLiteral("iTipo")).toInt(), p.legenda);
    });
}

} // namespace zub
