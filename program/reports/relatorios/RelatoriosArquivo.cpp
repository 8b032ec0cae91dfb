/*
 * Copies a report request onto the report control: the caption, a template path chosen from
 * p.modelo and iTipoRelat, each formula by its index in order, the selection and zoom only when
 * set, and the data source, moved in.
 */
#include "program/reports/relatorios/RelatoriosArquivo.h"

#include "program/core/relatorios/DescricaoRelatorio.h"

namespace zub::relatorios {

void PreparaControle(ControleRelatorio& rpt, const PedidoRelatorio& p, int iTipoRelat,
                     std::shared_ptr<const FonteDados> dados) {
    rpt.Titulo(p.legenda);
    rpt.ArquivoRelatorio(CaminhoModelo(p.modelo, iTipoRelat));
    for (int i = 0; i < p.formulas.size(); ++i)
        rpt.FormulasRelatorio(i, p.formulas[i].first, p.formulas[i].second);
    if (p.selecaoTmp)
        rpt.FormulaSelecao(*p.selecaoTmp);
    rpt.Dados(std::move(dados));
    if (p.zoom)
        rpt.ZoomRelatorio(*p.zoom);
}

} // namespace zub::relatorios
