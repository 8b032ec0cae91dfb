// The steps of the program's start that belong to the logic: local mode and the filters.
// The windows of the start (splash, main window) are driven by the program's Main.
#pragma once

namespace zub {

// True when an ordinary file "zubLocal.txt" stands in the program folder (its content is
// never read; a folder of that name does not count).
bool ExisteArquivoModoLocal();
// Sets bModoLocal from the file's presence.
void DefineModoLocal();
// Empties the five folder filters, in the order consultation, emergency care, complementary
// care, hospital bill, ambulatory bill.
void LimpaFiltros();

} // namespace zub
