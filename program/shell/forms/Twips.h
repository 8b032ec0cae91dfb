// The forms' designed sizes are given in twips (1/1440 inch); at 96 dots per inch a pixel is
// 15 twips.
#pragma once

#include <QRect>

namespace zub {
constexpr int Px(int twips) {
    return (twips + 7) / 15;
}
inline QRect RectTwips(int esquerda, int topo, int largura, int altura) {
    return QRect(Px(esquerda), Px(topo), Px(largura), Px(altura));
}
} // namespace zub
