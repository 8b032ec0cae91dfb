/*
 * Holds one replaceable clock source for the whole process. AgoraMs calls it unless it is unset or
 * already running on this thread, and Agora turns its milliseconds into seconds.
 */
#include "comum/Relogio.h"

#include <chrono>

namespace comum {
namespace {
std::function<std::int64_t()>& Fonte() {
    static std::function<std::int64_t()> fonte;
    return fonte;
}

std::int64_t AgoraSistema() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Makes a source that calls AgoraMs get system time instead of recursing; Sai clears it even when
// the source throws.
thread_local bool tDentroDaFonte = false;
} // namespace

std::int64_t AgoraMs() {
    const auto& fonte = Fonte();
    if (!fonte || tDentroDaFonte)
        return AgoraSistema();
    tDentroDaFonte = true;
    struct Sai {
        ~Sai() { tDentroDaFonte = false; }
    } sai;
    return fonte();
}

std::time_t Agora() {
    const std::int64_t ms = AgoraMs();
    // Rounded down, also before 1970.
    return static_cast<std::time_t>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
}

void DefineRelogio(std::function<std::int64_t()> msDesdeEpoca) {
    Fonte() = std::move(msDesdeEpoca);
}

} // namespace comum
