// What the clerk reads when a request to the document-exchange server fails: the send and
// the reception of a file, the history query, the pending-files query and the provider's
// validation all show the library's own text in the same frame, and, when the server could
// not be reached or did not answer, the same advice.
#pragma once

#include <QString>

namespace zub {

// The server could not be reached or did not answer (the failures the advice is about): no
// connection, no address, the proxy, a time-out, the service out for the moment.
bool FalhaAoAlcancarServidor(int codigo);

// The words of a code, the same whichever call returned it: the failures of the connection come
// from the file transfers as "018 <text>" and from the other requests as "<text> - 0018", with
// other words; both are told as the transfers tell them. Any other code keeps the library's text
// (without its padding).
QString TextoCodigoServidor(int codigo, const QString& textoBiblioteca);

// "Ocorreu o erro Nubrixel: " and TextoCodigoServidor, followed (when `conselho`) by what to do
// when FalhaAoAlcancarServidor(codigo).
QString TextoFalhaServidor(int codigo, const QString& textoBiblioteca, bool conselho = true);

} // namespace zub
