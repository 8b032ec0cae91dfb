// The two databases of the program and their opening: the workspace `wsPadrao` in which the
// configuration database `bdCustomiza` is the main file and the current provider's database
// `bdPrestador` is attached; `AbreBD` with its version check, upgrades, repair of a damaged
// file and the loading of the current provider; the first activation's opening and its
// "Controle de Prestadores" question.
//
// Routines here trap their errors and answer through the dialogs and
// the error window; they raise nothing.
#pragma once

#include "program/core/bd/BancoDados.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zub {

extern Espaco wsPadrao;
extern Banco bdCustomiza;
extern Banco bdPrestador;

// The current provider, loaded by every successful opening from table Prestador.
extern int lNumeroPrestador;
extern QString sNomePrestador;
extern int iTipoPrestador;
extern QString sCGCPrestador; // digits only: 14 for a valid CNPJ, else 11
extern QString sRespInfoPrestador;
extern QString sEnderecoPrestador;
extern QString sTelefonePrestador;
extern QString sCidadePrestador;
extern QString sCodigoNubrixel;        // completed to the 12-digit default when empty
extern QString sCodigoNubrixelGravado; // as stored, before completion
extern QString sSenhaNubrixel;         // the encoded password, as stored
extern int iTipoRelat;

// Switch of the name formatting: set by the first opening, never reset.
extern bool bFormataNome;
// The word table of the name formatting, two items per row of table Preposicoes in the
// order the table gives them: the word as stored (NmOriginal), then the form names must
// show it in (NmCorreto).
extern QStringList colPreposicoes;

extern QString arquivoReanaliseXML;
extern QString arquivoAuditoriaXML;

// The folder of the configuration database `caminhoBD`, ending in "/": the data folder that
// holds the providers' folders.
QString PastaDadosBD();
// The folder of the provider of code `numero` (trimmed), ending in "/": "Cod" + the code in
// the folder of `caminhoBD` (PastaDoNumero, LugarBancoPrestador.h). The one rule for the
// opening, the inclusion, the removal and the backup of a provider's files. A code that could name another
// folder (empty, "." or "..", a separator) raises 52.
QString PastaPrestador(const QString& numero);

// Opens both databases (closing them first), checks the version, brings the provider
// database up to date and loads the current provider. False when they could not be opened;
// the user has been told, except for an empty `caminhoBD` and an installation without
// providers.
bool AbreBD();
// Closes both databases (and the workspace).
void FechaBancos();

// Reads table Preposicoes of the provider database `bd` (errors are raised), and fills
// colPreposicoes with that of bdPrestador.
QStringList LePreposicoes(Banco& bd = bdPrestador);
void CarregaPreposicoes();

// The title and texts of the first activation's provider question.
inline const QString TituloControlePrestadores = QStringLiteral("Controle de Prestadores");
QString TextoCadastrarPrestador();

// What the first activation offers when there is no provider: the provider form ("Sim")
// and the choice of another database ("Não"). Empty: not available in this version, and the
// user is told so.
struct AcoesPrestador {
    std::function<void()> cadastraPrestador;
    std::function<void()> escolheBanco;
};

// The main window's first activation, after CarregaCaminhos: makes the data folder's
// databases on a first start, opens the databases when "gerenciador.txt" exists (else clears
// the database paths), and asks what to do when there is no provider. True when the program
// must end.
bool AbreBancosInicio(const AcoesPrestador& acoes = {});

// Puts the provider's globals back to their start values (tests).
void ReiniciaBancos();

} // namespace zub
