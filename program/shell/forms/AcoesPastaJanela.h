// The folder actions carried out for the main window: each action of the five folders opens its
// window through the registry of forms (search, entry, generation and bill copy forms), deletes
// the selected items, copies a note, shows the relation and critique reports, or says why it
// cannot run. Every step runs through Tenta under the routine name "ExecutaAcao".
//
// What each window gets in its request (PedidoFormulario::argumentos, by the member names):
// - note entry forms "frmConsultaM1", "frmProntoAtendimentoM1", "frmAtendComplM1": `pasta`;
//   "bInclusao" (true for "Novo"); for "Editar" also "lNrLote", the note's lot;
// - the bill form "frmConta": "bInclusao", "sChave" (the bill's tag; empty for a new bill) and
//   "iTipo" (0 hospital, 1 ambulatory);
// - generation forms "frmGeraDiscoConsulta", "frmGeraDiscoProntoAtendimento",
//   "frmGeraDiscoAtendimentoComplementar": `pasta`; "frmGeraDiscoConta": "iTipo" and `legenda`, its
//   caption; progresso().bSomenteCritica is false before any of them opens;
// - the bill copy "frmCopiaNota": "TR" (75, 85) and "chave" (the bill's tag);
// - the diskette's list "frmRelatorioResumoDireto": "lstArquivos", the billing files; it sets
//   sArquivoDisquete (program/folders/ResumoDisquete.h) to the chosen one, or empties it;
// - "ResumoArquivoSMH": the summary of the file at caminhoArquivoSMH, from its length test on.
// The billing-file reports register the last two (program/reports/forms/RegistraReports.h).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace zub {

class frmMDI;

// The action `acao` of the folder `pasta`; an unknown folder or action does nothing.
void ExecutaAcaoPasta(frmMDI& m, const QString& pasta, const QString& acao);

// The summary of a billing file straight from the diskette drive (the tool "RelResumo" out of
// local mode): the drive's billing files (PastaDisquete), one chosen when there are several,
// and its summary; the list and the summary are opened by name, with `pai` as their parent.
void AbreResumoDisquete(QWidget* pai);

// The window names the folder actions and the diskette summary ask the registry of forms for.
QStringList FormulariosAcoesPasta();

} // namespace zub
