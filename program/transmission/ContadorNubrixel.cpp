#include "program/transmission/ContadorNubrixel.h"

#include "program/core/Globais.h"
#include "program/transmission/ArquivoTags.h"

namespace zub {

QString ProximoContadorNubrixel(const QString& contador) {
    const double valor = ValorNumerico(contador);
    if (contador.trimmed() == QLatin1String("999") || valor == 999)
        return QStringLiteral("001");
    const qint64 n = valor > 0 && valor < 1e15 ? qint64(valor) : 0;
    return QString::number(n + 1);
}

QString AvancaContadorNubrixel() {
    contadorNubrixel = ProximoContadorNubrixel(contadorNubrixel);
    return contadorNubrixel.rightJustified(3, QLatin1Char('0'));
}

} // namespace zub
