// Registers the windows of the note billing files by name.
#pragma once

namespace zub {

void RegistraNotefiles();

} // namespace zub
