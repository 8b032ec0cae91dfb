// The password encodings: AcertaParms turns the provider's 8-character password into the
// 16 hexadecimal characters the server expects (character table, then DES under the encoding
// key); UsuarRede scrambles the proxy's network password (mode 0) and restores it. Keys, the
// upper half of the character table and the position order come from the settings.
#pragma once

#include "qnt500/Configuracao.h"

#include <cstdint>

namespace qnt500 {

// 8 bytes of the password (a shorter text is completed with zero bytes) into 16 lowercase
// hexadecimal characters and a terminator. Returns 1. Raises ErroBiblioteca 590 when the
// encoding key, or the upper half of the table for a byte above 126, is not configured.
int AcertaParms(const Configuracao& config, const char* senha, char* saida);

// Mode 0: up to 16 characters (blank-filled) into 32 hexadecimal characters; other modes: 32
// hexadecimal characters (letters in either case, anything else counts as 0) into 16 bytes.
// No terminator. Returns 1.
int UsuarRede(const Configuracao& config, std::int32_t modo, const char* entrada, char* saida);

} // namespace qnt500
