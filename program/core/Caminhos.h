// The configuration paths file "gerenciador.txt" of the program folder: key=value lines,
// UTF-8 (the values are Linux paths), CR LF. Routines of module Funcoes.
#pragma once

#include "plataforma/Erro.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ctime>
#include <optional>

namespace zub {

// The eight keys, in the order the file is written.
const QStringList& ChavesGerenciador();

// Defaults, creation from the older path files when the file is missing, reading, and the creation of
// the working folders. What the program cannot read whole is never written over: it is put aside
// whole, renamed "gerenciador.danificado.txt" (or "-2", "-3", ... after the last of these names that
// is taken, however many), and made again, told once in a plain box naming it, what is wrong with it
// and the name it was given. So are a file with no readable line (nothing but NULs or bytes of no
// text: made again from the defaults, the counter then unsure), one with NUL bytes where its text was
// (its end zeroed, as a power cut leaves it, or NULs elsewhere: its lines without a NUL are read and
// kept, the rest from the defaults), one in UTF-16 or UTF-32 (its lines that are text in it are read
// and kept, written in UTF-8, the rest from the defaults), and what cannot be read at all (a FIFO or a
// device, a link to nothing, a file of more than a megabyte, one the program's user may not read: made again
// from the defaults). An empty file (or one of blanks only) is made again from the defaults, told once. A
// folder, or what cannot be put aside, stays where it is, told, nothing is written in its place, and
// the run goes on with the default paths. A file with CR line ends alone is read by them. Never the
// error window for what stands there.
void CarregaCaminhos();
// Whether something stands in the paths file's place: the file, or what the start-up found there and
// could not make again (a folder), whose paths are then the defaults (CarregaCaminhos).
bool ExisteGerenciador();
// Reads "gerenciador.txt" into the globals; refuses lines without "=" or with unknown keys, and a
// counter that is no counter (ContadorValido; a counter line without a number is taken, as unsure).
// A key written twice takes its last line. What stands there and cannot be read is told in a plain
// box, and nothing is read.
void carregaGerenciador();
// A transmission counter as the file may hold it: 1 to 15 digits 0-9 and nothing else (no sign,
// blank, point, exponent or other script's digits). Every value its step makes is one of these
// (ProximoContadorNubrixel wraps the largest to "001").
bool ContadorValido(const QString& valor);
// The error number of a counter refused for what "gerenciador.txt" holds: a value that is no
// counter, a counter line that cannot be read as one; and what stands in the file's place and is not
// written over (EscreveGerenciador). No fault of the program: the clerk puts the file right, and the
// refusal is a plain message (MostraRecusaContador), never the error window.
inline constexpr int ContadorRecusado = 322;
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
// read, or a value that is no counter, or a folder stands in its place).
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
// Why the program left its mark, written into it on a line of its own ("causa=..."), after the line
// that says what the mark is for. `Inicio`: the start-up found no "gerenciador.txt" it could read
// (none, a damaged one, or one it could not read) and made it afresh or went on with the default
// paths. `Regravacao`: the program rewrote a file it found changed outside it (the options' window,
// a stored counter). `Restauracao`: a backup was restored. `Desconhecida`: a mark that holds none of
// these as the program writes them (one written by an earlier version, which held only the first
// line; an empty one, anything else; one that cannot be read, or that is no regular file).
enum class CausaMarca { Desconhecida, Inicio, Regravacao, Restauracao };
// Sets the mark with its cause (synced), written over a mark already there: the newer cause stands
// (a rebuild or a restore is the last thing the clerk saw the program do). The rewrite of a changed
// file marks only where no mark is there, and so keeps the cause of one that is (EscreveGerenciador).
// Raises zub::Erro when it cannot be written.
void MarcaContadorIncerto(CausaMarca causa);
// Whether something is in the mark's place: anything there counts (one that cannot be examined too:
// it cannot be told from a mark).
bool MarcaContadorPresente();
// The cause the mark holds: read without following a link, without waiting, a few bytes at most;
// `Desconhecida` for anything else in its place, or none.
CausaMarca CausaDaMarca();
// Refuses a folder in the mark's place (it cannot be removed, and no one can tell what put it there):
// raises zub::Erro (ContadorRecusado) naming what to move.
void ConfereMarcaContador();
// Removes the mark (the removal synced): the history said which names are free. A folder in its
// place: ConfereMarcaContador's refusal.
void ConfirmaContador();
// Writes the eight globals into "gerenciador.txt", replacing the file atomically, and stamps it as
// the program's own; a file it replaces that was not (ContadorIncerto) leaves the mark first. A
// failure goes to the error window ("Repetir" writes again); what stands in the file's place and is
// not written over (EscreveGerenciador) is told in a plain box, and nothing is written.
void gravaGerenciador();
// The same write for a caller that reports a failure itself: raises zub::Erro (75 when the
// file cannot be replaced, or a folder stands in its place, which is never written over nor into;
// 76 when the folder is missing, 61 on a full disk). Never over a file the program could not read
// whole (a FIFO, a file of more than a megabyte, one it may not read, one with NULs where its text
// was or no readable line, one in UTF-16 or UTF-32: the start-up puts such a file aside first), nor through
// or over a link (the file it leads to would keep older values): ContadorRecusado, saying what stands there
// and what to do, nothing written.
void EscreveGerenciador();
// Checks the PDF folders (and creates the PDF work folder) at every opening of the databases.
// The document-exchange client preparation that runs first is the caller's.
void criaConfiguracaoLaudosOnline();

// A path as a file of the program keeps it: relative to the program folder when it lies inside
// it ("./" for the folder itself), else as it is; so a copied or moved program folder works on
// its own files and never on those of the folder it came from.
QString RelativoAoPrograma(const QString& caminho);
// The path of such a value in the current program folder; an absolute value (older files, or
// a place outside the program folder) is taken as it is.
QString NoPrograma(const QString& valor);

// The default Brasíndice folder: "brasindice" in the user's home.
QString PastaBrasindicePadrao();

} // namespace zub
