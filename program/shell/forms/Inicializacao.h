// The program's entry steps (Main): client paths, splash, main window with its first
// activation, local mode and the folder filters.
#pragma once

#include <memory>

namespace zub {

class frmMDI;

// Runs the start. Returns the main window, or nullptr when the program must end (the first
// activation decided so, or the user gave up on an error).
frmMDI* Main();

} // namespace zub
