// The local-mode provider list: providers kept in table ZUBPrestadores of the configuration
// database, without folder or database of their own. Saving one also makes it the current
// provider of the run (the current-provider globals), nothing else.
//
// Error style: raises zub::Erro on a database failure.
#pragma once

#include "program/providers/RegrasPrestador.h"

#include <QList>
#include <QString>

namespace zub {

struct ItemListaLocal {
    QString nome;
    QString numero; // the code as a number's text, no leading zeros
};

// The rows in name order.
QList<ItemListaLocal> LeListaLocal();
// The row of a code, as the dialog shows it (code zero-filled, empty for 0; document in its
// display form). An empty form when there is no row.
FichaPrestador LeFichaLocal(const QString& numero);
// True when a row has that code.
bool CodigoNaListaLocal(const QString& numero);
// Adds (`numeroAlterado` empty) or changes the row of `numeroAlterado`, then makes the values
// the current provider's globals.
void GravaFichaLocal(const FichaPrestador& f, const QString& numeroAlterado = {});
// Removes every row of that code. The program goes on as the provider in use.
void ExcluiDaListaLocal(const QString& numero);
// The question before removing a row: for the provider in use (the one a save made current),
// it says that the program goes on working as that provider until it is opened again.
QString PerguntaExclusaoListaLocal(const QString& nome, const QString& numero);

} // namespace zub
