#include "qnt500/Relogio.h"

#include <algorithm>
#include <cerrno>
#include <time.h>

namespace qnt500 {

namespace {

FuncPausa& PausaInstalada() {
    static FuncPausa pausa;
    return pausa;
}

void PausaReal(int milissegundos) {
    timespec falta{milissegundos / 1000, static_cast<long>(milissegundos % 1000) * 1'000'000L};
    while (::nanosleep(&falta, &falta) != 0 && errno == EINTR) {
    }
}

} // namespace

void DefinePausa(FuncPausa pausa) {
    PausaInstalada() = std::move(pausa);
}

void Pausa(int milissegundos, const std::function<void(int restaMs)>& aviso) {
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

} // namespace qnt500
