// The one clock of the process. The program's clock (plataforma/Relogio.h) and qnt500 both read
// it, so a test that pins the program's clock pins the library's too.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace comum {

// Milliseconds since 1970-01-01 00:00 UTC.
std::int64_t AgoraMs();
// Whole seconds since 1970-01-01 00:00 UTC.
std::time_t Agora();

// Replaces the source of the clock for the whole process (an empty function restores the
// system's). A source that reads this clock while it answers gets the system's time, so a
// clock built on the system one cannot call itself.
void DefineRelogio(std::function<std::int64_t()> msDesdeEpoca);

} // namespace comum
