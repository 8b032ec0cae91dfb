// The windows of note entry in the registry of forms, under the names of the header windows
// that the folder actions "Novo" and "Editar" open ("frmConsultaM1",
// "frmProntoAtendimentoM1", "frmAtendComplM1"); the request carries
// bInclusao and, for a stored note, lNrLote.
#pragma once

namespace zub {

void RegistraNotes();

} // namespace zub
