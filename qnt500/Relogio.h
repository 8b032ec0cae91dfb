// The library's clock and its pauses. The clock is read in milliseconds for how long a reply has
// been waited for, and in whole seconds for the log's time stamps and file names, the transport's
// idle limit and the logon token's time. A pause of the library (between connection attempts,
// after a partial send, while a received file's name is taken) is made of slices of at most
// FatiaPausaMs, and whoever waits is told between two slices, so that an open progress window says
// what the library is waiting for and repaints on the one thread. Tests replace the slice's pause
// (a fake clock) so that they never wait real seconds; the program can too (Qnt500DefinePausa).
//
// Two copies of one process-wide clock are a trap: a clock installed in one copy never reaches
// the other, which goes on counting the system's time unseen, and what reads it (how long a reply
// has been waited for) then counts the machine's pace. The library is a shared object whose units
// are hidden, so its clock's state cannot be shared with the program's: it lives here, in the
// library alone, and nothing else in the process keeps a clock the library reads. The program
// keeps its own (plataforma/Relogio.h) and hands it over through the library's door
// (Qnt500DefineRelogio, which the program calls at start-up through InstalaRelogioQnt500 in
// program/transmission/ServicosTransmissao.h); this clock then asks the program's at each reading.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace qnt500 {

// Milliseconds since 1970-01-01 00:00 UTC.
std::int64_t AgoraMs();
// Whole seconds since 1970-01-01 00:00 UTC.
std::time_t Agora();

// Replaces the source of the library's clock (an empty function restores the system's). A source
// that reads this clock while it answers gets the system's time, so a clock built on the system
// one cannot call itself.
void DefineRelogioMs(std::function<std::int64_t()> msDesdeEpoca);

// Pins the clock to whole seconds (an empty function restores the system's).
inline void DefineRelogio(std::function<std::time_t()> relogio) {
    if (!relogio) {
        DefineRelogioMs({});
        return;
    }
    DefineRelogioMs([r = std::move(relogio)] { return static_cast<std::int64_t>(r()) * 1000; });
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
