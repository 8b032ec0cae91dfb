// The transmission of an audit or appeal list's associated PDFs: the list's checks, its names, its
// data file with the PDFs it copies, and the rows marked sent once every file went, as the road of the
// send object's press (TransmiteEnvio), which reserves the number, records, sends and settles.
//
// Error style: the press shows every box; a step that fails once the work began (a file, the
// database) goes to the error window, where "Repetir" runs that step again and the transmission goes
// on.
#pragma once

#include "program/audit/ListaDocumentacao.h"
#include "program/transmission/EnvioPendente.h"

#include <functional>

namespace zub {

enum class FimTransmissao {
    Recusada,            // a check refused it: nothing changed
    Travada,             // a reported failure after the work began: the window must be reopened
    PrimeiroEnvioFalhou, // as Travada; the help button becomes "Fechar"
    Abandonada,          // a step failed and the user gave up in the error window: the window is free
    Enviada,
    OutraLista, // the other list's recorded send finished, its rows marked: this list's rows go at the
                // next press, the window is free
};

// The transmission names: the zip "SMHP" + base (+ "T" for the audit), the data file "SMHT"/"SMHR"
// + base, sent with ".091"/".090".
QString PrefixoDados(TipoLista t);
QString ExtensaoDados(TipoLista t);

// The list's sends as the record knows them.
ListaEnvio ListaDoEnvio(TipoLista t);
// Told when a list has no row to send (a PDF named, not yet sent).
QString MensagemNadaATransmitir();

// Runs the transmission of the rows to send of `linhas` (marked "X" on success). `ocupado` is
// told when the work begins (true) and when the window may be used again (false: on success, and
// before the error window of a failing step; true again when "Repetir" takes the step up).
FimTransmissao TransmiteDocumentacao(TipoLista t, LinhasLista& linhas,
                                     const std::function<void(bool)>& ocupado = {});

} // namespace zub
