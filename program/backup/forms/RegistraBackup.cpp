/*
 * Registers the four backup and archiving windows under the names the main window asks for. Each
 * handler calls its window's Mostra with the request's parent p.pai.
 */
#include "program/backup/forms/RegistraBackup.h"

#include "program/backup/forms/frmArquivamento.h"
#include "program/backup/forms/frmCopiaSeg1.h"
#include "program/backup/forms/frmCopiaSeg4.h"
#include "program/backup/forms/frmRestauraReg.h"
#include "program/shell/forms/RegistroFormularios.h"

namespace zub {

void RegistraBackup() {
    RegistraFormulario(QStringLiteral("ArquivaRegistros"),
                       [](const PedidoFormulario& p) { frmArquivamento::Mostra(p.pai); });
    RegistraFormulario(QStringLiteral("RestaurarRegistros"),
                       [](const PedidoFormulario& p) { frmRestauraReg::Mostra(p.pai); });
    RegistraFormulario(QStringLiteral("CopiaSeguranca"),
                       [](const PedidoFormulario& p) { frmCopiaSeg1::Mostra(p.pai); });
    RegistraFormulario(QStringLiteral("RestauraCopia"),
                       [](const PedidoFormulario& p) { frmCopiaSeg4::Mostra(p.pai); });
}

} // namespace zub
