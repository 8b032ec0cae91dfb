// Where the restore of a backup looks for the backup first, and what is wrong with an origin
// the user gives. The folder of the last backup written or restored is kept in the user's
// settings.
#pragma once

#include <QString>

namespace zub {

inline const QString ChavePastaCopia = QStringLiteral("CopiaSeguranca/UltimaPasta");

// Keeps the folder of a backup file (or the folder itself) as the last one used.
void GuardaPastaCopia(const QString& caminho);

// The origin a restore starts with: the backup file in the last folder used when it is there,
// else that folder; the home folder when none was kept or it is gone.
QString OrigemRestauracaoPadrao();

// Empty when `caminho` is a file; otherwise what the user reads: a folder asks for the .zip
// file inside it.
QString ProblemaOrigemCopia(const QString& caminho);

} // namespace zub
