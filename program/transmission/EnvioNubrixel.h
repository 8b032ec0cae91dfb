// The steps that every send of a data file and its zip takes, whichever window sends them (billing
// files, audit and appeal documentation): the number the send carries, reserved on disk before
// anything goes, and the record of the send, written ahead and removed once the send is settled.
//
// The program holds its instance lock from the start-up: the counter on disk is this copy's to step.
// A number once reserved is never given to another file, whatever ends the program; it is given
// back only where nothing carrying it left (a send refused before its transfer began).
//
// Error style: raises zub::Erro; the roads run these steps in the error window.
#pragma once

#include "program/transmission/EnvioPendente.h"

#include <QString>
#include <functional>

namespace zub {

// The counter as "gerenciador.txt" holds it now (a file without the key: contadorNubrixel). Raises
// zub::Erro when the file cannot be read.
QString ContadorGuardado();

// A number reserved for a send: the counter before it and the one the send carries (three digits).
struct NumeroReservado {
    QString anterior;
    QString contador;
    RegistroEnvio registro = RegistroEnvio::Faturamento;
};

// Reads the counter from disk, steps it, records the send that `registro` builds for the stepped
// number (GuardaEnvioPendente of `origem`) and then stores the stepped counter, each synced. From
// here the number is spent. contadorNubrixel holds it. An empty `origem` is a documentation send. A failure
// leaves neither the record nor the counter changed.
NumeroReservado ReservaNumeroEnvio(const QString& origem,
                                   const std::function<EnvioPendente(const QString& contador)>& registro);

// Nothing carrying `n` left: the record goes and the counter is put back, when it is still `n`.
void DevolveNumeroEnvio(const NumeroReservado& n);

// The send is settled (sent, or its end told and not to be resumed): its record goes, synced.
void EncerraEnvio(RegistroEnvio qual = RegistroEnvio::Faturamento);

} // namespace zub
