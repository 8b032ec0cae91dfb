// What the bill tests share.
#pragma once

#include "program/core/rotinas/FuncoesDigitos.h"

#include <QString>

namespace zub::teste {

// A beneficiary number whose check digit holds.
inline QString MatriculaValida() {
    for (int d = 0; d < 10; ++d) {
        const QString m = QStringLiteral("123456789012") + QString::number(d);
        QString copia = m;
        if (ValidaMatricula(copia))
            return m;
    }
    return {};
}

} // namespace zub::teste
