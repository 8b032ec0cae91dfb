// What every billing-file generation shares, note or bill: the steps of a job through the error
// window, the test of the target file and the year the generation window starts on.
#pragma once

#include "program/core/TrataErro.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace zub {

namespace trabalho {
// The user gave up on a step in the error window: the work ends without an outcome.
struct Abandono {};
// Cancel was pressed: the work ends at once, keeping what it did.
struct Cancelado {};
// Runs one step through the error window ("Repetir" runs it again); giving up throws Abandono.
template <class F> void Passo(const QString& rotina, F&& f) {
    if (!Tenta(rotina, std::forward<F>(f)))
        throw Abandono{};
}
} // namespace trabalho

// The year the window starts on: with no folder item, the current year (the first entry when
// it is absent); with one, the year of the folder's selected item (-1 when absent).
int EscolheAno(const QStringList& anos, bool pastaComItens, const QString& anoDaPasta, int anoAtual);

// Tests the target of a generation: creates (empties) the file and checks its folder. The
// message box to show when it cannot be written; nothing when it can.
struct FalhaDestino {
    QString texto;
    QString titulo;
};
std::optional<FalhaDestino> TestaDestino(const QString& caminho);

} // namespace zub
