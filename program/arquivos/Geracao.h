// What every billing-file generation shares, note or bill: the job's fields, the steps of a job
// through the error window, the test of the target file and the year the generation window
// starts on.
#pragma once

#include "program/core/ResultadoCritica.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Carimbo.h"
#include "program/core/progresso/Progresso.h"

#include <QHash>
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

// A generation job of any kind: the window's choices every kind has (the month, the year, the
// file's name), the stamps of the items the writer put in the file, and the result of the last
// critique the progress window ran on it. Each kind adds its list of items, its writer
// (Seleciona) and its critique.
class TrabalhoDisco : public TrabalhoProgresso {
public:
    int mes = 0; // 1-12
    QString ano; // as the year combo shows it ("2026")
    QString NomArq;

    // The items the writer put in the file (a note by its Lote, a bill by its number), with the
    // change stamp read together with the rows written: after a clean critique only the items
    // still holding that stamp are marked as sent.
    QHash<qint64, Carimbo> carimbosEscritos;

    void defineNomArq(const QString& nomArq) override { NomArq = nomArq; }

    // Validates the file at `caminho` and returns the run's result: after this job's own
    // generation (`geracao`: a clean file marks the items written as sent) or on its own.
    // Shows nothing but the error window; Cancel is the progress window's.
    virtual ResultadoCritica critica(const QString& caminho, bool geracao) = 0;
    // The progress window's call: the mode is its validate-only flag; the result is kept for
    // the window that handed the job over.
    ResultadoCritica Critica(QString& caminho) override;
    // The result of the last critique the progress window ran on this job.
    const ResultadoCritica& resultado() const { return m_resultado; }
    int modo() const { return m_resultado.modo; }

private:
    ResultadoCritica m_resultado;
};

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
