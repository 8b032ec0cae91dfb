// What one run of a billing-file critique returns: its outcome and message, the header's
// counts, and, after a generation, which of the selected notes or bills it marked as sent and
// which it left unsent. The run reads and writes no outcome of an earlier one.
#pragma once

#include <QString>
#include <QStringList>

namespace zub {

struct ResultadoCritica {
    // 1 clean, 2 inconsistencies, 3 refused with its own message; 0 when the run reached no
    // outcome (cancelled, a step given up in the error window, a header it could not read).
    int modo = 0;
    // The outcome's message (empty with no outcome).
    QString mensagem;
    // Cancel was pressed or a step given up: the caller shows no outcome.
    bool cancelado = false;
    // A refusal that also closes the generation window.
    bool fecharJanela = false;
    // The counts of notes (or bills) and of lines the header announces.
    qint64 notas = 0, lancamentos = 0;
    // After a clean generation: the selected notes or bills marked as sent (the note numbers
    // as the list shows them, the bills' folder texts "202610 - 00012"), and the numbers of the
    // selected ones left unsent (changed or removed since they were read for the file).
    QStringList enviadas;
    QStringList naoMarcadas;

    // The result of a run that ended without an outcome.
    static ResultadoCritica Cancelada() {
        ResultadoCritica r;
        r.cancelado = true;
        return r;
    }
};

} // namespace zub
