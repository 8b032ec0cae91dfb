// What the windows tell the logic: the form the user works in and whether a form is loaded
// (by name or by its "Tag" property, the one the windows set, without regard to case).
#pragma once

#include <QString>

namespace zub {

QString FormAtivoJanelas();
bool FormCarregadoJanelas(const QString& sNome);

} // namespace zub
