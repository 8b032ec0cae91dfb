/*
 * Keeps the program version in a function-local static that tests may replace. It turns a version
 * into the stored number and the shown text by padding minor to two digits and revision to four.
 */
#include "program/core/bd/Versao.h"

namespace zub {
namespace {
VersaoPrograma& atual() {
    static VersaoPrograma v;
    return v;
}
} // namespace

const VersaoPrograma& versaoPrograma() {
    return atual();
}

void defineVersaoPrograma(const VersaoPrograma& v) {
    atual() = v;
}

qint64 NumeroVersao(const VersaoPrograma& v) {
    return (QString::number(v.maior) + QStringLiteral("%1").arg(v.menor, 2, 10, QLatin1Char('0')) +
            QStringLiteral("%1").arg(v.revisao, 4, 10, QLatin1Char('0')))
        .toLongLong();
}

QString TextoVersao(const VersaoPrograma& v) {
    return QString::number(v.maior) + QLatin1Char('.') +
           QStringLiteral("%1").arg(v.menor, 2, 10, QLatin1Char('0')) + QLatin1Char('.') +
           QStringLiteral("%1").arg(v.revisao, 4, 10, QLatin1Char('0'));
}

QString TextoVersaoBanco(qint64 numero) {
    const QString t = QString::number(numero);
    // For example 6120000 splits into "6", "12" and "0000", giving 6.12.0000.
    return t.left(1) + QLatin1Char('.') + t.mid(1, 2) + QLatin1Char('.') + t.right(4);
}

} // namespace zub
