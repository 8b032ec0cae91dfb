// The transmission counter that the paths file "gerenciador.txt" holds, as it is on disk: its line
// (contadorNubrixel), read and checked, stored and raised through the file's one writer
// (EscreveGerenciador, Caminhos.h); the writer's stamp of the file it wrote last
// ("contadorNubrixel.selo"); and the mark that keeps the counter unsure ("contadorNubrixel.incerto").
#pragma once

#include "plataforma/Erro.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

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
// examined counts as present. Here: unsure for some day (any mark at all, or the file from outside).
bool ContadorIncerto();
// Unsure for a send whose names carry `dia` (ddmmyy): the mark counts for that day (MarcaContador::vale),
// or the file is from outside (ContadorDeFora). What a refused send's box says of the counter it leaves.
bool ContadorIncerto(const QString& dia);
// The part of ContadorIncerto that is no mark: the file on disk is not the one the program's writer
// wrote last, or its counter line holds no number.
bool ContadorDeFora();
// The stamp of "gerenciador.txt" as it is on disk now, as its writer keeps it (device, inode, change time to
// the nanosecond, digest of its bytes): two reads give the same only for one file left untouched between
// them. Empty when no regular file is there, it cannot be read, or it changed while read.
QByteArray SeloGerenciadorAgora();
// Why the program left its mark. `Inicio`: the start-up found no "gerenciador.txt" it could read
// (none, a damaged one, or one it could not read) and made it afresh or went on with the default
// paths. `Regravacao`: the program rewrote a file it found changed outside it (the options' window,
// a stored counter). `Restauracao`: a backup was restored. `Desconhecida`: a mark that holds none of
// these as the program writes them (one written by an earlier version that held only its first line;
// an empty one, anything else; one that cannot be read, or that is no regular file). These four count
// on every day. `NumerosAcima`: the history of sent files that a send's number was decided on listed,
// for the day the send's names carry, a number above it (the counter went back to the start past
// names still held, or the day began during the press): only a history read whole can tell the next
// number of that day free, and that day's names are the only ones that could repeat one of them.
enum class CausaMarca { Desconhecida, Inicio, Regravacao, Restauracao, NumerosAcima };

// The mark, whole (the one rule of what it keeps and for whom):
// - It holds at most one cause that counts on every day (`geral`: Inicio, Regravacao, Restauracao or
//   Desconhecida) and, beside it, every day (ddmmyy, as the names write it) whose numbers above it keeps
//   (`dias`). A send whose names carry day X finds the counter marked when the mark holds a cause of
//   every day, or X among its days; otherwise the mark is none of that send's, and the counter is as
//   sure as it is without it (the file on disk, its value).
// - A day's numbers stay marked until a history is read whole at a press whose names carry that day:
//   no press of another day (a clock a day ahead or behind, a day put right) takes it away or changes
//   it. A history read whole at a press of day X answers the cause of every day and X's numbers, and
//   only those (ConfirmaContadorDoDia); the other days stay.
// - A new cause of every day takes the place of the one there (the newer stands: a rebuild or a
//   restore is the last thing the clerk saw the program do), and keeps the days; a day of numbers
//   above is added beside whatever is there (MarcaContadorIncerto). The rewrite of a file changed
//   outside the program puts its cause where the mark holds none of every day (EscreveGerenciador).
// - On disk: a first line for whoever opens it; the cause of every day ("causa=inicio",
//   "causa=regravacao", "causa=restauracao", "causa=desconhecida"); then, with days,
//   "causa=numeros-acima" and a line "dia=ddmmyy" for each. A mark of one cause alone, or of one day
//   alone, is written byte for byte as before (an earlier version reads it as it always did; one that
//   holds more it reads as a mark of unknown cause, unsure every day). The first line of a mark of
//   Desconhecida alone is all it holds, as the first versions wrote it.
// - Read back only as the program writes it, byte for byte, each day a calendar date (20yy): anything
//   else (a day line "991399", a line the program does not write, more than MaiorMarcaContador bytes)
//   is a mark of unknown cause. A mark of numbers above without its day (written by the version before
//   days were kept) is of the day it was written: its modification time, in local time, as ddmmyy.
struct MarcaContador {
    std::optional<CausaMarca> geral; // the cause that counts on every day; never NumerosAcima
    QStringList dias;                // the days whose numbers above it keeps, as written
    bool presente() const { return geral.has_value() || !dias.isEmpty(); }
    // Counts for a send whose names carry `dia`; with no day (not known), for any day.
    bool vale(const QString& dia) const {
        return geral.has_value() || (dia.isEmpty() ? !dias.isEmpty() : dias.contains(dia));
    }
    // The cause the program's boxes name: the one of every day, else NumerosAcima when it keeps days,
    // else Desconhecida.
    CausaMarca causa() const {
        return geral ? *geral : dias.isEmpty() ? CausaMarca::Desconhecida : CausaMarca::NumerosAcima;
    }
};
// The largest mark the program reads (a mark of more is of unknown cause).
inline constexpr int MaiorMarcaContador = 8192;
// Sets the mark (synced) as MarcaContador says: a cause of every day in place of the one there, the
// days kept; `NumerosAcima` adds `dia` (ddmmyy, a calendar date) to what is there. Raises zub::Erro when
// it cannot be written, or for `dia` with another cause, or NumerosAcima without a day or with one that
// is no date (nothing is written then).
void MarcaContadorIncerto(CausaMarca causa, const QString& dia = {});
// Whether something is in the mark's place: anything there counts (one that cannot be examined too:
// it cannot be told from a mark).
bool MarcaContadorPresente();
// The cause the mark names (MarcaContador::causa), read without following a link, without waiting, a
// few bytes at most; `Desconhecida` for anything else in its place, or none.
CausaMarca CausaDaMarca();
// The mark as it was written (MarcaContador): none when nothing is in its place; anything there that is
// not a mark as the program writes it (a folder, a FIFO, a link, other bytes, one that cannot be opened)
// is one of unknown cause.
MarcaContador LeMarcaContador();
// Refuses a folder in the mark's place (it cannot be removed, and no one can tell what put it there):
// raises zub::Erro (ContadorRecusado) naming what to move.
void ConfereMarcaContador();
// Removes the mark, whole (the removal synced). A folder in its place: ConfereMarcaContador's refusal.
void ConfirmaContador();
// A history read whole at a press whose names carry `dia` answers the mark's cause of every day and
// `dia`'s numbers: those go, and any other day it keeps stays; `fica`, when given, is a day whose
// numbers above that press saw, kept (added when missing). Nothing left: the mark goes (synced). A
// folder in its place: ConfereMarcaContador's refusal.
void ConfirmaContadorDoDia(const QString& dia, const QString& fica = {});

} // namespace zub
