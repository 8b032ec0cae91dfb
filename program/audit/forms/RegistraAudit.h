#pragma once

namespace zub {

// Registers the audit and appeal windows by the names of the main window's tools.
void RegistraAudit();

} // namespace zub
