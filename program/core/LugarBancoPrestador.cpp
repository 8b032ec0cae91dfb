#include "program/core/LugarBancoPrestador.h"

#include <QRegularExpression>

namespace zub {

QString PastaDoNumero(const QString& numero) {
    return QStringLiteral("Cod") + numero.trimmed();
}

QString NumeroDeCadastro(qint64 codigo) {
    return QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0'));
}

QString PastaLidaDoCodigo(qint64 codigo, const QMap<qint64, QString>& cadastro) {
    const auto n = cadastro.constFind(codigo);
    return PastaDoNumero(n != cadastro.constEnd() ? *n : NumeroDeCadastro(codigo));
}

std::optional<qint64> CodigoDoBancoDePrestador(const QString& relativo) {
    static const QRegularExpression pasta(QStringLiteral("^cod([0-9]{1,9})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QStringList partes = relativo.split(QLatin1Char('/'));
    if (partes.size() != 2 || partes[1].compare(ArquivoBancoPrestador, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QRegularExpressionMatch m = pasta.match(partes[0]);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLongLong();
}

bool BancoNoLugarLido(const QString& relativo, const QMap<qint64, QString>& cadastro) {
    const std::optional<qint64> codigo = CodigoDoBancoDePrestador(relativo);
    return codigo && relativo.section(QLatin1Char('/'), 0, 0) == PastaLidaDoCodigo(*codigo, cadastro);
}

bool EhModeloPrestador(const QString& relativo) {
    return relativo.compare(ArquivoBancoPrestador, Qt::CaseInsensitive) == 0;
}

} // namespace zub
