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
// Reads "gerenciador.txt" into the globals; refuses lines without "=" or with unknown keys.
void carregaGerenciador();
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
