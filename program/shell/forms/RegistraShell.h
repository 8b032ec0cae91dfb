// What the main window's subsystem offers the composition root: its windows in the registry
// of forms.
#pragma once

namespace zub {

// Registers the subsystem's windows ("Sobre", "ReorganizaBD", "Ação_Pesquisar", ...). Calling
// it again registers the same again.
void RegistraShell();

} // namespace zub
