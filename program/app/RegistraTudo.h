// The composition root's registrations: one call per subsystem, each registering its windows
// and its report layouts by name. The executable and the tests share it.
#pragma once

namespace zub {

// Registers every subsystem's windows and report layouts.
void RegistraTudo();

} // namespace zub
