/*
 * Builds the texts a critique ends with from the file's path and counts, each outcome closing with
 * the shared advice and question. It also builds the warning for items left unsent and the
 * header's count checks.
 */
#include "program/arquivos/MensagensCritica.h"

namespace zub {

QString MensagemGerado(const QString& caminho, const QString& contagens) {
    return QStringLiteral("Gerado o arquivo ") + caminho + QStringLiteral(" com ") + contagens +
           QStringLiteral("\r\n") + ConselhoCritica + QStringLiteral("\r\n") + PerguntaCritica;
}

QString MensagemSemInconsistencias(const QString& caminho) {
    return QStringLiteral("O arquivo ") + caminho + QStringLiteral(" não apresenta inconsistências.\r\n") +
           ConselhoCritica + QStringLiteral("\r\n") + PerguntaCritica;
}

QString MensagemInconsistencias(const QString& caminho) {
    return QStringLiteral("O arquivo ") + caminho + QStringLiteral(" apresenta inconsistências. \r") +
           ConselhoCritica + QStringLiteral("\r\n") + PerguntaCritica;
}

QString AvisoNaoMarcadas(bool contas, const QStringList& numeros) {
    // An empty list gives an empty text, so a caller can append the warning unconditionally.
    if (numeros.isEmpty())
        return {};
    const QString lista = numeros.join(QStringLiteral(", "));
    // One number takes the singular wording, more take the plural, joined with ", " as in "12,
    // 15".
    if (numeros.size() == 1)
        return (contas ? QStringLiteral("\r\nA conta ") : QStringLiteral("\r\nA nota ")) + lista +
               QStringLiteral(
                   " foi alterada durante a geração e não foi marcada como enviada: o arquivo traz a "
                   "versão anterior dela.");
    return (contas ? QStringLiteral("\r\nAs contas ") : QStringLiteral("\r\nAs notas ")) + lista +
           QStringLiteral(" foram alteradas durante a geração e não foram marcadas como enviadas: o arquivo "
                          "traz a versão anterior delas.");
}

QString ContagensComZeros(qint64 notas, qint64 lancamentos) {
    // rightJustified pads but never cuts: 7 notes and 123456 lines give "0007 notas e 123456
    // lançamentos.".
    return QString::number(notas).rightJustified(4, QLatin1Char('0')) + QStringLiteral(" notas e ") +
           QString::number(lancamentos).rightJustified(5, QLatin1Char('0')) + QStringLiteral(" lançamentos.");
}

QString FalhaContagensCabecalho(qint64 notas, qint64 lancamentos) {
    // Zero and negative counts both fail, and since a field with no leading digits reads as 0, a
    // blank count fails here too.
    if (notas < 1)
        return QStringLiteral("Quantidade de Notas informada inválida.");
    if (lancamentos < 1)
        return QStringLiteral("Quantidade de Lançamentos informada inválida.");
    return QString();
}

} // namespace zub
