// The boxes of the consultation note windows as a field table: the header's (period, number)
// and the line dialog's (name, beneficiary number, day), in tab order.
#pragma once

#include "program/core/TabelaCampos.h"

namespace zub {

const TabelaCampos& CamposConsulta();
// The period box of a note header ("##/####", "__/____" when empty) and its number box
// (digits, right-aligned, `digitos` long).
Campo CampoMesAno(const QString& legenda);
Campo CampoNumero(const QString& legenda, int digitos);
const TabelaCampos& CamposLinhaConsulta();

} // namespace zub
