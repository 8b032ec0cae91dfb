// Inside the list view only: the item model behind its two views, which takes the rows'
// pictures from the image list of the current display mode and the cells' alignment from the
// column headers, and the item data roles the list view stores its rows' attributes under.
#pragma once

#include <QStandardItemModel>

namespace zub::controles {

class ListaVisual;

enum Papel {
    PapelChave = Qt::UserRole + 1,
    PapelTag,
    PapelIcone,
    PapelIconePequeno,
    PapelId,
};

class ModeloLista : public QStandardItemModel {
public:
    explicit ModeloLista(ListaVisual* lista);

    QVariant data(const QModelIndex& ind, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;

    // Tells the views that the pictures, or the column headers, changed.
    void avisaImagens();
    void avisaCabecalho();

private:
    ListaVisual* m_lista;
};

} // namespace zub::controles
