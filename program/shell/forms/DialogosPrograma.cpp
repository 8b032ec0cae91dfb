/*
 * Shows the error window from frmErro::instancia() modally, filled with the error, and returns its
 * bRepetir flag.
 */
#include "program/shell/forms/DialogosPrograma.h"

#include "program/shell/forms/frmErro.h"

namespace zub {

bool DialogosPrograma::mostraErro(const DadosErro& dados) {
    frmErro& f = frmErro::instancia();
    f.preenche(dados);
    f.exec();
    return f.bRepetir;
}

} // namespace zub
