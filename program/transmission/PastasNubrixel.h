// The client's folders and parameter file: the tags the file must hold (appended in a fixed
// order when missing), the reading of folder tags with their defaults, the preparation that
// runs before every transfer (pastasNubrixel) and the copy of the provider's user code and
// password from the provider database into the file.
#pragma once

#include <QString>
#include <QStringList>

namespace zub {

// The thirteen tags in the order they are appended.
const QStringList& TagsParametros();

// Appends every missing tag to the parameter file, in the order of TagsParametros.
void CompletaParametrosNubrixel();

// Makes a missing client folder (the client's own, its work, outgoing, received, backup, problem
// and log folders): the folders above it as any folder is made, the folder itself owner-only from
// its making, whatever the umask, since it holds the parameter file with the password and the files
// sent and received. A folder that exists is left as it is, its permissions and owner included: it
// may be shared by a group of clerks, or another program's. A folder that cannot be made raises
// RecusaExplicada naming it, the level that failed and the cause.
void CriaPastaCliente(const QString& pasta);

// Reads a file or folder tag; an empty value takes `padrao` (written into the file). With
// `criaPasta` a folder value gets a final "/" and its folder (the log's folder for "ArqLog") is
// made when missing (CriaPastaCliente). Raises zub::Erro.
QString LePastaParametro(const QString& tag, const QString& padrao, bool criaPasta);

// Reads the work and outgoing folders (DirTrab, DirOrig) from the client's parameter file as they are
// now, with the defaults pastasNubrixel gives an empty value, writing, creating and emptying nothing:
// a send reads them at its press, so that a folder the clerk set since the window opened is the one it
// checks and sends from. Raises zub::Erro.
void LePastasEnvio();

// Prepares the client: counter file, client folder (made when missing, CriaPastaCliente; one that
// exists keeps its permissions), parameter file (made owner-only; the user's own file narrowed to
// owner-only, AjustaModoArquivoProprio), its tags and folders, the emptying of the work and outgoing folders,
// the user code and password, the proxy settings. What it refuses of the parameter file or the client
// folder (RecusaExplicada) is told in a plain box and ends the preparation; other failures go to the
// error window ("pastasNubrixel"). When
// another program holds the transmission library's lock of the log folder (TravaDaBibliotecaComOutro), the
// program is told that another copy runs and ends before anything is emptied. When another installation that
// runs holds the work or the outgoing folder (PastaClienteNossa), it is told, naming the folder, and
// neither folder is emptied. A folder kept whole only because the mount table cannot place it is named
// in one warning that says why (MotivoPastaIncerta).
void pastasNubrixel();

// The one emptying of a client folder (the work folder DirTrab, the outgoing folder DirOrig), at
// the start-up and before the billing-file and the documentation sends: deletes only the regular,
// visible files whose names this installation and the transmission library make there
// (NomeGeradoPeloPrograma with CodigosDestaInstalacao); a user's files, links, hidden files and subfolders
// stay, and so do the files of a transmission whose end is unknown (ArquivosEnvioPendente), kept for the next
// transmission of its billing file to resume it, and the names in `mantidos`. A protected folder
// (PastaProtegida) loses nothing; the sends refuse it beforehand (PastaEnvioValida). The folder is
// held for this program first (PastaClienteNossa). Raises zub::Erro when a file cannot be deleted,
// and, deleting nothing, when another installation that runs holds the folder.
void LimpaPastaCliente(const QString& pasta, const QStringList& mantidos = {});
// The 12-digit user codes of this installation: the provider's (sCodigoNubrixel) and the one the
// client's parameter file holds (CodUsuario), each when it is one. Raises zub::Erro when the file
// cannot be read.
QStringList CodigosDestaInstalacao();
// A name this installation or the transmission library writes into a client folder, in its exact
// shape to its very end (a data file and the zip of a transmission under one of `codigos`, the
// library's restart and work files); another installation's user code makes another's name.
bool NomeGeradoPeloPrograma(const QString& nome, const QStringList& codigos = CodigosDestaInstalacao());

// The provider's user code and encoded password from its row into the parameter file.
void CarregaUsuarioNubrixel(const QString& numero);

// Asks for the provider's 6-digit password in a password field, with `prompt`, until the answer
// is 6 digits or empty (given up). Returns the answer.
QString PedeSenhaPrestador(const QString& prompt);

// The warning both password prompts end with.
QString AvisoSenhaSite();

} // namespace zub
