#include "program/bills/forms/RegistraBills.h"

#include "program/bills/TiposConta.h"
#include "program/bills/forms/frmConta.h"
#include "program/shell/forms/RegistroFormularios.h"

#include <QApplication>

namespace zub {

void RegistraBills() {
    // The opener sets bInclusao, sChave (the selected item's tag; empty for a new bill) and
    // iTipo (0 hospital, 1 ambulatory); without iTipo the kind is the folder's.
    RegistraFormulario(QStringLiteral("frmConta"), [](const PedidoFormulario& p) {
        int iTipo = 0;
        if (p.argumentos.contains(QStringLiteral("iTipo")))
            iTipo = p.argumentos.value(QStringLiteral("iTipo")).toInt();
        else if (const TipoConta* t = TipoDaPasta(p.pasta))
            iTipo = t->iTipo;
        const QString sChave = p.argumentos.value(QStringLiteral("sChave")).toString();
        const bool bInclusao = p.argumentos.value(QStringLiteral("bInclusao"), sChave.isEmpty()).toBool();
        frmConta::Mostra(p.pai, bInclusao, sChave, iTipo);
    });
}

} // namespace zub
