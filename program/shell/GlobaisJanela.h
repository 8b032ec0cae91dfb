// The state the main window keeps for the whole run and shares with the other windows: the
// system name of the layouts, the transparent colours of the tool pictures, the number of
// open folder list windows (the provider's electronic-appeal flag is in program/core/Globais.h).
#pragma once

#include <QString>

namespace zub {

// Names the settings keys of the window layouts.
extern QString sSistema;
// Transparent colours of the pictures on tools, as 0x00BBGGRR: green for the folders, red
// for the actions.
extern quint32 lCorMascaraPasta;
extern quint32 lCorMascaraAcao;
// Folder list windows that exist; the provider tools stay disabled while it is above 0.
extern int iQtdJanelasPasta;

} // namespace zub
