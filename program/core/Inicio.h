// The steps of the program's start that belong to the logic: local mode and the filters.
// The windows of the start (splash, main window) are driven by the program's Main.
#pragma once

#include <QString>

namespace zub {

// What a second copy of the program is told before it ends (its program folder or the transmission
// library's log folder is held by a copy that runs): the transmission library's own words, so that
// the copy hears the same whichever lock stopped it.
QString MensagemOutraCopia();
QString TituloOutraCopia();

// True when an ordinary file "zubLocal.txt" stands in the program folder (its content is
// never read; a folder of that name does not count).
bool ExisteArquivoModoLocal();
// Sets bModoLocal from the file's presence.
void DefineModoLocal();
// Empties the five folder filters, in the order consultation, emergency care, complementary
// care, hospital bill, ambulatory bill.
void LimpaFiltros();

} // namespace zub
