#include "program/notefiles/forms/RegistraNotefiles.h"

#include "program/notefiles/forms/frmGeraDiscoConsulta.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"

namespace zub {

void RegistraNotefiles() {
    RegistraFormulario(QStringLiteral("frmGeraDiscoConsulta"), [](const PedidoFormulario& p) {
        frmGeraDiscoConsulta::Mostra(qobject_cast<frmMDI*>(p.pai), p.pai);
    });
}

} // namespace zub
