/*
 * Registers the three note header windows with the form registry, each under its class name. A
 * request by that name opens the window modally through its Mostra.
 */
#include "program/notes/forms/RegistraNotes.h"

#include "program/notes/forms/frmAtendComplM1.h"
#include "program/notes/forms/frmConsultaM1.h"
#include "program/notes/forms/frmProntoAtendimentoM1.h"
#include "program/shell/forms/RegistroFormularios.h"

namespace zub {

namespace {
// The header windows open from a request's bInclusao and lNrLote.
template <class Janela> void Registra(const QString& nome) {
    RegistraFormulario(nome, [](const PedidoFormulario& p) {
        // A missing bInclusao reads as false and a missing lNrLote as 0, since both come from an
        // empty QVariant.
        Janela::Mostra(p.pai, p.argumentos.value(QStringLiteral("bInclusao")).toBool(),
                       p.argumentos.value(QStringLiteral("lNrLote")).toLongLong());
    });
}
} // namespace

void RegistraNotes() {
    Registra<frmConsultaM1>(QStringLiteral("frmConsultaM1"));
    Registra<frmProntoAtendimentoM1>(QStringLiteral("frmProntoAtendimentoM1"));
    Registra<frmAtendComplM1>(QStringLiteral("frmAtendComplM1"));
}

} // namespace zub
