#pragma once

namespace zub {

// Registers the provider windows by the names the main window asks for, and the provider
// form the document-exchange client's preparation opens.
void RegistraProviders();

} // namespace zub
