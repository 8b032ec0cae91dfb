// The billing-file reports' windows in the forms registry and their layouts in the registry of
// layouts.
#pragma once

namespace zub {

// Registers "RelatArqExt" (the external-file report), "RelaResumo" (the summary of a file of
// the billing-file folder), and the two windows of the main window's diskette route:
// "frmRelatorioResumoDireto" (the list of the diskette's files, from the request's
// "lstArquivos") and "ResumoArquivoSMH" (the summary of the file at caminhoArquivoSMH); and the layouts of
// the relations and the summary ("RelacaoConsulta.Rpt", ..., "RelatorioResumo.Rpt").
void RegistraReports();

} // namespace zub
