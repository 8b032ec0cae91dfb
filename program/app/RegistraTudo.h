// The composition root's registrations: one call per subsystem, each registering its windows
// and its report layouts by name. The executable and the tests share it.
#pragma once

#include <QStringList>

namespace zub {

// Registers every subsystem's windows and report layouts.
void RegistraTudo();

// The window names the main window may ask for whose subsystems are still to come: asking for
// one tells the user that the function is not available in this version. A subsystem that
// registers one of them takes it off this list.
const QStringList& FormulariosPorVir();

} // namespace zub
