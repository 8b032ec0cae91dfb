// The boxes of the consultation note windows as a field table: the header's (period, number)
// and the line dialog's (name, beneficiary number, day), in tab order.
#pragma once

#include "program/core/TabelaCampos.h"

namespace zub {

const TabelaCampos& CamposConsulta();
const TabelaCampos& CamposLinhaConsulta();

} // namespace zub
