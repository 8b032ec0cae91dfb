#include "Dlls/MDIdll/controles/ModeloLista.h"

#include "Dlls/MDIdll/controles/ListaImagens.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"

#include <algorithm>

namespace zub::controles {

ModeloLista::ModeloLista(ListaVisual* lista) : QStandardItemModel(lista), m_lista(lista) {}

QVariant ModeloLista::data(const QModelIndex& ind, int papel) const {
    if (ind.column() == 0 && papel == Qt::DecorationRole) {
        const bool grande = m_lista->m_view == 0;
        ListaImagens* l = grande ? m_lista->m_icones : m_lista->m_pequenos;
        if (!l)
            return {};
        const int fig = QStandardItemModel::data(ind, grande ? PapelIcone : PapelIconePequeno).toInt();
        const QIcon i = l->figuraOuVazia(fig);
        return i.isNull() ? QVariant() : QVariant(i);
    }
    if (papel == Qt::TextAlignmentRole && ind.column() > 0 && ind.column() < m_lista->m_colunas.size()) {
        switch (m_lista->m_colunas[ind.column()].alinhamento) {
        case 1:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case 2:
            return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        default:
            break;
        }
    }
    return QStandardItemModel::data(ind, papel);
}

QVariant ModeloLista::headerData(int secao, Qt::Orientation o, int papel) const {
    if (o == Qt::Horizontal && secao >= 0 && secao < m_lista->m_colunas.size()) {
        const auto& c = m_lista->m_colunas[secao];
        if (papel == Qt::DisplayRole)
            return c.texto;
        if (papel == Qt::TextAlignmentRole) {
            switch (c.alinhamento) {
            case 1:
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            case 2:
                return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
            default:
                return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
            }
        }
    }
    if (o == Qt::Horizontal && papel == Qt::DisplayRole)
        return QString();
    return QStandardItemModel::headerData(secao, o, papel);
}

void ModeloLista::avisaImagens() {
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

void ModeloLista::avisaCabecalho() {
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

} // namespace zub::controles
