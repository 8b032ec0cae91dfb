// Two usual lines of a bill group (campos_conta::LinhaComum), to change a field of.
#pragma once

#include <QByteArray>

namespace zub::teste {

// A fee line of the older layout: blanks, the digits of its fields, blanks from the 70th byte on.
inline QByteArray LinhaUsualDeHonorario() {
    return QByteArray(13, ' ') + "01750010041122233300018110101012010000100010000000010000" +
           QByteArray(91, ' ');
}
// An expense line with its Brasíndice code and unit as zeros.
inline QByteArray LinhaUsualDeDespesa() {
    return QByteArray(13, ' ') + "027601100500000000000000000000190100002000000000000005000000000000000000" +
           QByteArray(75, ' ');
}

} // namespace zub::teste
