/*
 * Serves the list view's rows to Qt views from one array of LinhaLista, where each row's texts and
 * tag come either from the row itself or from a shared FonteLinhas source until the row is
 * detached. Every insert, append, removal, column change and sort wraps its change in the matching
 * begin/end or layout signals, so views and persistent indexes stay in step. A hash from row id to
 * position is extended only when rows are added or removed at the end; any other change marks it
 * stale, and posicaoDoId rebuilds it on the next lookup.
 */
#include "Dlls/MDIdll/controles/ModeloLista.h"

#include "Dlls/MDIdll/controles/ListaImagens.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"

#include <algorithm>
#include <numeric>

namespace zub::controles {

namespace modelo_lista {

// Maps a column alignment code to Qt flags: 1 right, 2 centred, anything else left, all vertically
// centred.
QVariant Alinhamento(int a) {
    switch (a) {
    case 1:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case 2:
        return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
    default:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

} // namespace modelo_lista

QString LinhaLista::tagInteira() const {
    // The prefix is prepended whether the tag comes from the source or the row, e.g. prefix "A:"
    // and tag "7" give "A:7".
    const QString t = fonte ? fonte->tag(origem) : tag;
    return prefixoTag.isEmpty() ? t : prefixoTag + t;
}

QString LinhaLista::celula(int coluna) const {
    if (fonte)
        return fonte->texto(origem, coluna);
    // A detached row may hold fewer texts than there are columns; the missing cells read as empty
    // strings.
    return coluna < celulas.size() ? celulas[coluna] : QString();
}

void LinhaLista::desliga(int colunas) {
    // A row that already keeps its own texts is left as it is, so calling this twice is harmless.
    if (!fonte)
        return;
    celulas.clear();
    celulas.reserve(colunas);
    // Copies exactly `colunas` texts; cells past them read as empty afterwards.
    for (int c = 0; c < colunas; ++c)
        celulas.append(fonte->texto(origem, c));
    tag = fonte->tag(origem);
    // Clearing the source last makes celula and tagInteira read the copies from now on.
    fonte = nullptr;
    origem = -1;
}

ModeloLista::ModeloLista(ListaVisual* lista) : QAbstractTableModel(lista), m_lista(lista) {}

int ModeloLista::rowCount(const QModelIndex& pai) const {
    // Flat table: only the invisible root has children.
    return pai.isValid() ? 0 : static_cast<int>(m_linhas.size());
}

int ModeloLista::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : m_colunas;
}

Qt::ItemFlags ModeloLista::flags(const QModelIndex& ind) const {
    if (!ind.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QVariant ModeloLista::data(const QModelIndex& ind, int papel) const {
    // Out-of-range indexes get an empty variant instead of reading past m_linhas.
    if (!ind.isValid() || ind.row() >= m_linhas.size() || ind.column() >= m_colunas)
        return {};
    const LinhaLista& l = m_linhas[ind.row()];
    const int coluna = ind.column();
    switch (papel) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return l.celula(coluna);
    case Qt::DecorationRole: {
        if (coluna != 0)
            return {};
        // View mode 0 draws the large pictures from m_icones; any other mode uses m_pequenos.
        const bool grande = m_lista->m_view == 0;
        ListaImagens* imagens = grande ? m_lista->m_icones : m_lista->m_pequenos;
        if (!imagens)
            return {};
        const QIcon i = imagens->figuraOuVazia(grande ? l.icone : l.iconePequeno);
        return i.isNull() ? QVariant() : QVariant(i);
    }
    case Qt::TextAlignmentRole:
        // Column 0 and alignment code 0 fall through to the view's default alignment.
        if (coluna > 0 && coluna < m_lista->m_colunas.size() && m_lista->m_colunas[coluna].alinhamento != 0)
            return modelo_lista::Alinhamento(m_lista->m_colunas[coluna].alinhamento);
        return {};
    default:
        break;
    }
    // The custom roles describe the whole row, so they answer only on column 0.
    if (coluna != 0)
        return {};
    switch (papel) {
    case PapelChave:
        return l.chave;
    case PapelTag:
        return l.tagInteira();
    case PapelIcone:
        return l.icone;
    case PapelIconePequeno:
        return l.iconePequeno;
    case PapelId:
        return l.id;
    default:
        return {};
    }
}

QVariant ModeloLista::headerData(int secao, Qt::Orientation o, int papel) const {
    if (o != Qt::Horizontal)
        return QAbstractTableModel::headerData(secao, o, papel);
    if (secao >= 0 && secao < m_lista->m_colunas.size()) {
        const auto& c = m_lista->m_colunas[secao];
        if (papel == Qt::DisplayRole)
            return c.texto;
        if (papel == Qt::TextAlignmentRole)
            return modelo_lista::Alinhamento(c.alinhamento);
    }
    // Sections past the header list still get an empty display string.
    if (papel == Qt::DisplayRole)
        return QString();
    return {};
}

void ModeloLista::avisaLinha(int r, int coluna, const QList<int>& papeis) {
    const QModelIndex i = index(r, coluna);
    emit dataChanged(i, i, papeis);
}

void ModeloLista::insereLinha(int r, LinhaLista l) {
    beginInsertRows(QModelIndex(), r, r);
    // The id cache can only be extended for an append at the end; an insertion elsewhere shifts
    // later rows, so the cache is marked stale instead.
    if (m_posicoesValidas && r == m_linhas.size())
        m_posicoes.insert(l.id, r);
    else
        m_posicoesValidas = false;
    m_linhas.insert(r, std::move(l));
    endInsertRows();
}

// The reference points into m_linhas and can be invalidated by the next insertion or removal.
LinhaLista& ModeloLista::desligaLinha(int r) {
    LinhaLista& l = m_linhas[r];
    l.desliga(m_colunas);
    return l;
}

void ModeloLista::acrescentaLinhas(QList<LinhaLista>&& linhas, std::shared_ptr<const FonteLinhas> fonte) {
    if (linhas.isEmpty())
        return;
    // Holding the shared source keeps the rows' raw `fonte` pointers valid until limpa.
    if (fonte)
        m_fontes.append(std::move(fonte));
    const int primeira = static_cast<int>(m_linhas.size());
    beginInsertRows(QModelIndex(), primeira, primeira + static_cast<int>(linhas.size()) - 1);
    // Into an empty model the whole list is moved at once instead of row by row.
    if (m_linhas.isEmpty()) {
        m_linhas = std::move(linhas);
    } else {
        m_linhas.reserve(m_linhas.size() + linhas.size());
        for (LinhaLista& l : linhas)
            m_linhas.append(std::move(l));
    }
    // Appending never shifts older rows, so a valid cache only needs the new ids, e.g. 3 rows plus
    // 2 adds positions 3 and 4.
    if (m_posicoesValidas) {
        m_posicoes.reserve(m_linhas.size());
        for (int r = primeira; r < m_linhas.size(); ++r)
            m_posicoes.insert(m_linhas[r].id, r);
    }
    linhas.clear();
    endInsertRows();
}

LinhaLista ModeloLista::removeLinha(int r) {
    beginRemoveRows(QModelIndex(), r, r);
    LinhaLista l = std::move(m_linhas[r]);
    m_linhas.removeAt(r);
    // The size is read after removeAt, so equality means the last row went and no other row moved.
    if (m_posicoesValidas && r == m_linhas.size())
        m_posicoes.remove(l.id);
    else
        m_posicoesValidas = false;
    endRemoveRows();
    return l;
}

void ModeloLista::limpa() {
    if (!m_linhas.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, static_cast<int>(m_linhas.size()) - 1);
        m_linhas.clear();
        m_posicoes.clear();
        // An empty model's cache is trivially valid.
        m_posicoesValidas = true;
        endRemoveRows();
    }
    // The sources go with the last rows that read them.
    m_fontes.clear();
}

void ModeloLista::insereColuna(int c) {
    // Rows are detached first because a source's texts are indexed by the old columns and cannot
    // follow the shift.
    for (LinhaLista& l : m_linhas)
        l.desliga(m_colunas);
    beginInsertColumns(QModelIndex(), c, c);
    for (LinhaLista& l : m_linhas) {
        // Rows with no text at c already read empty there, so only longer rows need a new empty
        // cell.
        if (c < l.celulas.size())
            l.celulas.insert(c, QString());
    }
    ++m_colunas;
    endInsertColumns();
}

void ModeloLista::removeColuna(int c) {
    // Detached first for the same reason as insereColuna.
    for (LinhaLista& l : m_linhas)
        l.desliga(m_colunas);
    beginRemoveColumns(QModelIndex(), c, c);
    for (LinhaLista& l : m_linhas) {
        if (c < l.celulas.size())
            l.celulas.removeAt(c);
    }
    --m_colunas;
    endRemoveColumns();
}

void ModeloLista::ordena(const std::function<bool(int, int)>& menor) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const int n = static_cast<int>(m_linhas.size());
    // After sorting, antiga[p] is the old position of the row that lands at p.
    QList<int> antiga(n);
    std::iota(antiga.begin(), antiga.end(), 0);
    // `menor` receives present positions; m_linhas is unchanged while the sort runs.
    std::stable_sort(antiga.begin(), antiga.end(), [&](int a, int b) { return menor(a, b); });
    QList<int> nova(n);
    QList<LinhaLista> linhas;
    linhas.reserve(n);
    for (int p = 0; p < n; ++p) {
        // `nova` is the inverse mapping, e.g. antiga [2,0,1] gives nova [1,2,0].
        nova[antiga[p]] = p;
        linhas.append(std::move(m_linhas[antiga[p]]));
    }
    m_linhas = std::move(linhas);
    // Any row may have moved, so the id cache is rebuilt on the next lookup.
    m_posicoesValidas = false;
    // Persistent indexes, such as selections, are remapped to their rows' new positions before
    // layoutChanged.
    const QModelIndexList de = persistentIndexList();
    QModelIndexList para;
    para.reserve(de.size());
    for (const QModelIndex& i : de)
        para.append(index(nova[i.row()], i.column()));
    changePersistentIndexList(de, para);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ModeloLista::posicaoDoId(quint64 id) const {
    // The cache is mutable so this const lookup can rebuild it.
    if (!m_posicoesValidas) {
        m_posicoes.clear();
        m_posicoes.reserve(m_linhas.size());
        for (int r = 0; r < m_linhas.size(); ++r)
            m_posicoes.insert(m_linhas[r].id, r);
        m_posicoesValidas = true;
    }
    // Unknown ids give -1; when ids repeat, the later row wins.
    return m_posicoes.value(id, -1);
}

void ModeloLista::avisaImagens() {
    // Only column 0 carries pictures, so only it is signalled.
    if (!m_linhas.isEmpty())
        emit dataChanged(index(0, 0), index(static_cast<int>(m_linhas.size()) - 1, 0), {Qt::DecorationRole});
}

void ModeloLista::avisaCabecalho() {
    // With no columns this still names section 0 rather than a negative one.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, m_colunas - 1));
}

} // namespace zub::controles
