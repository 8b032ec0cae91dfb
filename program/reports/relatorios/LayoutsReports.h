// The report layouts of the billing-file reports: the note and bill relations of the rows a
// billing file or the folders staged, and the file summary, registered by template name.
#pragma once

#include "program/core/relatorios/DescricaoRelatorio.h"
#include "program/core/relatorios/Documento.h"

namespace zub {

// Registers the subsystem's layouts (again, replacing them, when called twice).
void RegistraLayoutsReports();

namespace layout {

enum class TipoRelacaoNotas { Consulta, ProntoAtendimento, AtendimentoComplementar };
Documento RelacaoNotas(const DescricaoRelatorio& d, const FonteDados& dados, TipoRelacaoNotas tipo);
// The relation of hospital bills (`hospitalar`) or of outpatient bills.
Documento RelacaoContas(const DescricaoRelatorio& d, const FonteDados& dados, bool hospitalar);
Documento Resumo(const DescricaoRelatorio& d);

} // namespace layout
} // namespace zub
