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

// A bill kind's job: the generation's fields (TrabalhoDisco; carimbosEscritos by bill
// number), the kind and the bills of the window's list.
class DiscoConta : public TrabalhoDisco {
public:
    explicit DiscoConta(int tipo = 0) { defineTipo(tipo); }
    QString nomeForm() const override { return QStringLiteral("frmGeraDiscoConta"); }

    // 0 hospital bills (75, 76, 77), 1 ambulatory bills (85, 86, 87).
    int iTipo = 0;
    const TipoConta& tipo() const { return TipoDeConta(iTipo); }
    // "075" or "085".
    QString extensao() const;

    // The window's choices (the month, the year and NomArq, "SMH" + five digits +
    // ".075"/".085", are TrabalhoDisco's).
    QList<ItemConta> itens;

    // After a clean generation: the folder texts ("202610 - 00012") of the bills marked as
    // sent, for the window to move their folder items to "Enviado".
    std::function<void(const QSet<QString>&)> marcaEnviadas;

    // Writes the file at `caminho`; true when it is complete.
    bool Seleciona(const QString& caminho) override;
    ResultadoCritica critica(const QString& caminho, bool geracao) override;
    // Whether the critique cuts the usual line straight from its digits; turned off only to
    // compare the two cuts of the same file (the rows are the same).
    bool leituraRapida = true;
    void defineTipo(int t) override { iTipo = t == 0 ? 0 : 1; }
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
