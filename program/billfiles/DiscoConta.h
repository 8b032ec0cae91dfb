// The bill billing files, hospital (".075") and ambulatory (".085"): the writer (Seleciona)
// of the bills marked in the generation window and the critique (Critica) of a file, the two
// works the progress window runs for the bill generation window. One class serves both kinds;
// `iTipo` chooses the kind. The window keeps one of these as its state and hands it to the
// progress window; the logic shows nothing but the writer's full-disk message and the error
// window.
#pragma once

#include "program/arquivos/Geracao.h"
#include "program/bills/TiposConta.h"
#include "program/core/ResultadoCritica.h"
#include "program/core/bd/Carimbo.h"
#include "program/core/progresso/Progresso.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zub {

// One bill of the window's list: its number (the item's data, never its text) and its mark.
struct ItemConta {
    qint64 numero = 0;
    bool marcado = false;
};

class DiscoConta : public TrabalhoProgresso {
public:
    explicit DiscoConta(int tipo = 0) { defineTipo(tipo); }
    QString nomeForm() const override { return QStringLiteral("frmGeraDiscoConta"); }

    // 0 hospital bills (75, 76, 77), 1 ambulatory bills (85, 86, 87).
    int iTipo = 0;
    const TipoConta& tipo() const { return TipoDeConta(iTipo); }
    // "075" or "085".
    QString extensao() const;

    // The window's choices.
    QList<ItemConta> itens;
    int mes = 0; // 1-12
    QString ano; // as the year combo shows it ("2026")

    QString NomArq; // "SMH" + five digits + ".075"/".085"

    // After a clean generation: the folder texts ("202610 - 00012") of the bills marked as
    // sent, for the window to move their folder items to "Enviado".
    std::function<void(const QSet<QString>&)> marcaEnviadas;

    // The bills the writer put in the file, by number, with the change stamp read together
    // with the rows written: after a clean critique only the bills still holding that stamp
    // are marked as sent.
    QHash<qint64, Carimbo> carimbosEscritos;

    // Writes the file at `caminho`; true when it is complete.
    bool Seleciona(const QString& caminho) override;
    // Validates the file at `caminho` and returns the run's result: after this job's own
    // generation (`geracao`: a clean file marks the bills written as sent) or on its own.
    // Shows nothing but the error window; Cancel is the progress window's.
    ResultadoCritica critica(const QString& caminho, bool geracao);
    // The progress window's call: the mode is its validate-only flag; the result is kept for
    // the window that handed the job over.
    ResultadoCritica Critica(QString& caminho) override;
    // The result of the last critique the progress window ran on this job.
    const ResultadoCritica& resultado() const { return m_resultado; }
    void defineNomArq(const QString& nomArq) override { NomArq = nomArq; }
    void defineTipo(int t) override { iTipo = t == 0 ? 0 : 1; }

private:
    ResultadoCritica m_resultado;
};

// What the generation window loads: the years with stored bills of the kind (ascending) and
// the bills of one month of one year.
QStringList AnosComContas(int iTipo);
QList<ItemConta> ContasDoMes(int iTipo, int ano, int mes);

// Tests the target of a generation (TestaDestino) with the bill window's messages.
std::optional<FalhaDestino> TestaDestinoConta(const QString& caminho);

// The folder item's text of a bill: year (4) + month (2) + " - " + number (5).
QString TextoPastaConta(int ano, int mes, qint64 numero);

} // namespace zub
