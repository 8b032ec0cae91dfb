#include "qnt500/Relogio.h"

#include <cerrno>
#include <time.h>

namespace qnt500 {

namespace {
std::function<std::time_t()>& RelogioAtual() {
    static std::function<std::time_t()> relogio;
    return relogio;
}

std::function<void(int)>& DormeAtual() {
    static std::function<void(int)> dorme;
    return dorme;
}
} // namespace

std::time_t Agora() {
    auto& r = RelogioAtual();
    return r ? r() : std::time(nullptr);
}

void DefineRelogio(std::function<std::time_t()> relogio) {
    RelogioAtual() = std::move(relogio);
}

void Dorme(int segundos) {
    auto& d = DormeAtual();
    if (d) {
        d(segundos);
        return;
    }
    if (segundos <= 0)
        return;
    timespec falta{segundos, 0};
    // A signal must not shorten the pause.
    while (::nanosleep(&falta, &falta) != 0 && errno == EINTR) {
    }
}

void DefineDorme(std::function<void(int)> dorme) {
    DormeAtual() = std::move(dorme);
}

} // namespace qnt500
