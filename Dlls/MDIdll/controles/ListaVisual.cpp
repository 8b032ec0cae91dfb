#include "Dlls/MDIdll/controles/ListaVisual.h"

#include "Dlls/MDIdll/controles/ModeloLista.h"
#include "plataforma/Erro.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace zub::controles {

namespace {
// Keeps the list's own changes of selection and order from looking like the user's.
struct Programatico {
    explicit Programatico(int& c) : c(c) { ++c; }
    ~Programatico() { --c; }
    int& c;
};

} // namespace

ListaVisual::ListaVisual(QWidget* pai) : QWidget(pai) {
    m_modelo = new ModeloLista(this);
    m_modelo->setColumnCount(1);
    m_lista = new QListView(this);
    m_arvore = new QTreeView(this);
    m_lista->setObjectName(QStringLiteral("vistaIcones"));
    m_arvore->setObjectName(QStringLiteral("vistaDetalhes"));
    m_lista->setModel(m_modelo);
    m_arvore->setModel(m_modelo);
    m_lista->setSelectionModel(m_arvore->selectionModel());
    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(m_lista), static_cast<QAbstractItemView*>(m_arvore)}) {
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->installEventFilter(this);
        v->viewport()->installEventFilter(this);
    }
    m_arvore->setRootIsDecorated(false);
    m_arvore->setItemsExpandable(false);
    m_arvore->setUniformRowHeights(true);
    m_arvore->setAllColumnsShowFocus(true);
    m_arvore->setSortingEnabled(false);
    m_arvore->header()->setSectionsClickable(true);
    m_arvore->header()->setStretchLastSection(false);
    connect(m_arvore->header(), &QHeaderView::sectionClicked, this,
            [this](int s) { emit colunaClique(s + 1); });
    connect(m_arvore->header(), &QHeaderView::sectionResized, this, [this](int s, int, int novo) {
        if (m_programatico == 0 && s >= 0 && s < m_colunas.size())
            m_colunas[s].largura = novo;
    });
    m_pilha = new QStackedLayout(this);
    m_pilha->setContentsMargins(0, 0, 0, 0);
    m_pilha->addWidget(m_lista);
    m_pilha->addWidget(m_arvore);
    setFocusProxy(m_lista);
    configuraVistas();
}

ListaVisual::~ListaVisual() = default;

void ListaVisual::defineIcones(ListaImagens* l) {
    if (m_icones)
        disconnect(m_icones, nullptr, this, nullptr);
    m_icones = l;
    if (l)
        connect(l, &ListaImagens::alterada, this, [this] { m_modelo->avisaImagens(); });
    m_modelo->avisaImagens();
}

void ListaVisual::defineIconesPequenos(ListaImagens* l) {
    if (m_pequenos)
        disconnect(m_pequenos, nullptr, this, nullptr);
    m_pequenos = l;
    if (l)
        connect(l, &ListaImagens::alterada, this, [this] { m_modelo->avisaImagens(); });
    m_modelo->avisaImagens();
}

QAbstractItemView* ListaVisual::vistaAtual() const {
    return m_view == 3 ? static_cast<QAbstractItemView*>(m_arvore) : static_cast<QAbstractItemView*>(m_lista);
}

void ListaVisual::configuraVistas() {
    const bool tinhaFoco = m_lista->hasFocus() || m_arvore->hasFocus();
    if (m_view == 3) {
        m_pilha->setCurrentWidget(m_arvore);
        setFocusProxy(m_arvore);
    } else {
        m_lista->setViewMode(m_view == 0 ? QListView::IconMode : QListView::ListMode);
        m_lista->setIconSize(m_view == 0 ? QSize(32, 32) : QSize(16, 16));
        m_lista->setMovement(QListView::Static);
        m_lista->setResizeMode(QListView::Adjust);
        m_lista->setWrapping(true);
        if (m_view == 2)
            m_lista->setFlow(QListView::TopToBottom);
        else if (m_view == 0)
            m_lista->setFlow(m_arrange == 1 ? QListView::TopToBottom : QListView::LeftToRight);
        else
            m_lista->setFlow(QListView::LeftToRight);
        m_pilha->setCurrentWidget(m_lista);
        setFocusProxy(m_lista);
    }
    m_modelo->avisaImagens();
    if (tinhaFoco)
        vistaAtual()->setFocus();
}

void ListaVisual::defineView(int v) {
    if (v < 0 || v > 3)
        ValorInvalido(QStringLiteral("View %1").arg(v));
    m_view = v;
    configuraVistas();
}

void ListaVisual::defineArrange(int a) {
    if (a < 0 || a > 2)
        ValorInvalido(QStringLiteral("Arrange %1").arg(a));
    m_arrange = a;
    configuraVistas();
    m_lista->doItemsLayout();
}

void ListaVisual::defineMultiSelect(bool b) {
    m_multi = b;
    const auto modo = b ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    m_lista->setSelectionMode(modo);
    m_arvore->setSelectionMode(modo);
}

void ListaVisual::defineSortKey(int k) {
    if (k < 0 || (contaColunas() > 0 && k >= contaColunas()) || (contaColunas() == 0 && k != 0))
        ValorInvalido(QStringLiteral("SortKey %1").arg(k));
    m_sortKey = k;
    defineSorted(m_sorted);
}

void ListaVisual::defineSortOrder(int o) {
    if (o < 0 || o > 1)
        ValorInvalido(QStringLiteral("SortOrder %1").arg(o));
    m_sortOrder = o;
    defineSorted(m_sorted);
}

void ListaVisual::defineSorted(bool b) {
    m_sorted = b;
    QHeaderView* h = m_arvore->header();
    h->setSortIndicatorShown(b);
    if (b)
        h->setSortIndicator(m_sortKey, m_sortOrder == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// ----- column headers

void ListaVisual::confereColuna(int i) const {
    if (i < 1 || i > m_colunas.size())
        ForaDosLimites(QStringLiteral("coluna %1").arg(i));
}

int ListaVisual::adicionaColuna(std::optional<int> indice, const QString& chave, const QString& texto) {
    const int pos = indice.value_or(contaColunas() + 1);
    if (pos < 1 || pos > contaColunas() + 1)
        ForaDosLimites(QStringLiteral("coluna %1").arg(pos));
    if (!chave.isEmpty()) {
        for (const Coluna& c : m_colunas) {
            if (c.chave.compare(chave, Qt::CaseInsensitive) == 0)
                throw Erro(ErroChaveNaoExclusiva,
                           QStringLiteral("A chave não é exclusiva na coleção: %1").arg(chave));
        }
    }
    Programatico p(m_programatico);
    // The model always keeps the column of the rows' texts, with or without headers.
    if (!m_colunas.isEmpty())
        m_modelo->insertColumn(pos - 1);
    m_colunas.insert(pos - 1, Coluna{m_proximaColuna++, chave, texto, 100.0, 0, QString()});
    m_modelo->avisaCabecalho();
    aplicaLarguras();
    return pos;
}

void ListaVisual::removeColuna(int i) {
    confereColuna(i);
    Programatico p(m_programatico);
    // Column 0 of the model holds the rows themselves; the sub-items after it shift left.
    if (m_colunas.size() > 1)
        m_modelo->removeColumn(std::max(i - 1, 1));
    m_colunas.removeAt(i - 1);
    m_modelo->avisaCabecalho();
    aplicaLarguras();
}

int ListaVisual::indiceColuna(const QString& chave) const {
    for (qsizetype i = 0; i < m_colunas.size(); ++i) {
        if (!chave.isEmpty() && m_colunas[i].chave.compare(chave, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    }
    throw Erro(ErroElementoNaoEncontrado, QStringLiteral("Elemento não encontrado: coluna %1").arg(chave));
}

quint64 ListaVisual::idColuna(int i) const {
    confereColuna(i);
    return m_colunas[i - 1].id;
}

int ListaVisual::indiceColunaDoId(quint64 id) const {
    for (qsizetype i = 0; i < m_colunas.size(); ++i) {
        if (m_colunas[i].id == id)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

QString ListaVisual::textoColuna(int i) const {
    confereColuna(i);
    return m_colunas[i - 1].texto;
}

void ListaVisual::defineTextoColuna(int i, const QString& t) {
    confereColuna(i);
    m_colunas[i - 1].texto = t;
    m_modelo->avisaCabecalho();
}

QString ListaVisual::chaveColuna(int i) const {
    confereColuna(i);
    return m_colunas[i - 1].chave;
}

void ListaVisual::defineChaveColuna(int i, const QString& c) {
    confereColuna(i);
    for (qsizetype j = 0; j < m_colunas.size(); ++j) {
        if (j != i - 1 && !c.isEmpty() && m_colunas[j].chave.compare(c, Qt::CaseInsensitive) == 0)
            throw Erro(ErroChaveNaoExclusiva,
                       QStringLiteral("A chave não é exclusiva na coleção: %1").arg(c));
    }
    m_colunas[i - 1].chave = c;
}

double ListaVisual::larguraColuna(int i) const {
    confereColuna(i);
    return m_colunas[i - 1].largura;
}

void ListaVisual::defineLarguraColuna(int i, double l) {
    confereColuna(i);
    if (l < 0)
        ValorInvalido(QStringLiteral("Width %1").arg(l));
    m_colunas[i - 1].largura = l;
    aplicaLarguras();
}

void ListaVisual::aplicaLarguras() {
    Programatico p(m_programatico);
    for (qsizetype i = 0; i < m_colunas.size(); ++i)
        m_arvore->header()->resizeSection(static_cast<int>(i), qRound(m_colunas[i].largura));
}

int ListaVisual::alinhamentoColuna(int i) const {
    confereColuna(i);
    return m_colunas[i - 1].alinhamento;
}

void ListaVisual::defineAlinhamentoColuna(int i, int a) {
    confereColuna(i);
    if (a < 0 || a > 2)
        ValorInvalido(QStringLiteral("Alignment %1").arg(a));
    m_colunas[i - 1].alinhamento = a;
    m_modelo->avisaCabecalho();
}

QString ListaVisual::tagColuna(int i) const {
    confereColuna(i);
    return m_colunas[i - 1].tag;
}

void ListaVisual::defineTagColuna(int i, const QString& t) {
    confereColuna(i);
    m_colunas[i - 1].tag = t;
}

// ----- rows

int ListaVisual::contaItens() const {
    return m_modelo->rowCount();
}

QStandardItem* ListaVisual::linha(int i) const {
    if (i < 1 || i > m_modelo->rowCount())
        ForaDosLimites(QStringLiteral("item %1").arg(i));
    return m_modelo->item(i - 1, 0);
}

QStandardItem* ListaVisual::celula(int i, int coluna, bool cria) {
    linha(i);
    QStandardItem* c = m_modelo->item(i - 1, coluna);
    if (!c && cria) {
        c = new QStandardItem();
        c->setEditable(false);
        m_modelo->setItem(i - 1, coluna, c);
    }
    return c;
}

int ListaVisual::adicionaItem(std::optional<int> indice, const QString& chave, const QString& texto) {
    const int pos = indice.value_or(contaItens() + 1);
    if (pos < 1 || pos > contaItens() + 1)
        ForaDosLimites(QStringLiteral("item %1").arg(pos));
    if (!chave.isEmpty() && m_chaves.contains(chaveNormalizada(chave)))
        throw Erro(ErroChaveNaoExclusiva,
                   QStringLiteral("A chave não é exclusiva na coleção: %1").arg(chave));
    auto* it = new QStandardItem(texto);
    it->setEditable(false);
    const quint64 id = m_proximaLinha++;
    it->setData(id, PapelId);
    it->setData(chave, PapelChave);
    it->setData(0, PapelIcone);
    it->setData(0, PapelIconePequeno);
    Programatico p(m_programatico);
    m_modelo->insertRow(pos - 1, QList<QStandardItem*>{it});
    m_linhas.insert(id, it);
    if (!chave.isEmpty())
        m_chaves.insert(chaveNormalizada(chave), id);
    return pos;
}

void ListaVisual::removeItem(int i) {
    QStandardItem* it = linha(i);
    const quint64 id = it->data(PapelId).toULongLong();
    m_linhas.remove(id);
    const QString chave = it->data(PapelChave).toString();
    if (!chave.isEmpty())
        m_chaves.remove(chaveNormalizada(chave));
    Programatico p(m_programatico);
    m_modelo->removeRow(i - 1);
}

void ListaVisual::limpa() {
    Programatico p(m_programatico);
    m_linhas.clear();
    m_chaves.clear();
    m_modelo->removeRows(0, m_modelo->rowCount());
}

int ListaVisual::indiceItem(const QString& chave) const {
    const auto i = m_chaves.constFind(chaveNormalizada(chave));
    if (chave.isEmpty() || i == m_chaves.cend())
        throw Erro(ErroElementoNaoEncontrado, QStringLiteral("Elemento não encontrado: item %1").arg(chave));
    return indiceItemDoId(i.value());
}

quint64 ListaVisual::idItem(int i) const {
    return linha(i)->data(PapelId).toULongLong();
}

int ListaVisual::indiceItemDoId(quint64 id) const {
    QStandardItem* it = m_linhas.value(id, nullptr);
    return it ? it->row() + 1 : 0;
}

QString ListaVisual::textoItem(int i) const {
    return linha(i)->text();
}
void ListaVisual::defineTextoItem(int i, const QString& t) {
    linha(i)->setText(t);
}

QString ListaVisual::subItem(int i, int n) const {
    linha(i);
    if (n < 1 || n >= contaColunas())
        ValorInvalido(QStringLiteral("SubItems(%1)").arg(n));
    const QStandardItem* c = m_modelo->item(i - 1, n);
    return c ? c->text() : QString();
}

void ListaVisual::defineSubItem(int i, int n, const QString& t) {
    linha(i);
    if (n < 1 || n >= contaColunas())
        ValorInvalido(QStringLiteral("SubItems(%1)").arg(n));
    celula(i, n, true)->setText(t);
}

QString ListaVisual::textoCelula(int i, int coluna) const {
    if (coluna == 0)
        return textoItem(i);
    const QStandardItem* c = m_modelo->item(i - 1, coluna);
    return c ? c->text() : QString();
}

QString ListaVisual::chaveItem(int i) const {
    return linha(i)->data(PapelChave).toString();
}

void ListaVisual::defineChaveItem(int i, const QString& c) {
    QStandardItem* it = linha(i);
    const quint64 id = it->data(PapelId).toULongLong();
    if (!c.isEmpty()) {
        const auto outro = m_chaves.constFind(chaveNormalizada(c));
        if (outro != m_chaves.cend() && outro.value() != id)
            throw Erro(ErroChaveNaoExclusiva,
                       QStringLiteral("A chave não é exclusiva na coleção: %1").arg(c));
    }
    const QString antiga = it->data(PapelChave).toString();
    if (!antiga.isEmpty())
        m_chaves.remove(chaveNormalizada(antiga));
    it->setData(c, PapelChave);
    if (!c.isEmpty())
        m_chaves.insert(chaveNormalizada(c), id);
}

QString ListaVisual::tagItem(int i) const {
    return linha(i)->data(PapelTag).toString();
}
void ListaVisual::defineTagItem(int i, const QString& t) {
    linha(i)->setData(t, PapelTag);
}

bool ListaVisual::selecionado(int i) const {
    return m_arvore->selectionModel()->isSelected(linha(i)->index());
}

void ListaVisual::defineSelecionado(int i, bool b) {
    const QModelIndex ind = linha(i)->index();
    Programatico p(m_programatico);
    auto* sel = m_arvore->selectionModel();
    if (b && !m_multi)
        sel->setCurrentIndex(ind, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        sel->select(ind, (b ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                             QItemSelectionModel::Rows);
}

int ListaVisual::iconeItem(int i) const {
    return linha(i)->data(PapelIcone).toInt();
}

void ListaVisual::defineIconeItem(int i, int figura) {
    if (figura < 0 || (m_icones && figura > m_icones->conta()) || (!m_icones && figura != 0))
        ValorInvalido(QStringLiteral("Icon %1").arg(figura));
    linha(i)->setData(figura, PapelIcone);
}

int ListaVisual::iconePequenoItem(int i) const {
    return linha(i)->data(PapelIconePequeno).toInt();
}

void ListaVisual::defineIconePequenoItem(int i, int figura) {
    if (figura < 0 || (m_pequenos && figura > m_pequenos->conta()) || (!m_pequenos && figura != 0))
        ValorInvalido(QStringLiteral("SmallIcon %1").arg(figura));
    linha(i)->setData(figura, PapelIconePequeno);
}

bool ListaVisual::garanteVisivel(int i) {
    vistaAtual()->scrollTo(linha(i)->index());
    return true;
}

void ListaVisual::moveItem(int de, int para) {
    linha(de);
    linha(para);
    if (de == para)
        return;
    Programatico p(m_programatico);
    const QList<QStandardItem*> r = m_modelo->takeRow(de - 1);
    m_modelo->insertRow(para - 1, r);
}

int ListaVisual::itemSelecionado() const {
    const QModelIndex c = m_arvore->selectionModel()->currentIndex();
    return c.isValid() ? c.row() + 1 : 0;
}

void ListaVisual::defineItemSelecionado(int i) {
    Programatico p(m_programatico);
    auto* sel = m_arvore->selectionModel();
    if (i == 0) {
        const QModelIndex c = sel->currentIndex();
        if (c.isValid())
            sel->select(c, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex ind = linha(i)->index();
    sel->setCurrentIndex(ind, (m_multi ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                                  QItemSelectionModel::Rows);
}

void ListaVisual::ordena(int coluna, const std::function<bool(const QString&, const QString&)>& menor,
                         int ordem) {
    if (coluna < 0 || coluna >= std::max(1, contaColunas()))
        ValorInvalido(QStringLiteral("SortKey %1").arg(coluna));
    Programatico p(m_programatico);
    auto* sel = m_arvore->selectionModel();
    QList<QStandardItem*> marcados;
    for (int r = 0; r < m_modelo->rowCount(); ++r) {
        if (sel->isSelected(m_modelo->index(r, 0)))
            marcados.append(m_modelo->item(r, 0));
    }
    QStandardItem* atual =
        sel->currentIndex().isValid() ? m_modelo->item(sel->currentIndex().row(), 0) : nullptr;
    QList<QList<QStandardItem*>> linhas;
    while (m_modelo->rowCount() > 0)
        linhas.append(m_modelo->takeRow(0));
    auto texto = [coluna](const QList<QStandardItem*>& l) {
        return coluna < l.size() && l[coluna] ? l[coluna]->text() : QString();
    };
    std::stable_sort(linhas.begin(), linhas.end(), [&](const auto& a, const auto& b) {
        return ordem == 1 ? menor(texto(b), texto(a)) : menor(texto(a), texto(b));
    });
    for (const auto& l : linhas)
        m_modelo->appendRow(l);
    for (QStandardItem* it : marcados)
        sel->select(it->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (atual)
        sel->setCurrentIndex(atual->index(), QItemSelectionModel::NoUpdate);
    m_sortKey = coluna;
    m_sortOrder = ordem == 1 ? 1 : 0;
    defineSorted(true);
}

// ----- events

bool ListaVisual::eventFilter(QObject* o, QEvent* e) {
    const bool viewport = (o == m_lista->viewport() || o == m_arvore->viewport());
    const bool vista = (o == m_lista || o == m_arvore);
    if (viewport && e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        auto* v = (o == m_lista->viewport()) ? static_cast<QAbstractItemView*>(m_lista)
                                             : static_cast<QAbstractItemView*>(m_arvore);
        int botao = 0;
        switch (m->button()) {
        case Qt::LeftButton:
            botao = 1;
            break;
        case Qt::RightButton:
            botao = 2;
            break;
        case Qt::MiddleButton:
            botao = 4;
            break;
        default:
            break;
        }
        int shift = 0;
        if (m->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (m->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (m->modifiers() & Qt::AltModifier)
            shift |= 4;
        const QPoint pos = m->position().toPoint();
        if (botao == 1) {
            const QModelIndex ind = v->indexAt(pos);
            if (ind.isValid())
                emit itemClique(ind.row() + 1);
            emit clique();
        }
        emit botaoSolto(botao, shift, pos.x(), pos.y());
    } else if (viewport && e->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            emit duploClique();
    } else if (vista && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            emit teclaPressionada(13);
        else if (!k->text().isEmpty() && k->text().at(0).unicode() < 256)
            emit teclaPressionada(k->text().at(0).unicode());
    } else if (vista && e->type() == QEvent::KeyRelease) {
        // Moving through the rows with the keyboard changes the selection as a click does.
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Space:
            emit clique();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace zub::controles
