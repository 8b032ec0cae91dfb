// Registers the windows of the bill billing files by name.
#pragma once

namespace zub {

void RegistraBillfiles();

} // namespace zub
