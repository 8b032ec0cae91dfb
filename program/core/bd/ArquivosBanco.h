// Work on whole database files while no connection of ours has them open: compaction,
// rebuilding of a damaged file, the integrity check, and the replacement of a live file by a
// checked copy. A live database is never overwritten by a copy that was not checked: the
// copy is built in the work file "BDAuxiliar.mdb" of the program folder, checked, and put in
// place by a rename.
#pragma once

#include <QString>

namespace zub {

// Error numbers of file work beyond those of Erro.h.
namespace erros {
inline constexpr int PermissaoNegada = 70;
}

// The work file of compaction and repair: the program folder + "BDAuxiliar.mdb".
QString ArquivoAuxiliar();

// A compacted copy of `origem` in `destino` (which must not exist), by the engine's own
// compaction.
void CompactaBanco(const QString& origem, const QString& destino);
// A new database `destino` (which must not exist) holding every table, row, index and view
// of `origem` that can still be read, its indexes rebuilt from the rows. Raises 3049 when a
// table cannot be read whole: then nothing is replaced and the user keeps the old file.
void ReconstroiBanco(const QString& origem, const QString& destino);
// Raises 3049 unless the file passes SQLite's integrity check.
void VerificaBanco(const QString& caminho);
// Puts `novo` in the place of `destino`, atomically, keeping `destino`'s permissions: a
// rename, or across file systems a copy beside `destino` renamed over it. Permission
// problems raise 70, a full disk 61.
void SubstituiArquivo(const QString& novo, const QString& destino);

// The repair offered for a damaged database: a checked rebuild of `caminho` through the
// work file. Raises 3356 when another program has the database open.
void ReparaBanco(const QString& caminho);

} // namespace zub
