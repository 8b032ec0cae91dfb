/*
 * Keeps the pause and clock hooks in function-local statics, so every caller in the library shares
 * one of each. Pausa runs its slices through the installed pause or nanosleep, and AgoraMs asks
 * the installed source unless this thread is already inside it.
 */
#include "qnt500/Relogio.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <time.h>

namespace qnt500 {

namespace {

FuncPausa& PausaInstalada() {
    static FuncPausa pausa;
    return pausa;
}

void PausaReal(int milissegundos) {
    timespec falta{milissegundos / 1000, static_cast<long>(milissegundos % 1000) * 1'000'000L};
    // A signal leaves the unslept rest in falta, and sleeping resumes with it.
    while (::nanosleep(&falta, &falta) != 0 && errno == EINTR) {
    }
}

} // namespace

void DefinePausa(FuncPausa pausa) {
    PausaInstalada() = std::move(pausa);
}

void Pausa(int milissegundos, const std::function<void(int restaMs)>& aviso) {
    // A pause of 250 ms runs slices of 100, 100 and 50, with aviso told 250, 150 and 50; a pause
    // of zero or less does not wait at all.
    for (int resta = milissegundos; resta > 0;) {
        if (aviso)
            aviso(resta);
        const int fatia = std::min(resta, FatiaPausaMs);
        if (const FuncPausa& pausa = PausaInstalada())
            pausa(fatia, resta);
        else
            PausaReal(fatia);
        resta -= fatia;
    }
}

namespace {
std::function<std::int64_t()>& FonteRelogio() {
    static std::function<std::int64_t()> fonte;
    return fonte;
}

std::int64_t AgoraSistema() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

thread_local bool tDentroDaFonte = false;
} // namespace

std::int64_t AgoraMs() {
    const auto& fonte = FonteRelogio();
    if (!fonte || tDentroDaFonte)
        return AgoraSistema();
    tDentroDaFonte = true;
    // Clears the flag also when the source throws.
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

void DefineRelogioMs(std::function<std::int64_t()> msDesdeEpoca) {
    FonteRelogio() = std::move(msDesdeEpoca);
}

} // namespace qnt500
