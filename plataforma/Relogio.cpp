/*
 * Keeps the process's clock behind a function-local shared pointer that starts as the system
 * clock; defineRelogio replaces it, and null puts a new system clock back.
 */
#include "plataforma/Relogio.h"

namespace zub {
namespace {
std::shared_ptr<const Relogio>& atual() {
    static std::shared_ptr<const Relogio> r = std::make_shared<Relogio>();
    return r;
}
} // namespace

QDateTime Relogio::agora() const {
    return QDateTime::currentDateTime();
}

const Relogio& relogio() {
    return *atual();
}

void defineRelogio(std::shared_ptr<const Relogio> r) {
    atual() = r ? std::move(r) : std::make_shared<Relogio>();
}

} // namespace zub
