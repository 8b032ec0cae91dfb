/*
 * Gives property pages placement from twips that never shrinks a control below its size hint, and
 * change tracking that stays silent while a page loads.
 */
#include "EdicaoDataTextBox/Controle/PaginaPropriedades.h"

namespace zub::datelva {

void PaginaPropriedades::Posiciona(QWidget* w, int esquerda, int topo, int largura, int altura) {
    const QSize dica = w->sizeHint();
    // A width of 2400 twips becomes 160 pixels, or the hint's width if that is larger.
    w->setGeometry(esquerda / 15, topo / 15, qMax(largura / 15, dica.width()),
                   qMax(altura / 15, dica.height()));
}

void PaginaPropriedades::marcaAlterada() {
    if (m_bCarregando)
        return;
    m_bAlterada = true;
    emit alterou();
}

} // namespace zub::datelva
