// The messages that end every billing-file critique: the outcomes, the warning of items changed
// during a generation, the counts of a generation message and the header's count checks.
#pragma once

#include <QString>
#include <QStringList>

namespace zub {

// The messages of the outcome (the advice and the question end every message of outcomes 1/2).
inline const QString ConselhoCritica =
    QStringLiteral("Emita o relatório de crítica com detalhes mais tarde, via menu ou imediatamente.");
inline const QString PerguntaCritica = QStringLiteral("Deseja emitir o relatório imediatamente?");

// The outcome messages of a critique of the file at `caminho`, each ending with the advice and
// the question: a clean generation ("Gerado o arquivo … com " and the counts), a clean check,
// and a file with inconsistencies.
QString MensagemGerado(const QString& caminho, const QString& contagens);
QString MensagemSemInconsistencias(const QString& caminho);
QString MensagemInconsistencias(const QString& caminho);
// The warning a clean generation adds to its message when some of its notes or bills (`contas`)
// were changed while the file was written and stay unsent; empty when there is none.
QString AvisoNaoMarcadas(bool contas, const QStringList& numeros);

// The counts of a generation message with their zeros ("0003 notas e 00012 lançamentos.").
QString ContagensComZeros(qint64 notas, qint64 lancamentos);
// The header's count checks: the message of the first that fails (notes, then lines), empty
// when both pass.
QString FalhaContagensCabecalho(qint64 notas, qint64 lancamentos);

} // namespace zub
