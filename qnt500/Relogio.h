// The library's clock and its pauses. The clock is the process's one clock (comum/Relogio.h),
// read in whole seconds: the log's time stamps and file names, the transport's idle limit, the
// logon token's time. A pause of the library (between connection attempts, after a partial send,
// while a received file's name is taken) is made of slices of at most FatiaPausaMs, and whoever
// waits is told between two slices, so that an open progress window says what the library is
// waiting for and repaints on the one thread. Tests replace the slice's pause (a fake clock) so
// that they never wait real seconds; the program can too (Qnt500DefinePausa).
#pragma once

#include "comum/Relogio.h"

#include <ctime>
#include <functional>

namespace qnt500 {

using comum::Agora;

// Pins the clock to whole seconds (an empty function restores the system's).
inline void DefineRelogio(std::function<std::time_t()> relogio) {
    if (!relogio) {
        comum::DefineRelogio({});
        return;
    }
    comum::DefineRelogio([r = std::move(relogio)] { return static_cast<std::int64_t>(r()) * 1000; });
}

// The longest slice of a pause: short enough for a window to repaint between two.
inline constexpr int FatiaPausaMs = 100;

// The pause of one slice: `fatiaMs` to wait now, `restaMs` what is left of the whole pause, this
// slice included (the slice that ends a pause has both equal).
using FuncPausa = std::function<void(int fatiaMs, int restaMs)>;
// Replaces the pause of a slice (an empty function restores the real one).
void DefinePausa(FuncPausa pausa);

// Pauses `milissegundos` in slices; before each slice `aviso`, when given, is told what is left.
// A signal does not shorten the pause.
void Pausa(int milissegundos, const std::function<void(int restaMs)>& aviso = {});
// What is left of a pause in whole seconds, a part of a second counted as one ("em 10 s" down to
// "em 1 s").
inline int SegundosRestantes(int restaMs) {
    return (restaMs + 999) / 1000;
}

} // namespace qnt500
