// The transmission counter that the paths file "gerenciador.txt" holds, as it is on disk: its line
// (contadorNubrixel), read and checked, stored and raised through the file's one writer
// (EscreveGerenciador, Caminhos.h); the writer's stamp of the file it wrote last
// ("contadorNubrixel.selo"); and the mark that keeps the counter unsure ("contadorNubrixel.incerto").
#pragma once

#include "plataforma/Erro.h"

#include <QByteArray>
#include <QString>

namespace zub {

// A transmission counter as the file may hold it: 1 to 15 digits 0-9 and nothing else (no sign,
// blank, point, exponent or other script's digits). Every value its step makes is one of these
// (ProximoContadorNubrixel wraps the largest to "001").
bool ContadorValido(const QString& valor);
// The error number of a counter refused for what "gerenciador.txt" holds: a value that is no
// counter, a counter line that cannot be read as one; and what stands in the file's place and is not
// written over (EscreveGerenciador). No fault of the program: the clerk puts the file right, and the
// refusal is a plain message (MostraRecusaContador), never the error window.
inline constexpr int ContadorRecusado = erros::ContadorRecusado;
// Why the counter of the paths file `conteudo` cannot be read, empty when it can: the file is not
// UTF-8 text (UTF-16 or UTF-32 with their byte-order mark, UTF-16 without it, a stray NUL byte: each
// told as what it is, where it lies, and how to put it right), a line looks like the
// counter's but is not written as "contadorNubrixel=<number>" (the key in another case, misspelt by
// up to two letters, blanks around it or around "=", a line of the key without "="), or a file with
// content holds no counter line at all. An empty file has no counter to read (the start-up's value
// stands, and the counter is unsure: ContadorIncerto).
QString MotivoContadorIlegivel(const QByteArray& conteudo);
// The transmission counter as "gerenciador.txt" holds it now, read as the start-up reads the file
// (of a key written twice, the last line). An empty file, or a counter line without a number:
// contadorNubrixel, the value the start-up took, when it is a counter, else "0" (the counter is then
// unsure). The one reader of the counter on disk: every number a transmission carries comes from it. Raises
// zub::Erro naming the file when it cannot be read (ContadorRecusado when it holds no counter that can be
// read, or a value that is no counter, or a folder stands in its place, or what stands there cannot be read
// whole: a FIFO, a device, a file of more than a megabyte, one the program's user may not read, told in the
// words its writers refuse it with).
QString ContadorGravado();
// Stores `valor` as the counter on disk, through the one writer of "gerenciador.txt" (synced);
// contadorNubrixel holds it. A failure raises zub::Erro and leaves memory as it was.
void GuardaContador(const QString& valor);
// A counter from elsewhere (a backup's): stored when it is a counter and higher than the one on
// disk, which is never lowered; true when stored. A counter on disk that cannot be read is left
// for the clerk to put right (ContadorGravado tells it). Raises zub::Erro when the store fails.
bool ElevaContador(const QString& valor);

// The counter is unsure when the program cannot vouch that no later name left with it: the paths
// file was made afresh (a new installation, an emptied file made again), a backup was restored, or
// the file on disk is not the one the program's writer wrote last (typed in by hand, emptied,
// replaced or put back while the program was closed, written back by the options' window from a
// counter that was already unsure; or brought back by a restore, a snapshot or a sync tool, whatever
// it copied back beside it), or its counter line holds no number. Then the server's history decides
// before a name goes (ContadorNubrixel.h). Kept as a mark file beside "gerenciador.txt", and as the
// writer's stamp of the file it wrote (its device, inode and change time to the nanosecond, taken
// after the rename that put it in place, and the digest of its bytes); a mark that cannot be
// examined counts as present.
bool ContadorIncerto();
// The part of ContadorIncerto that is no mark: the file on disk is not the one the program's writer
// wrote last, or its counter line holds no number.
bool ContadorDeFora();
// The stamp of "gerenciador.txt" as it is on disk now, as its writer keeps it (device, inode, change time to
// the nanosecond, digest of its bytes): two reads give the same only for one file left untouched between
// them. Empty when no regular file is there, it cannot be read, or it changed while read.
QByteArray SeloGerenciadorAgora();
// Why the program left its mark, written into it on a line of its own ("causa=..."), after the line
// that says what the mark is for. `Inicio`: the start-up found no "gerenciador.txt" it could read
// (none, a damaged one, or one it could not read) and made it afresh or went on with the default
// paths. `Regravacao`: the program rewrote a file it found changed outside it (the options' window,
// a stored counter). `Restauracao`: a backup was restored. `Desconhecida`: a mark that holds none of
// these as the program writes them (one written by an earlier version, which held only the first
// line; an empty one, anything else; one that cannot be read, or that is no regular file).
// `NumerosAcima`: the history of sent files that a send's number was decided on listed, for the day
// the send's names carry, a number above it (the counter went back to the start past names still
// held, or the day began during the press): only a history read whole can tell the next number of
// that day free. Such a mark names that day (ddmmyy, as the names write it) on a line of its own,
// "dia=...", after its cause: the numbers it keeps are that day's names, which no send of another day
// can carry. One written without its day (by an earlier version) names none.
enum class CausaMarca { Desconhecida, Inicio, Regravacao, Restauracao, NumerosAcima };
// Sets the mark with its cause (synced), written over a mark already there: the newer cause stands
// (a rebuild or a restore is the last thing the clerk saw the program do). The rewrite of a changed
// file marks only where no mark is there, or where the one there counts for one day only, and so
// keeps the cause of any other (EscreveGerenciador). `dia`: with `NumerosAcima`, the day its numbers
// are of (six digits 0-9), written into it; nothing for the other causes. Raises zub::Erro when it
// cannot be written.
void MarcaContadorIncerto(CausaMarca causa, const QString& dia = {});
// Whether something is in the mark's place: anything there counts (one that cannot be examined too:
// it cannot be told from a mark).
bool MarcaContadorPresente();
// The cause the mark holds: read without following a link, without waiting, a few bytes at most;
// `Desconhecida` for anything else in its place, or none.
CausaMarca CausaDaMarca();
// The mark as it was written: its cause (CausaDaMarca) and, for `NumerosAcima`, the day it names (empty
// when it names none).
struct MarcaLida {
    CausaMarca causa = CausaMarca::Desconhecida;
    QString dia;
};
MarcaLida LeMarcaContador();
// Refuses a folder in the mark's place (it cannot be removed, and no one can tell what put it there):
// raises zub::Erro (ContadorRecusado) naming what to move.
void ConfereMarcaContador();
// Removes the mark (the removal synced): the history said which names are free. A folder in its
// place: ConfereMarcaContador's refusal.
void ConfirmaContador();

} // namespace zub
