// Transactions take the write lock of a file only when they first write to it, so that
// writers of different providers (each provider's database attached beside the shared
// configuration database) never wait on each other. Where a read must not be overtaken by
// another workstation's write before the write that depends on it (reading the next number,
// then inserting it), the transaction reserves the one database it writes before that read.
#pragma once

#include "program/core/bd/BancoDados.h"

#include <QString>

namespace zub {

// Inside the open transaction `t`, takes the write lock of `banco`'s file at once, and of no
// other file of the workspace: waits the busy time-out for another workstation's writer,
// then raises 3260. `tabela` is a table of `banco` that the transaction writes, named by the
// code (never by outside input). Raises 3034 outside a transaction of `banco`'s workspace.
void ReservaEscrita(Transacao& t, Banco& banco, const QString& tabela);

} // namespace zub
