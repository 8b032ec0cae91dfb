// The folder item of a saved note: when the folder's list window is open, a new note becomes
// a new selected item and a stored one rewrites the folder's selected item (the one it was
// opened from), with the category, tag and columns the folder fillers give. A folder whose
// window was never opened, or no main window, changes nothing.
#pragma once

#include "program/notes/EdicaoNota.h"

namespace zub {

// Raises the folder framework's errors to the caller.
void AtualizaItemPasta(const QString& pasta, const ItemNotaGravada& item, bool nova);

} // namespace zub
