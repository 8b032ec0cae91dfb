// The program's dialogs: the Qt ones, with the program's own error window.
#pragma once

#include "plataforma/ui/DialogosQt.h"

namespace zub {

class DialogosPrograma : public DialogosQt {
public:
    bool mostraErro(const DadosErro& dados) override;
};

} // namespace zub
