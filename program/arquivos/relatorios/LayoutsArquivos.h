// The report layout of the billing-file critiques: the findings a critique wrote, for note
// files and for bill files, registered by template name.
#pragma once

#include "program/core/relatorios/DescricaoRelatorio.h"
#include "program/core/relatorios/Documento.h"

namespace zub {

// Registers the subsystem's layouts (again, replacing them, when called twice).
void RegistraLayoutsArquivos();

namespace layout {

// The critique of notes, or of bills (`contas`).
Documento Critica(const DescricaoRelatorio& d, const FonteDados& dados, bool contas);

} // namespace layout
} // namespace zub
