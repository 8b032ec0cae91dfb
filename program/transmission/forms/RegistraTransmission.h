// The transmission subsystem's windows in the forms registry, and its wiring at start-up.
#pragma once

namespace zub {

// Registers "ConfiguracaoLaudos" (and "frmLaudosOnlineConfiguracao") and "frmProxy"; routes the
// transmission library's message boxes to the program's dialogs; lets the client preparation
// open the provider maintenance form ("frmManutencaoPrestador") when that is registered.
void RegistraTransmission();

} // namespace zub
