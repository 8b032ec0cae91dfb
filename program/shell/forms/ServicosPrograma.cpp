#include "program/shell/forms/ServicosPrograma.h"

#include "program/shell/forms/frmMDI.h"

namespace zub {

void ServicosPrograma::ControlaAcessoPastas(int tipo) {
    // Before the main window exists there are no folder tools to show or hide.
    if (frmMDI* m = JanelaPrincipal())
        m->ControlaAcessoPastas(tipo);
}

} // namespace zub
