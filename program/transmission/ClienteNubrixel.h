// The outside document-exchange client, started only for the provider's password change. It
// has no build of its own here: the user configures the command that runs it (settings key
// "Nubrixel/ProgramaCliente"), which gets the parameter file's path and the option as two
// arguments and is waited for while the windows keep working.
#pragma once

#include <QString>

namespace zub {

inline constexpr const char* ChaveProgramaCliente = "Nubrixel/ProgramaCliente";

// Runs the configured client with the parameter file and "-" + argumento, and waits for its
// end, yielding to the event loop. False (the user told why) when no command is configured,
// it cannot be started or it fails.
bool executaNubrixel(const QString& argumento);

} // namespace zub
