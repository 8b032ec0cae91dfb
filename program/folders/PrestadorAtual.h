// What the main window asks the provider database about the current provider: whether stored
// notes or bills still hold the provider (then it cannot be removed), and whether it uses the
// electronic appeal.
//
// Error style: both raise zub::Erro on a database failure; the caller runs them as a step
// through Tenta under its own routine name.
#pragma once

#include <QString>

namespace zub {

// True when any of ContaAmbulatorial, ContaHospitalar and NotaDes holds a stored row
// (Tmp = 0) in bdPrestador; the copies loaded from a file (Tmp = 1) do not count.
bool HaNotasGuardadas();

// The provider's "fazRecursoEletronico" as stored ("1": it uses the electronic appeal); "0"
// when the Prestador table has no row or the value is null, and when no provider database is
// open.
QString LeFazRecursoEletronico();

} // namespace zub
