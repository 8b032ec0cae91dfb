// The two password encodings of the client, through the transmission library: the provider's
// password for the service's sign-in, and the network password of the proxy settings.
#pragma once

#include <QString>
#include <optional>

namespace zub {

// The 16 hexadecimal characters of an 8-character typed password ("123456" + "00"); empty
// optional when the library refuses (the user has been told).
std::optional<QString> CodificaSenhaPrestador(const QString& digitada);
// sSenhaNubrixel = the encoding of sSenhaDigitada. Raises zub::Erro when the library refuses,
// after telling the user, so that nothing empty is stored as the password.
void CriptografaSenhaPrestador();

// modo 0: the scrambled form (32 hexadecimal characters) of the plain network password `senha`;
// modo 1: the plain password from its scrambled form. A blank password gives the empty text
// without calling the library; a refusal tells the user and gives the empty text. `senha` is
// left trimmed.
QString CriptografaSenhaRede(int modo, QString& senha);

} // namespace zub
