// What the pages of a date box's properties dialog share: loading from the box, applying to
// it, telling when they have changes, and their layout.
#pragma once

#include <QSize>
#include <QWidget>

namespace zub::datelva {

// A page of the dialog: loads from the box, applies to it, and says when it has changes.
class PaginaPropriedades : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void carrega() = 0;
    virtual void aplica() = 0;
    bool alterada() const { return m_bAlterada; }
    void limpaAlterada() { m_bAlterada = false; }

signals:
    void alterou();

protected:
    // The pages were laid out in twips (15 to a pixel); a control never gets less than it needs.
    static void Posiciona(QWidget* w, int esquerda, int topo, int largura, int altura);
    static constexpr QSize TamanhoPagina{5925 / 15, 3495 / 15};

    void marcaAlterada();
    bool m_bCarregando = false;

private:
    bool m_bAlterada = false;
};

} // namespace zub::datelva
