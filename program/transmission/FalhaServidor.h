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

// "Ocorreu o erro Nubrixel: " and the library's text (without its padding), followed by what to
// do when FalhaAoAlcancarServidor(codigo).
QString TextoFalhaServidor(int codigo, const QString& textoBiblioteca);

} // namespace zub
