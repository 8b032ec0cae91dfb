// The library's clock and its pauses are the process's one clock (comum/Relogio.h), read in
// whole seconds: the log's time stamps and file names, the transport's idle limit and
// reconnect pauses, the logon token's time. Tests pin the clock and replace the pause so that
// they never wait real seconds.
#pragma once

#include "comum/Relogio.h"

#include <ctime>
#include <functional>

namespace qnt500 {

using comum::Agora;
using comum::DefineDorme;
using comum::Dorme;

// Pins the clock to whole seconds (an empty function restores the system's).
inline void DefineRelogio(std::function<std::time_t()> relogio) {
    if (!relogio) {
        comum::DefineRelogio({});
        return;
    }
    comum::DefineRelogio([r = std::move(relogio)] { return static_cast<std::int64_t>(r()) * 1000; });
}

} // namespace qnt500
