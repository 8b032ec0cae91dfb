// Registers the windows of the note billing files by name, and the critique report's layouts
// ("RelatorioCritica.Rpt", "RelatorioCriticaConta.Rpt").
#pragma once

namespace zub {

void RegistraNotefiles();

} // namespace zub
