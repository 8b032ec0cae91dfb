// What the clerk reads when a request to the document-exchange server fails: the send and
// the reception of a file, the history query, the pending-files query and the provider's
// validation all show the library's own text in the same frame, and, when the server could
// not be reached or did not answer, the same advice.
#pragma once

#include <QList>
#include <QString>

namespace zub {

// The library's time-out of a request: no whole reply came within the time the request gave it.
inline constexpr int CodigoTempoEsgotado = 100;
// A failure of the connection itself (the library's transport codes, below 100: not made, lost, cut
// while a reply was read), as opposed to a time-out or an answer of the server.
inline bool FalhaDeTransporte(int codigo) {
    return codigo > 1 && codigo < CodigoTempoEsgotado;
}

// What the program knows of one code of the library or the server.
struct CodigoServidor {
    int codigo;
    const char* texto;   // the program's words for it, accented (null: the library's own text is told)
    bool retentavel;     // a failure that can pass by trying again
    bool semConexao;     // the connection could not be made (the library has retried it)
    bool conselho;       // the server was out of reach: the clerk is told what to check
    bool recusaRetomada; // refuses the resume of a send: nothing is left to go on with
};
// The code's row; null for a code the program does not treat apart.
const CodigoServidor* DadosCodigoServidor(int codigo);
// Every code of the table, in its order.
QList<int> CodigosServidorConhecidos();

// Whether a failure of a transfer can go away by trying again (connection, time-out, the
// service's momentary problems); the others repeat identically and are not retried.
bool CodigoRetentavel(int codigo);
// The connection to the server (or its proxy) could not be made or its address had; the library
// has tried it three times, ten seconds apart, before it answers so.
bool FalhaDeConexao(int codigo);
// The answers to a resumed send that leave nothing to go on with: the server's "finished or unknown
// to it" (652), and the library's kept files that cannot carry it (sealed file, restart file, another
// file's).
bool RecusaDaRetomada(int codigo);
// What the user can do about a failure of the connection (empty for other failures): check the
// connection, the proxy and the transmission settings file, and try again later.
QString ConselhoConexao(int codigo);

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
