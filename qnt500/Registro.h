// Registration of the library's parameters (RegistraParametros): log path, single-instance
// lock, user code and sub-code, proxy and network credentials. Codes: 1, or 549, 575, 889,
// 545, 565, 555, 546 and 9, each with its text in the message buffer (575 leaves it blank).
#pragma once

#include "qnt500/Estado.h"
#include "qnt500/Log.h"

#include <cstdint>

namespace qnt500 {

inline constexpr int CodigoCopiaExecutando = 889;
inline constexpr const char* TextoCopiaExecutando =
    "J\xE1 existe uma c\xF3pia deste programa executando.Ele ser\xE1 encerrado.";
inline constexpr const char* TituloAviso = "Aviso!";
inline constexpr const char* NomeArquivoTrava = "Qnt500.Ctrl";

// Splits a log path at its last "/" or "\" into folder (with the separator) and file name. A
// path without separator, or whose only separator is its first character, is all name.
void SeparaCaminhoLog(const std::string& caminho, std::string& pasta, std::string& nome);

// Each failure leaves the state written so far; the registered flag, once set, stays set.
int RegistraParametros(EstadoBiblioteca& estado, Log& log, std::int32_t portaProxy, const char* arqLog,
                       const char* codUsuario, const char* subCodigo, const char* maqProxy,
                       const char* domRede, const char* usuarRede, const char* senhaRede, char* mensagem);

} // namespace qnt500
