#include "Relogio.h"

namespace qnt500 {

namespace {
std::function<std::time_t()>& RelogioAtual() {
    static std::function<std::time_t()> relogio;
    return relogio;
}
} // namespace

std::time_t Agora() {
    auto& r = RelogioAtual();
    return r ? r() : std::time(nullptr);
}

void DefineRelogio(std::function<std::time_t()> relogio) {
    RelogioAtual() = std::move(relogio);
}

} // namespace qnt500
