// The billing-file reports on the report layer: a relation or summary request of the logic set
// on the report control of the report window, with the provider's report look ("SL"
// templates when `iTipoRelat` is not 0). Their layouts ("RelacaoConsulta.Rpt", ...,
// "RelatorioResumo.Rpt") are in LayoutsReports.h.
#pragma once

#include "program/core/relatorios/ControleRelatorio.h"
#include "program/reports/RelatorioArquivo.h"

#include <memory>

namespace zub::relatorios {

// Sets caption, template, named values, bill selection, data and zoom of `p` on `rpt`.
void PreparaControle(ControleRelatorio& rpt, const PedidoRelatorio& p, int iTipoRelat,
                     std::shared_ptr<const FonteDados> dados);

} // namespace zub::relatorios
