// The configuration paths file "gerenciador.txt" of the program folder: key=value lines,
// UTF-8 (the values are Linux paths), CR LF. Each line is read as it is written: UTF-8, or
// Windows-1252 where its bytes are no UTF-8 (a Windows editor's "ANSI"); a line that reads both ways
// as different text is taken for neither (CaminhosInterno.h). Routines of module Funcoes.
#pragma once

#include "plataforma/Erro.h"
#include "program/core/ContadorGerenciador.h"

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
// and kept, written in UTF-8, the rest from the defaults), one with lines in Windows-1252 or lines that
// read both ways (each line read in its own encoding and kept, written in UTF-8; a line that reads both
// ways quoted both ways, its key from the defaults), and what cannot be read at all (a FIFO or a
// device, a link to nothing, a file of more than a megabyte, one the program's user may not read: made again
// from the defaults). What the lines of a file made again refuse is told in the same box. An empty file (or
// one of blanks only) is made again from the defaults, told once. A folder, or what cannot be put aside,
// stays where it is, told, nothing is written in its place, and the run goes on with the default paths. A
// file with CR line ends alone is read by them. A link to a file is read through it and told in a plain box
// (nothing will be written through it). The file is found whatever the case of its name. Never the error
// window for what stands there.
void CarregaCaminhos();
// Whether something stands in the paths file's place: the file, or what the start-up found there and
// could not make again (a folder), whose paths are then the defaults (CarregaCaminhos).
bool ExisteGerenciador();
// Reads "gerenciador.txt" into the globals; refuses lines without "=" or with unknown keys, and a
// counter that is no counter (ContadorValido; a counter line without a number is taken, as unsure).
// A key written twice takes its last line. What stands there and cannot be read is told in a plain
// box, and nothing is read.
void carregaGerenciador();
// Writes the eight globals into "gerenciador.txt", replacing the file atomically, and stamps it as
// the program's own; a file it replaces that was not (ContadorIncerto) leaves the mark first. A
// failure goes to the error window ("Repetir" writes again); what stands in the file's place and is
// not written over (EscreveGerenciador) is told in a plain box, and nothing is written.
void gravaGerenciador();
// The same write for a caller that reports a failure itself: raises zub::Erro (75 when the
// file cannot be replaced, or a folder stands in its place, which is never written over nor into;
// 76 when the folder is missing, 61 on a full disk). Never over a file the program could not read
// whole (a FIFO, a file of more than a megabyte, one it may not read, one with NULs where its text
// was or no readable line, one in UTF-16 or UTF-32, one with lines in Windows-1252 or lines that read
// both ways: the start-up puts such a file aside first), nor through or over a link (the file it leads to
// would keep older values): ContadorRecusado, saying what stands there and what to do, nothing written.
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
