// The billing-file reports' windows in the forms registry.
#pragma once

namespace zub {

// Registers "RelatArqExt" (the external-file report), "RelaResumo" (the summary of a file of
// the billing-file folder) and "RelResumo" (the summary of a file on the diskette).
void RegistraReports();

} // namespace zub
