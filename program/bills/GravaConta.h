// The save of an open bill: its header inserted, updated in place or moved with its stored
// lines to a new key, and the changes of the line lists that were shown turned into deletes,
// inserts and updates, all in one transaction with the change stamp; every value bound.
#pragma once

#include "program/bills/Conta.h"
#include "program/core/Recusa.h"

namespace zub {

// The provider the bill is saved for (TipoEntidade, CrmCro of the header).
struct PrestadorDaConta {
    int tipo = 0;
    int codigo = 0;
};

// Saves the bill (its checks already passed). Refusals: a bill of the same number in the new
// period, stored lines of a list not shown that fall outside new dates, the change stamp. On
// success the stored key, the stamp and `chaveAlterada` are those of the saved bill; on a
// refusal or an error nothing was written and `conta` is as it was.
Recusas GravaConta(Conta& conta, const PrestadorDaConta& prestador);

// The statements of one list's changes at the bill's key (inside the caller's transaction).
void GravaLinhas(const TipoConta& tipo, const ChaveConta& chave, ListaLinhas& lista);

// The messages of the save's refusals.
inline const QString MensagemNotaJaIncluida =
    QStringLiteral("Não foi possível gravar os dados, pois esta nota já foi incluída neste período.");
QString MensagemLinhaForaDasDatas(ListaConta l);

} // namespace zub
