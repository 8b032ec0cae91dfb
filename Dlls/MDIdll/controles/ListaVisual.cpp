#include "Dlls/MDIdll/controles/ListaVisual.h"

#include "Dlls/MDIdll/controles/ModeloLista.h"
#include "plataforma/Erro.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <type_traits>

namespace zub::controles {

namespace {
// Keeps the list's own changes of selection and order from looking like the user's.
struct Programatico {
    explicit Programatico(int& c) : c(c) { ++c; }
    ~Programatico() { --c; }
    int& c;
};

// A view that tells of a released mouse button once it has changed its selection: a click on
// one of several selected rows selects it alone only on the release, and what follows the
// click (the actions a folder enables) must see that selection, not the one before.
template <class Vista> class VistaQueAvisaSoltura : public Vista {
public:
    using Aviso = std::function<void(QAbstractItemView*, QMouseEvent*)>;
    VistaQueAvisaSoltura(Aviso aviso, QWidget* pai) : Vista(pai), m_aviso(std::move(aviso)) {}
    // Told each time the view has laid its rows out.
    std::function<void()> aoDispor;

    // A new layout of the rows, done before the view next draws or places one.
    void dispoeDepois() { Vista::scheduleDelayedItemsLayout(); }

    void doItemsLayout() override {
        if constexpr (std::is_same_v<Vista, QListView>) {
            // Rows that cannot fit the view will bring in its scroll bar, which narrows the
            // view and makes it lay every row out a second time: the bar comes in first, so the
            // rows are laid out once, at the width they keep. Their area exceeding the view's is
            // enough to know; when it does not, the view does as before.
            const Qt::Orientation o = this->flow() == QListView::LeftToRight ? Qt::Vertical : Qt::Horizontal;
            const auto politica = [&] {
                return o == Qt::Vertical ? this->verticalScrollBarPolicy()
                                         : this->horizontalScrollBarPolicy();
            };
            const auto definePolitica = [&](Qt::ScrollBarPolicy p) {
                if (o == Qt::Vertical)
                    this->setVerticalScrollBarPolicy(p);
                else
                    this->setHorizontalScrollBarPolicy(p);
            };
            QScrollBar* barra = o == Qt::Vertical ? this->verticalScrollBar() : this->horizontalScrollBar();
            if (this->isWrapping() && this->isVisible() && politica() == Qt::ScrollBarAsNeeded &&
                !barra->isVisible() && naoCabem()) {
                definePolitica(Qt::ScrollBarAlwaysOn);
                Vista::doItemsLayout();
                definePolitica(Qt::ScrollBarAsNeeded);
            } else {
                Vista::doItemsLayout();
            }
        } else {
            Vista::doItemsLayout();
        }
        if (aoDispor)
            aoDispor();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        Vista::mouseReleaseEvent(e);
        m_aviso(this, e);
    }

private:
    // Whether the rows, all of the size of the last one, cover more than the view's area.
    bool naoCabem() const {
        QAbstractItemModel* m = this->model();
        const qint64 linhas = m ? m->rowCount(this->rootIndex()) : 0;
        if (linhas == 0)
            return false;
        const QSize item = this->sizeHintForIndex(m->index(int(linhas - 1), 0, this->rootIndex()));
        const QSize vista = this->viewport()->size();
        return qint64(item.width()) * item.height() * linhas > qint64(vista.width()) * vista.height();
    }

    Aviso m_aviso;
};

} // namespace

ListaVisual::ListaVisual(QWidget* pai) : QWidget(pai) {
    m_modelo = new ModeloLista(this);
    const auto soltou = [this](QAbstractItemView* v, QMouseEvent* m) { avisaSoltura(v, m); };
    auto* icones = new VistaQueAvisaSoltura<QListView>(soltou, this);
    icones->aoDispor = [this] { m_linhasPorDispor = false; };
    m_lista = icones;
    m_arvore = new VistaQueAvisaSoltura<QTreeView>(soltou, this);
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
    // Every row has the size of the last one: laying out the icon views does not measure each
    // row, which on a folder of tens of thousands of rows took longer than reading them.
    m_lista->setUniformItemSizes(true);
    // That size is measured on the last row when the view lays its rows out; a last row that gets
    // its picture or its text afterwards (the first row of an empty folder is added, then given
    // its category and fields) would keep the size of an empty row, a clipped dot without its
    // caption: the rows are laid out again once the changes are in. A change made while the
    // view's own layout of new rows is still due needs none (that layout measures the row as it
    // is then), nor does a change of every row at once (new pictures, a new display mode), which
    // the view lays out itself: on a list of tens of thousands of rows, a second layout costs as
    // much as the rest of the fill or of a note's save.
    const auto porDispor = [this] { m_linhasPorDispor = true; };
    connect(m_modelo, &QAbstractItemModel::rowsInserted, this, porDispor);
    connect(m_modelo, &QAbstractItemModel::rowsRemoved, this, porDispor);
    connect(m_modelo, &QAbstractItemModel::modelReset, this, porDispor);
    connect(m_modelo, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& inicio, const QModelIndex& fim) {
                if (m_relayoutPedido || m_linhasPorDispor || fim.row() < m_modelo->rowCount() - 1 ||
                    inicio.row() != fim.row())
                    return;
                m_relayoutPedido = true;
                QTimer::singleShot(0, this, [this] {
                    m_relayoutPedido = false;
                    if (m_view != 3)
                        m_lista->doItemsLayout();
                });
            });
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
    // The icon view lays its rows out anew before it next draws or places a row; not at once,
    // which on a folder of tens of thousands of rows being opened would be a layout more.
    static_cast<VistaQueAvisaSoltura<QListView>*>(m_lista)->dispoeDepois();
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
        m_modelo->insereColuna(pos - 1);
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
        m_modelo->removeColuna(std::max(i - 1, 1));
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

int ListaVisual::linha(int i) const {
    if (i < 1 || i > m_modelo->rowCount())
        ForaDosLimites(QStringLiteral("item %1").arg(i));
    return i - 1;
}

int ListaVisual::adicionaItem(std::optional<int> indice, const QString& chave, const QString& texto) {
    const int pos = indice.value_or(contaItens() + 1);
    if (pos < 1 || pos > contaItens() + 1)
        ForaDosLimites(QStringLiteral("item %1").arg(pos));
    if (!chave.isEmpty() && m_chaves.contains(chaveNormalizada(chave)))
        throw Erro(ErroChaveNaoExclusiva,
                   QStringLiteral("A chave não é exclusiva na coleção: %1").arg(chave));
    LinhaLista l;
    l.id = m_proximaLinha++;
    l.chave = chave;
    l.celulas = {texto};
    Programatico p(m_programatico);
    m_modelo->insereLinha(pos - 1, l);
    if (!chave.isEmpty())
        m_chaves.insert(chaveNormalizada(chave), l.id);
    return pos;
}

int ListaVisual::adicionaItens(QList<ItemNovo> itens, std::shared_ptr<const FonteLinhas> fonte) {
    return adicionaItens(
        itens.size(), [&itens](qsizetype i) { return std::move(itens[i]); }, std::move(fonte));
}

int ListaVisual::adicionaItens(qsizetype n, const std::function<ItemNovo(qsizetype)>& item,
                               std::shared_ptr<const FonteLinhas> fonte) {
    const int primeira = contaItens() + 1;
    const int colunas = std::max(1, contaColunas());
    const quint64 primeiroId = m_proximaLinha;
    QList<LinhaLista> linhas;
    linhas.reserve(n);
    m_chaves.reserve(m_chaves.size() + n);
    // The keys go into the index as the rows are made; a refused batch takes its own out again.
    // A key met again is told once every row has passed its other checks, as those come first.
    qsizetype repetida = -1;
    QString chaveRepetida;
    const auto desfaz = [&] {
        for (const LinhaLista& l : linhas) {
            if (l.chave.isEmpty())
                continue;
            const auto k = m_chaves.constFind(chaveNormalizada(l.chave));
            if (k != m_chaves.cend() && k.value() == l.id)
                m_chaves.remove(chaveNormalizada(l.chave));
        }
    };
    try {
        for (qsizetype i = 0; i < n; ++i) {
            ItemNovo it = item(i);
            const qsizetype textos = it.origem >= 0 ? (fonte ? fonte->colunas() : -1) : it.textos.size();
            if (it.origem >= 0 && (!fonte || it.origem >= fonte->conta()))
                ForaDosLimites(QStringLiteral("origem %1").arg(it.origem));
            if (textos > colunas)
                ValorInvalido(QStringLiteral("SubItems(%1)").arg(textos - 1));
            confereIcone(it.icone, false);
            confereIcone(it.iconePequeno, true);
            LinhaLista l;
            l.id = primeiroId + quint64(i);
            if (!it.chave.isEmpty() && repetida < 0) {
                const qsizetype antes = m_chaves.size();
                quint64& id = m_chaves[chaveNormalizada(it.chave)];
                if (m_chaves.size() != antes) {
                    id = l.id;
                } else {
                    repetida = i;
                    chaveRepetida = it.chave;
                }
            }
            if (it.origem >= 0) {
                l.fonte = fonte.get();
                l.origem = it.origem;
            }
            l.chave = std::move(it.chave);
            l.prefixoTag = std::move(it.prefixoTag);
            l.tag = std::move(it.tag);
            l.icone = it.icone;
            l.iconePequeno = it.iconePequeno;
            l.celulas = std::move(it.textos);
            linhas.append(std::move(l));
        }
    } catch (...) {
        desfaz();
        throw;
    }
    if (repetida >= 0) {
        desfaz();
        throw Erro(ErroChaveNaoExclusiva,
                   QStringLiteral("A chave não é exclusiva na coleção: %1").arg(chaveRepetida));
    }
    m_proximaLinha += quint64(n);
    Programatico p(m_programatico);
    m_modelo->acrescentaLinhas(std::move(linhas), std::move(fonte));
    return primeira;
}

void ListaVisual::removeItem(int i) {
    const int r = linha(i);
    const QString chave = m_modelo->linha(r).chave;
    if (!chave.isEmpty())
        m_chaves.remove(chaveNormalizada(chave));
    Programatico p(m_programatico);
    m_modelo->removeLinha(r);
}

void ListaVisual::limpa() {
    Programatico p(m_programatico);
    m_chaves.clear();
    m_modelo->limpa();
}

int ListaVisual::indiceItem(const QString& chave) const {
    const auto i = m_chaves.constFind(chaveNormalizada(chave));
    if (chave.isEmpty() || i == m_chaves.cend())
        throw Erro(ErroElementoNaoEncontrado, QStringLiteral("Elemento não encontrado: item %1").arg(chave));
    return indiceItemDoId(i.value());
}

quint64 ListaVisual::idItem(int i) const {
    return m_modelo->linha(linha(i)).id;
}

int ListaVisual::indiceItemDoId(quint64 id) const {
    return m_modelo->posicaoDoId(id) + 1;
}

QString ListaVisual::textoItem(int i) const {
    return m_modelo->linha(linha(i)).celula(0);
}

void ListaVisual::defineTextoItem(int i, const QString& t) {
    defineTextoCelula(linha(i), 0, t);
}

void ListaVisual::defineTextoCelula(int r, int coluna, const QString& t) {
    LinhaLista& l = m_modelo->desligaLinha(r);
    if (l.celulas.size() <= coluna)
        l.celulas.resize(coluna + 1);
    l.celulas[coluna] = t;
    m_modelo->avisaLinha(r, coluna, {Qt::DisplayRole, Qt::EditRole});
}

QString ListaVisual::subItem(int i, int n) const {
    const int r = linha(i);
    if (n < 1 || n >= contaColunas())
        ValorInvalido(QStringLiteral("SubItems(%1)").arg(n));
    return m_modelo->linha(r).celula(n);
}

void ListaVisual::defineSubItem(int i, int n, const QString& t) {
    const int r = linha(i);
    if (n < 1 || n >= contaColunas())
        ValorInvalido(QStringLiteral("SubItems(%1)").arg(n));
    defineTextoCelula(r, n, t);
}

QString ListaVisual::textoCelula(int i, int coluna) const {
    return m_modelo->linha(linha(i)).celula(coluna);
}

QString ListaVisual::chaveItem(int i) const {
    return m_modelo->linha(linha(i)).chave;
}

void ListaVisual::defineChaveItem(int i, const QString& c) {
    const int r = linha(i);
    LinhaLista& l = m_modelo->alteraLinha(r);
    if (!c.isEmpty()) {
        const auto outro = m_chaves.constFind(chaveNormalizada(c));
        if (outro != m_chaves.cend() && outro.value() != l.id)
            throw Erro(ErroChaveNaoExclusiva,
                       QStringLiteral("A chave não é exclusiva na coleção: %1").arg(c));
    }
    if (!l.chave.isEmpty())
        m_chaves.remove(chaveNormalizada(l.chave));
    l.chave = c;
    if (!c.isEmpty())
        m_chaves.insert(chaveNormalizada(c), l.id);
    m_modelo->avisaLinha(r, 0, {PapelChave});
}

QString ListaVisual::tagItem(int i) const {
    return m_modelo->linha(linha(i)).tagInteira();
}

void ListaVisual::defineTagItem(int i, const QString& t) {
    const int r = linha(i);
    LinhaLista& l = m_modelo->desligaLinha(r);
    l.prefixoTag.clear();
    l.tag = t;
    m_modelo->avisaLinha(r, 0, {PapelTag});
}

bool ListaVisual::selecionado(int i) const {
    return m_arvore->selectionModel()->isSelected(m_modelo->index(linha(i), 0));
}

void ListaVisual::defineSelecionado(int i, bool b) {
    const QModelIndex ind = m_modelo->index(linha(i), 0);
    Programatico p(m_programatico);
    auto* sel = m_arvore->selectionModel();
    if (b && !m_multi)
        sel->setCurrentIndex(ind, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        sel->select(ind, (b ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                             QItemSelectionModel::Rows);
}

void ListaVisual::limpaSelecao() {
    Programatico p(m_programatico);
    m_arvore->selectionModel()->clearSelection();
}

int ListaVisual::contaSelecionados(int limite) const {
    // A row counts as selected as selecionado() sees it, by its first cell; the stretches of a
    // selection do not overlap, but a row is counted once even if two of them held it.
    QList<int> linhas;
    for (const QItemSelectionRange& r : m_arvore->selectionModel()->selection()) {
        if (!r.isValid() || r.left() > 0)
            continue;
        for (int l = r.top(); l <= r.bottom() && linhas.size() < limite; ++l) {
            if (!linhas.contains(l))
                linhas.append(l);
        }
        if (linhas.size() >= limite)
            break;
    }
    return static_cast<int>(linhas.size());
}

void ListaVisual::confereIcone(int figura, bool pequeno) const {
    const ListaImagens* imagens = pequeno ? m_pequenos.data() : m_icones.data();
    if (figura < 0 || (imagens && figura > imagens->conta()) || (!imagens && figura != 0))
        ValorInvalido((pequeno ? QStringLiteral("SmallIcon %1") : QStringLiteral("Icon %1")).arg(figura));
}

int ListaVisual::iconeItem(int i) const {
    return m_modelo->linha(linha(i)).icone;
}

void ListaVisual::defineIconeItem(int i, int figura) {
    const int r = linha(i);
    confereIcone(figura, false);
    m_modelo->alteraLinha(r).icone = figura;
    m_modelo->avisaLinha(r, 0, {PapelIcone, Qt::DecorationRole});
}

int ListaVisual::iconePequenoItem(int i) const {
    return m_modelo->linha(linha(i)).iconePequeno;
}

void ListaVisual::defineIconePequenoItem(int i, int figura) {
    const int r = linha(i);
    confereIcone(figura, true);
    m_modelo->alteraLinha(r).iconePequeno = figura;
    m_modelo->avisaLinha(r, 0, {PapelIconePequeno, Qt::DecorationRole});
}

bool ListaVisual::garanteVisivel(int i) {
    vistaAtual()->scrollTo(m_modelo->index(linha(i), 0));
    return true;
}

void ListaVisual::moveItem(int de, int para) {
    linha(de);
    linha(para);
    if (de == para)
        return;
    Programatico p(m_programatico);
    // The row leaves and comes back at its new place, as a new row of the views would.
    LinhaLista l = m_modelo->removeLinha(de - 1);
    m_modelo->insereLinha(para - 1, std::move(l));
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
    const QModelIndex ind = m_modelo->index(linha(i), 0);
    sel->setCurrentIndex(ind, (m_multi ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                                  QItemSelectionModel::Rows);
}

void ListaVisual::ordena(int coluna, const std::function<bool(const QString&, const QString&)>& menor,
                         int ordem) {
    if (coluna < 0 || coluna >= std::max(1, contaColunas()))
        ValorInvalido(QStringLiteral("SortKey %1").arg(coluna));
    Programatico p(m_programatico);
    // The texts are made once each, not at every comparison. The selection and the current
    // row follow their rows to their new places.
    QList<QString> textos;
    textos.reserve(contaItens());
    for (int r = 0; r < contaItens(); ++r)
        textos.append(m_modelo->linha(r).celula(coluna));
    m_modelo->ordena(
        [&](int a, int b) { return ordem == 1 ? menor(textos[b], textos[a]) : menor(textos[a], textos[b]); });
    m_sortKey = coluna;
    m_sortOrder = ordem == 1 ? 1 : 0;
    defineSorted(true);
}

// ----- events

void ListaVisual::avisaSoltura(QAbstractItemView* v, QMouseEvent* m) {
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
}

bool ListaVisual::eventFilter(QObject* o, QEvent* e) {
    const bool viewport = (o == m_lista->viewport() || o == m_arvore->viewport());
    const bool vista = (o == m_lista || o == m_arvore);
    if (viewport && e->type() == QEvent::MouseButtonDblClick) {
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
