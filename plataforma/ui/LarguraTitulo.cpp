#include "plataforma/ui/LarguraTitulo.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace zub {

int LarguraDoTitulo(const QWidget& janela) {
    QFont negrito = janela.font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    // The icon and the three buttons (minimise, maximise, close) are squares about one line and
    // a half high, with the frame's margins on both ends.
    const int botao = fm.height() * 3 / 2 + 4;
    return fm.horizontalAdvance(janela.windowTitle()) + 4 * botao + 2 * fm.height();
}

} // namespace zub
