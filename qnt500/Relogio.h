// The library's clock and its pauses: the log's time stamps and file names, the transport's
// idle limit and reconnect pauses, the logon token's time. Tests pin the clock and replace the
// pause so that they never wait real seconds.
#pragma once

#include <ctime>
#include <functional>

namespace qnt500 {

std::time_t Agora();

// Replaces the clock (an empty function restores the system's).
void DefineRelogio(std::function<std::time_t()> relogio);

// Pauses for whole seconds (the reconnect pause, the pause after a partial send).
void Dorme(int segundos);

// Replaces the pause (an empty function restores the real one).
void DefineDorme(std::function<void(int)> dorme);

} // namespace qnt500
