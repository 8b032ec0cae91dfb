/*
 * Registers the audit window under two form names and the appeal window under two others; each
 * opens frmDocumentacao modally over the request's parent window.
 */
#include "program/audit/forms/RegistraAudit.h"

#include "program/audit/forms/frmDocumentacao.h"
#include "program/shell/forms/RegistroFormularios.h"

namespace zub {

void RegistraAudit() {
    const auto auditoria = [](const PedidoFormulario& p) {
        frmDocumentacao::Mostra(TipoLista::Auditoria, p.pai);
    };
    const auto reanalise = [](const PedidoFormulario& p) {
        frmDocumentacao::Mostra(TipoLista::Reanalise, p.pai);
    };
    RegistraFormulario(QStringLiteral("transmissaoAuditoria"), auditoria);
    RegistraFormulario(QStringLiteral("frmAuditoria"), auditoria);
    RegistraFormulario(QStringLiteral("Reanalise"), reanalise);
    RegistraFormulario(QStringLiteral("frmReanalise"), reanalise);
}

} // namespace zub
