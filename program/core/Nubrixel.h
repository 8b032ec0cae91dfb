// The document-exchange client's state (module Nubrixel) and the start-up of its
// paths. The preparation of its folders and parameter file comes with the transmission work.
#pragma once

#include <QString>

namespace zub {

// The service's own 12-digit user code, registered with the transmission library and put into
// every transmitted file name. A public identifier of the service, not a secret.
inline constexpr const char* CodigoUsuarioServico = "457316804513";

extern QString sCodigoUsuarioPadrao;
extern QString sTicketRequisicao;
extern QString arquivoParametrosNubrixel;
extern QString arquivoRetornoNubrixel;
extern QString arquivoContadorNubrixel;
extern bool bUsuarioNubrixelValido;

// Sets the service's user code, clears the sign-in ticket and sets the program folder and the
// client's paths. Creates no file.
void IniciaCaminhosNubrixel();

void ReiniciaNubrixel();

} // namespace zub
