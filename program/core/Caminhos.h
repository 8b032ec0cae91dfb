// The configuration paths file "gerenciador.txt" of the program folder: key=value lines,
// UTF-8 (the values are Linux paths), CR LF. Routines of module Funcoes.
#pragma once

#include <QString>
#include <QStringList>

namespace zub {

// The eight keys, in the order the file is written.
const QStringList& ChavesGerenciador();

// Defaults, creation from the older path files when the file is missing, reading, and the
// creation of the working folders.
void CarregaCaminhos();
// Reads "gerenciador.txt" into the globals; refuses lines without "=" or with unknown keys, and a
// counter that is no counter (ContadorValido). A key written twice takes its last line.
void carregaGerenciador();
// A transmission counter as the file may hold it: 1 to 15 digits 0-9 and nothing else (no sign,
// blank, point, exponent or other script's digits), so that its step never wraps nor overflows.
bool ContadorValido(const QString& valor);
// The transmission counter as "gerenciador.txt" holds it now, read as the start-up reads the file
// (of a key written twice, the last line). A file without the key: contadorNubrixel, the value the
// start-up took ("0" when it took none). The one reader of the counter on disk: every number a
// transmission carries comes from it. Raises zub::Erro naming the file when it cannot be read or
// when the value is no counter.
QString ContadorGravado();
// Writes the eight globals into "gerenciador.txt", replacing the file atomically; a failure
// goes to the error window ("Repetir" writes again).
void gravaGerenciador();
// The same write for a caller that reports a failure itself: raises zub::Erro (75 when the
// file cannot be replaced, 76 when the folder is missing, 61 on a full disk).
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
