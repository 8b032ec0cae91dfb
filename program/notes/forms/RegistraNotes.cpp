#include "program/notes/forms/RegistraNotes.h"

#include "program/notes/forms/frmConsultaM1.h"
#include "program/shell/forms/RegistroFormularios.h"

namespace zub {

void RegistraNotes() {
    RegistraFormulario(QStringLiteral("frmConsultaM1"), [](const PedidoFormulario& p) {
        frmConsultaM1::Mostra(p.pai, p.argumentos.value(QStringLiteral("bInclusao")).toBool(),
                              p.argumentos.value(QStringLiteral("lNrLote")).toLongLong());
    });
}

} // namespace zub
