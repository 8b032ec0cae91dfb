#include "plataforma/Relogio.h"

#include "comum/Relogio.h"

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
    if (!r) {
        atual() = std::make_shared<Relogio>();
        comum::DefineRelogio({});
        return;
    }
    atual() = r;
    // The process's clock follows this one (a clock derived from the system's included).
    comum::DefineRelogio([r] { return r->agora().toMSecsSinceEpoch(); });
}

} // namespace zub
