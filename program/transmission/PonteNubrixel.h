// The program's bridge to the transmission library qnt500: registration of the client's
// parameters, the provider validation (the program's sign-in with the service), the transfer of
// one file with its retry rule, and the send of one prepared file.
//
// Every library call blocks the one thread until it returns. Library results other than 1 are
// shown to the user here; file failures after a send raise zub::Erro to the caller.
#pragma once

#include "program/transmission/EnvioPendente.h"
#include "program/transmission/FalhaServidor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zub {

// Registers the client's parameters (the network password unscrambled). 889 (another copy is
// running) ends the program.
void RegistraParametrosNubrixel();

// The 10,200 characters of the validation request for the encoded password `senha`.
QString MontaDadosValidaPrestador(const QString& senha);
QString MontaDadosValidaPrestador();

// Validates the provider; sets bUsuarioNubrixelValido and both tickets on an accepted reply
// with a 32-character ticket. A password retyped after "INVALIDO" is stored (parameter file and
// database) only once the service has accepted it.
void ValidaPrestadorNubrixel();

// The codes' table (CodigoRetentavel, FalhaDeConexao, ConselhoConexao...) is FalhaServidor's.

// Transfers one file: "e" sends `arquivo` of DirOrig, "r" receives it into DirDest. A failure
// that can pass is retried, at most five times, each retry continuing the same transfer from
// where the library stood: while it repeats, or whatever it becomes once the library has begun
// the transfer; a connection that failed before the transfer began is not called again (the
// library has retried it). 1, or the library's code (already
// shown, with what to do about a connection failure).
int ExecutaNubrixelDLL(const QString& opcao, const QString& arquivo);

// The end of a transfer: 1, or the library's code with the message of its last call (trimmed).
struct ResultadoTransferencia {
    int codigo = 1;
    QString mensagem;
    // The library had begun the transfer (it gave it a restart name) and it did not end: the
    // server may hold the whole file, its reply lost. A send keeps its restart name for the next.
    bool semConfirmacao = false;
    // A send begun before this call (at an earlier press or an earlier try) that this one could not
    // go on with: the server answered it as finished or unknown to it (652), or the library found
    // its kept files unusable. The server may hold it whole, and it cannot be resumed any more
    // (its restart name is forgotten). Comes with semConfirmacao.
    bool retomadaRecusada = false;
};
// How a send that failed with `codigo` ended: `comecada` when the library had filled its restart name
// when it returned, `retomando` when the call went on with a send begun before it.
struct FimEnvio {
    bool semConfirmacao = false;   // the server may hold the file: never told as not sent
    bool retomadaRecusada = false; // and it cannot go on any more
};
FimEnvio ClassificaFalhaEnvio(int codigo, bool comecada, bool retomando);

// The transfer of ExecutaNubrixelDLL, with the same retries, showing nothing. A send that an
// earlier call left unfinished (ReinicioGuardado) is resumed rather than started anew; a send that
// ends unfinished keeps its restart name for the next call, one that ends is forgotten.
ResultadoTransferencia TransfereNubrixel(const QString& opcao, const QString& arquivo);
// The restart name ("nnnnnnnn.rne") under which the library keeps, in DirTrab, an unfinished send of
// `arquivo` (a file of DirOrig) that it can resume, for a call ended before the name came back; empty
// when there is none. Asks the library, which reads its own files: only a restart made from the file's
// content now counts, and of several none.
// With `antes` (ReiniciosAntesDaChamada, recorded before the call), only a restart under a name not
// listed: one listed was left by an earlier send under the same name, of another content.
QString ProcuraReinicioBiblioteca(const QString& arquivo,
                                  const std::optional<QStringList>& antes = std::nullopt);
// What a call for `arquivo` is told apart by, recorded before it: the library's restart names in DirTrab
// now, but the one that call resumes (ReinicioGuardado: this send's own). Nothing when the library cannot
// list them (the history then decides).
std::optional<QStringList> ReiniciosAntesDaChamada(const QString& arquivo);
// ExecutaNubrixelDLL with the whole result. A send whose end is unknown is told as not confirmed,
// not as not sent: with `retomada`, the caller sends the same file again at the next try (which
// resumes it); otherwise the clerk is told to check the history before sending it again.
ResultadoTransferencia ExecutaNubrixel(const QString& opcao, const QString& arquivo, bool retomada = false);
// What ExecutaNubrixel tells of the failed send `r` of `arquivo`. `numero`, when given: the number the
// send carries, told spent when the server may have the file.
QString MensagemTransferencia(const ResultadoTransferencia& r, const QString& arquivo, bool retomada,
                              const QString& numero = {});
QString MensagemEnvioNaoConfirmado(const QString& arquivo, int codigo, const QString& mensagem, bool retomada,
                                   const QString& numero = {});
// What is told when the resume of an unfinished send of `arquivo` was refused.
QString MensagemRetomadaRecusada(const QString& arquivo, int codigo, const QString& mensagem);

// What is told when the zip of PDFs `zip` did not reach the insurer after its data file `dados`
// (picked as `origem`, when given) did: which file was received, which was not, and the library's
// message for why.
// `codigo` gives the advice when the server was out of reach; `semConfirmacao` tells a zip whose
// send was interrupted after it began (the insurer may have it) apart from one not sent. `registrado`:
// the zip stays recorded, and the clerk is told to press Transmitir again to send it alone (on the
// billing road, `faturamento`, with the same billing file).
QString MensagemPDFsNaoEnviados(const QString& dados, const QString& zip, const QString& mensagem,
                                const QString& origem = {}, int codigo = 0, bool semConfirmacao = false,
                                bool registrado = false, bool faturamento = true);

// What follows the successful send of `nome` (a file of DirOrig): its backup copy (none for a zip of
// PDFs) and its removal. Raises zub::Erro when a file cannot be copied or removed; running it again
// then does the same work without sending anything. The success is told by the press
// (MensagemTransmitidos), once what settles the send is on disk.
void ConcluiEnvioNubrixel(const QString& nome);
// "O arquivo <dados> foi transmitido com sucesso." or, with its zip, both names.
QString MensagemTransmitidos(const QString& dados, const QString& zip);

} // namespace zub
