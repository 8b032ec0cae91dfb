// Restore of archived records: every record of an archive file inserted back into the current
// provider's database in one transaction, all or nothing.
#pragma once

#include <QString>

namespace zub {

inline const QString MsgRegistrosExistem =
    QStringLiteral("Não foi possível recuperar os registros porque já existem no sistema.");
inline const QString MsgArquivoCorrompido =
    QStringLiteral("Não foi possível recuperar os registros porque a arquivo está corrompido ou não é um "
                   "arquivo de restauração.");

struct ResultadoRestauraRegistros {
    enum Situacao { Restaurado, Duplicado, Corrompido };
    Situacao situacao = Corrompido;
    int registros = 0;     // records inserted (and committed when Restaurado)
    int desconhecidas = 0; // lines skipped because their tag is no record's
    int linhaFalha = 0;    // the line (from 1) that failed the restore
};

// Restores the archive `caminho`. A line whose tag is unknown is skipped and counted once a
// record was inserted; before that it refuses the file. A row that exists already gives
// Duplicado; a field that does not convert, a line cut short or a last line without its line
// end (what a cut file leaves) gives Corrompido; both roll everything back. A database failure
// goes to the error window under the record's routine name ("IncluiRegistoDes", ...):
// "Repetir" runs the insert again, giving up is Corrompido.
// Raises zub::Erro only when the file cannot be opened or read (nothing inserted then).
ResultadoRestauraRegistros RestauraRegistros(const QString& caminho);

// What the user reads at the end of a restore: how many records came back, and how many lines
// were skipped when some were.
QString TextoRegistrosRestaurados(const ResultadoRestauraRegistros& r);

} // namespace zub
