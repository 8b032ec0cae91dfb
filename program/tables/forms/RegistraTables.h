#pragma once

namespace zub {

// Registers the reference-table windows: "toolBrasIndice" and "frmBrasindice" (the browser; the
// expense line form passes its Brasíndice box as the argument "txtBrasindi"), "AtualBrasIndice"
// (and "frmAtualBrasIndice"), "AtualTabelas" ("frmAtualTabelas"), "popupUnidadeMedida"
// ("frmAtualUnidadeMedida") and "popupCID" ("frmAtualCID", the disease-code import).
void RegistraTables();

} // namespace zub
