// The windows of backup and archiving, registered by the names the main window asks for.
#pragma once

namespace zub {

void RegistraBackup();

} // namespace zub
