// The generation jobs the progress window hands a critique to when a window asks it to validate
// a file it did not write itself (a chosen file, a file about to be transmitted): one shared job
// per kind, created on first use and kept for the program's life.
#pragma once

namespace zub {

void InstalaTrabalhosGeracao();
// Takes the jobs back out of the progress window (tests).
void DesinstalaTrabalhosGeracao();

} // namespace zub
