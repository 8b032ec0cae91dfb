// The work folders of a transmission, shared by the billing-file transmission and the audit and
// appeal documentation: "zub08tmp/" (the data file being sent) and "pdftemp/" (the PDF copies
// under their transmission names), the list of those copies, the zip of PDFs, and the checks on
// the client's outgoing folder and on names that come from files.
//
// Error style: raises zub::Erro (a file that cannot be deleted); the caller's error window
// takes it.
#pragma once

#include <QString>
#include <QStringList>

namespace zub {

// The work folder of the data file: the program folder + "zub08tmp/".
QString PastaTrabalhoDados();

// Deletes the regular files of a folder; links and subfolders stay. A missing folder is empty.
void EsvaziaPasta(const QString& pasta);

// Empties "zub08tmp/" of the program folder.
void LimpaPastaTemp();

// Replaces sListaArquivosPDF by the full paths of the files of pastaPDFTemp, separated by one
// CR, in name order; empty when the folder holds none.
void ListaArquivosPDFTemp();

// Zips the files of `arquivos` (full paths) into `zip` under their bare names. 0, or libzip's
// error code.
int CompactaArquivos(const QStringList& arquivos, const QString& zip);

// A name that could leave its folder or break a file name (a path separator, a drive colon,
// NUL or "..").
bool NomeInseguro(const QString& nome);

// The outgoing folder DirOrig is emptied before a send: it must exist, have a full path and be
// none of the program's own folders.
bool PastaEnvioValida();
QString MensagemPastaEnvioInvalida();

} // namespace zub
