// The provider registry: the inclusion of a provider (its folder with a copy of the empty
// provider database, its registry row and its own row, in one transaction), the change of the
// current provider's data, the selection of another current provider and the removal of the
// current one. Each reopens the databases through AbreBD, which loads the current provider.
//
// Error style: the operations raise zub::Erro; a refusal the user must see (a code already
// registered) comes back as a Recusa. What an operation undoes on a failure is said with it.
#pragma once

#include "program/core/Recusa.h"
#include "program/core/bd/Valor.h"
#include "program/providers/RegrasPrestador.h"

#include <QString>
#include <QStringList>

namespace zub {

// True when the code (zero-filled to six digits) is in Prestadores.
bool CodigoCadastrado(const QString& numero);

// The current provider's data as the change form shows it: the globals, the code zero-filled
// (empty for 0), the document in its display form. The user code is not among them.
FichaPrestador FichaPrestadorAtual();

// Registers a new provider from a checked form and makes it current:
//   - refused (nothing on disk changes) when the code is already in Prestadores;
//   - a leftover folder of that name, of no registered provider, is moved aside ("-old");
//   - the folder is made with a copy of the empty provider database, then in one transaction
//     the current marks are cleared, the registry row is written marked current and the
//     provider's own row is written into the new database;
//   - the user code goes into the client's parameter file and the databases are reopened on
//     the new provider (which registers it with the transmission library and validates it).
// On any failure before the reopening succeeds, everything is undone: the rows, the new folder
// (and a folder moved aside comes back), and the databases are reopened on the provider that
// was current before. The error is then raised again.
Recusas IncluiPrestador(const FichaPrestador& f);

// Saves the current provider's data (its row, inserted when the provider database has none, and
// its name in the registry) in one transaction, then the globals, the user code in the
// parameter file and the folder visibility; registers and validates again when the row was
// inserted or the user code or the type changed. True when the registration was due.
bool AlteraPrestador(const FichaPrestador& f);

// Makes the provider of `numero` current and reopens the databases on it, then copies its user
// code and password into the parameter file. When the reopening fails, the former marks are
// put back and the databases reopened on the former provider; answers false.
bool SelecionaPrestador(const QString& numero);

// The providers of the registry for the selection list: code and name, in name order, and
// which is current.
struct PrestadorRegistrado {
    QString numero;
    QString nome;
    bool atual = false;
};
QList<PrestadorRegistrado> LePrestadoresRegistrados();

// Removes the provider of code `numero` (exactly six digits, the current one): its registry
// row in a transaction, then its folder (a missing or empty folder is fine), which must be a
// direct child of the data folder. When providers remain, the first becomes current and the
// databases are reopened on it. Answers how many providers remain.
enum class ResultadoExclusao { RestamPrestadores, NenhumPrestador, FalhaReabertura };
ResultadoExclusao ExcluiPrestador(const QString& numero);

// What every provider form does as it closes: the folders follow the current provider's type
// (nothing once the program is ending).
void AcessoPastasPrestadorAtual();

// The current provider's globals take the form's values (name trimmed, code as a number, the
// document's digits as its display form gives them).
void DefinePrestadorAtual(const FichaPrestador& f);
// The document's digits as the tables store them: a number; Null when the text holds no digit.
Valor ValorDocumento(const QString& cgc);

// Empties the current provider's globals (no provider current).
void EsquecePrestadorAtual();
// True when no provider is current (empty name, code 0, type 0, no document).
bool SemPrestadorAtual();

} // namespace zub
