// The folder actions carried out for the main window: each action of the five folders opens its
// window through the registry of forms (search, entry, generation and bill copy forms), deletes
// the selected items, copies a note, shows the relation and critique reports, or says why it
// cannot run. Every step runs through Tenta under the routine name "ExecutaAcao".
//
// What each window gets in its request (PedidoFormulario):
// - entry forms "frmConsultaM1", "frmProntoAtendimentoM1", "frmAtendComplM1", "frmConta":
//   `pasta` (for "frmConta" it tells hospital or ambulatory), `inclusao` for "Novo", `chave` the
//   selected item's tag for "Editar";
// - generation forms "frmGeraDiscoConsulta", "frmGeraDiscoProntoAtendimento",
//   "frmGeraDiscoAtendimentoComplementar", "frmGeraDiscoConta": `pasta`, and for "frmGeraDiscoConta"
//   `legenda` its caption; progresso().bSomenteCritica is false before they open;
// - the bill copy "frmCopiaNota": `pasta` and `chave` (the bill's tag);
// - the diskette's list "frmRelatorioResumoDireto": `itens` the billing files; it sets
//   sArquivoDisquete (program/folders/ResumoDisquete.h) to the chosen one, or empties it;
// - "ResumoArquivoSMH": the summary of the file at caminhoArquivoSMH, from its length test on.
#pragma once

#include <QString>
#include <QStringList>

namespace zub {

class frmMDI;

// The action `acao` of the folder `pasta`; an unknown folder or action does nothing.
void ExecutaAcaoPasta(frmMDI& m, const QString& pasta, const QString& acao);

// The summary of a billing file straight from the diskette drive (the tool "RelResumo" out of
// local mode): the drive's billing files, one chosen when there are several, and its summary.
void AbreResumoDisquete(frmMDI& m);

// The window names the folder actions and the diskette summary ask the registry of forms for.
QStringList FormulariosAcoesPasta();

} // namespace zub
