/*
 * Registers the billing-file report windows under their names in the forms registry, each entry a
 * lambda that opens its window with the request's parent, then registers the report layouts.
 */
#include "program/reports/forms/RegistraReports.h"

#include "program/reports/forms/frmRelatorioExterno.h"
#include "program/reports/forms/frmRelatorioResumoDireto.h"
#include "program/reports/relatorios/LayoutsReports.h"
#include "program/shell/forms/RegistroFormularios.h"

namespace zub {

void RegistraReports() {
    RegistraFormulario(QStringLiteral("RelatArqExt"),
                       [](const PedidoFormulario& p) { frmRelatorioExterno::Mostra(p.pai); });
    RegistraFormulario(QStringLiteral("RelaResumo"),
                       [](const PedidoFormulario& p) { frmRelatorioResumo::Mostra(p.pai); });
    // The diskette's file names come from the request's "lstArquivos" argument; a request without
    // it gives an empty list.
    RegistraFormulario(QStringLiteral("frmRelatorioResumoDireto"), [](const PedidoFormulario& p) {
        frmRelatorioResumoDireto::Escolhe(p.pai,
                                          p.argumentos.value(QStringLiteral("lstArquivos")).toStringList());
    });
    // The window itself is never shown here: ResumeCaminho summarises the file already in
    // caminhoArquivoSMH.
    RegistraFormulario(QStringLiteral("ResumoArquivoSMH"),
                       [](const PedidoFormulario& p) { frmRelatorioResumo::ResumeCaminho(p.pai); });
    RegistraLayoutsReports();
}

} // namespace zub
