// What the main window's subsystem offers the composition root: its windows in the registry
// of forms and its report layouts in the registry of layouts.
#pragma once

namespace zub {

// Registers the subsystem's windows ("Sobre", "ReorganizaBD", "Ação_Pesquisar") and its
// report layouts. Calling it again registers the same again.
void RegistraShell();

} // namespace zub
