// The steps of EnvioNubrixel's press, reached one at a time by the tests that stop a send between
// them (a call cut inside the library, a record left in flight); the program runs them only through
// EnvioNubrixel::transmite.
#pragma once

#include "program/transmission/EnvioNubrixel.h"

namespace zub::teste {

struct PassosEnvioNubrixel {
    static EnvioNubrixel::Exame examina(EnvioNubrixel& e) { return e.examina(); }
    static bool reserva(EnvioNubrixel& e, const std::function<EnvioPendente(const QString&)>& registro) {
        return e.reserva(registro);
    }
    static QString contador(const EnvioNubrixel& e) { return e.contador(); }
    static bool guarda(EnvioNubrixel& e, EnvioPendente p) { return e.guarda(std::move(p)); }
    static FimEnvioNubrixel envia(EnvioNubrixel& e) { return e.envia(); }
    static const EnvioPendente& envio(const EnvioNubrixel& e) { return e.envio(); }
};

} // namespace zub::teste
