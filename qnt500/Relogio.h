// The library's clock: the time stamps and file names of the log. Tests pin it.
#pragma once

#include <ctime>
#include <functional>

namespace qnt500 {

std::time_t Agora();

// Replaces the clock (an empty function restores the system's).
void DefineRelogio(std::function<std::time_t()> relogio);

} // namespace qnt500
