// The program's services that the logic asks for through hooks, wired to the windows: the
// active and loaded forms, the hourglass, the orderly end of the program (through the main
// window's unloading), the services of the databases' opening, and the error context that each
// click or key of the user starts anew. The executable installs
// them before Main; the tests do the same to check the wiring itself.
#pragma once

namespace zub {

void LigaServicosJanelas();
// Takes the hooks back to their defaults (tests).
void DesligaServicosJanelas();

} // namespace zub
