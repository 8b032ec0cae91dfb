// The report layouts of the main window's subsystem: the critiques, the note and bill
// relations and the file summary, registered by template name.
#pragma once

namespace zub {

// Registers the subsystem's layouts (again, replacing them, when called twice).
void RegistraLayoutsShell();

} // namespace zub
