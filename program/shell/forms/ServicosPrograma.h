// The program's answers to what the opening of the databases asks of the windows: the
// folder visibility goes to the main window. The transmission bridge keeps the defaults
// until its subsystem provides them.
#pragma once

#include "program/core/bd/ServicosAbertura.h"

namespace zub {

class ServicosPrograma : public ServicosAbertura {
public:
    void ControlaAcessoPastas(int tipo) override;
};

} // namespace zub
