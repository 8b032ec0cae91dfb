// Two services of the billing-file critiques: the row of the inconsistency table that
// records a run of notes that passed (closed notes), and the closing of every recordset left
// open on the provider database.
#pragma once

#include <QString>

namespace zub {

// Writes the run `sNotaInicial`..`sNotaFinal` (one note when `sNotaFinal` is empty) into
// Ocorrencia as "Fechada." or "Fechadas." and empties both. Nothing when `sNotaInicial` is
// empty. Errors go to the error window ("LimpaNotasOK"); the run is then kept.
void LimpaNotasOK(QString& sNotaInicial, QString& sNotaFinal, const QString& sPrestador,
                  const QString& sArquivo, short iTR);
// Closes every recordset still open on the provider database.
void FechaRecordSet();

} // namespace zub
