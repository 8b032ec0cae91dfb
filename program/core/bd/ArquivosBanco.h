// Work on whole database files while no connection of ours has them open: compaction,
// rebuilding of a damaged file, the integrity check, and the replacement of a live file by a
// checked copy. A live database is never overwritten by a copy that was not checked: the
// copy is built in a work file of its own beside the database, made while the database is
// held exclusively, checked, and put in place by a rename. Two programs working on two
// databases at once therefore never touch each other's work file.
#pragma once

#include "plataforma/Erro.h"

#include <QString>
#include <functional>

namespace zub {

// The work file of a compaction or repair of `caminhoBanco`: a new empty file beside it,
// "<name>.BDAuxiliar-XXXXXX", made exclusively with a unique name and the data folder's
// permissions. Call it only while holding the database's exclusive lock.
QString CriaArquivoAuxiliar(const QString& caminhoBanco);
// Removes what an earlier compaction or repair of `caminhoBanco` left when it was killed:
// its work files and the copy "<name>.novo" of a replacement across file systems. Only those
// exact names; call it only while holding the database's exclusive lock, which no other
// program's compaction of the same database can then hold. Returns how many were removed.
int LimpaAuxiliaresOrfaos(const QString& caminhoBanco);

// Compacts the database file `caminho` in place: refused with 3356 while another program has
// it open; else a compacted copy in its work file, checked, renamed over it. The work file is
// removed on a failure. Errors keep their numbers (61 disk full, 70 permission, 3049, ...).
// `verificado`, when given, runs between the check of the copy and the replacement.
void CompactaNoLugar(const QString& caminho, const std::function<void()>& verificado = {});

// A compacted copy of `origem` in `destino` (missing or an empty file), by the engine's own
// compaction.
void CompactaBanco(const QString& origem, const QString& destino);
// A new database `destino` (missing or an empty file) holding every table, row, index and view
// of `origem` that can still be read, its indexes rebuilt from the rows. Raises 3049 when a
// table cannot be read whole: then nothing is replaced and the user keeps the old file.
void ReconstroiBanco(const QString& origem, const QString& destino);
// Raises 3049 unless the file passes SQLite's integrity check.
void VerificaBanco(const QString& caminho);
// Puts `novo` in the place of `destino`, atomically, keeping `destino`'s permissions: a
// rename, or across file systems a copy beside `destino` renamed over it. Permission
// problems raise 70, a full disk 61.
void SubstituiArquivo(const QString& novo, const QString& destino);

// Copies the whole file `origem` to `destino` (replaced when it exists), flushed to disk, with
// the data folder's permissions. A read or write interrupted by a signal is repeated and a
// short write goes on where it stopped. A failure removes the copy.
void CopiaBytes(const QString& origem, const QString& destino);

// The repair offered for a damaged database: a checked rebuild of `caminho` through the
// work file. Raises 3356 when another program has the database open.
void ReparaBanco(const QString& caminho);

} // namespace zub
