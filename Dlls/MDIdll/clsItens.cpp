/*
 * Wraps a folder's list of rows in two layers: clsItem stands for one row and clsItens for the
 * whole list. clsItem keeps the row's id rather than its position, and finds the position again on
 * every call, so it follows its row through moves and fails once the row is gone. Every add,
 * remove and clear in clsItens ends by asking the folder to update its actions and refreshing the
 * count label. MontaTotalItens builds that label's text.
 */
#include "Dlls/MDIdll/clsItens.h"

#include "Dlls/MDIdll/Mirvale.h"
#include "Dlls/MDIdll/clsCategorias.h"
#include "Dlls/MDIdll/clsColunas.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/controles/ErrosControles.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

#include <QHash>
#include <QLabel>

namespace zub {

using controles::ListaVisual;

namespace {

// Width of the category field at the front of each row's tag: "S" or "I" plus up to 256
// characters, padded with blanks; the host's tag starts right after it.
constexpr int TamanhoCategoria = 257;

// Trims only plain spaces, not other whitespace; "  ab " gives "ab". It strips the blank padding
// from a stored category key.
QString SemBrancos(const QString& s) {
    qsizetype i = 0;
    qsizetype f = s.size();
    while (i < f && s[i] == QLatin1Char(' '))
        ++i;
    while (f > i && s[f - 1] == QLatin1Char(' '))
        --f;
    return s.mid(i, f - i);
}

// Only a QString variant counts as a text category; any other type goes down the numeric path.
bool EhTexto(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

} // namespace

// ---------------------------------------------------------------------------------------
// clsItem

void clsItem::Inicializa(ListaVisual* lista, int indice, std::shared_ptr<clsCategorias> categorias) {
    if (!lista)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("item"));
    m_lista = lista;
    // Keeps the row's id, not `indice`, so the item still names the same row after rows before it
    // are added, removed or moved.
    m_id = lista->idItem(indice);
    m_categorias = std::move(categorias);
}

int clsItem::indice() const {
    if (!m_lista)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("item"));
    // A 0 from indiceItemDoId means no row has this id any more; positions otherwise start at 1.
    const int i = m_lista->indiceItemDoId(m_id);
    if (i == 0)
        throw Erro(controles::ErroElementoNaoEncontrado,
                   QStringLiteral("Elemento não encontrado: o item foi removido"));
    return i;
}

bool clsItem::EnsureVisible() {
    return m_lista->garanteVisivel(indice());
}

QVariant clsItem::Categoria() const {
    const QString t = m_lista->tagItem(indice());
    // A text category is read back from characters 2 to 257 of the tag, with the padding trimmed.
    // A numeric one is read from the five characters after the "I".
    if (t.startsWith(QLatin1Char('S')))
        return SemBrancos(t.mid(1, TamanhoCategoria - 1));
    return Val(t.mid(1, 5));
}

void clsItem::defineCategoria(const QVariant& v) {
    const int i = indice();
    QString campo;
    if (EhTexto(v)) {
        if (!m_categorias)
            ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("categorias"));
        const QString chave = v.toString();
        // The large and the small picture both take the category's index.
        const int grande = m_categorias->Item(chave).Index();
        const int pequena = m_categorias->Item(chave).Index();
        m_lista->defineIconeItem(i, grande);
        m_lista->defineIconePequenoItem(i, pequena);
        // The key is cut to 256 characters so that "S" plus the key fits in the 257-wide field.
        campo = QLatin1Char('S') + chave.left(TamanhoCategoria - 1);
    } else {
        bool ok = false;
        const double n = v.toDouble(&ok);
        if (!ok)
            ErroMirvale(errosMirvale::TipoIncompativel, QStringLiteral("categoria"));
        // The number is rounded to the nearest integer, so 2.6 gives picture 3 and the field "I3".
        // For 0 only "I" is stored.
        const qint64 inteiro = qRound64(n);
        m_lista->defineIconeItem(i, static_cast<int>(inteiro));
        m_lista->defineIconePequenoItem(i, static_cast<int>(inteiro));
        campo = QLatin1Char('I') + (inteiro == 0 ? QString() : QString::number(inteiro));
    }
    // The field is padded or cut to exactly 257 characters, and the host's part of the old tag is
    // kept behind it. Category "Ab" becomes "SAb" plus 254 blanks, followed by the host tag.
    m_lista->defineTagItem(i, campo.leftJustified(TamanhoCategoria, QLatin1Char(' '), true) +
                                  m_lista->tagItem(i).mid(TamanhoCategoria));
}

QString clsItem::ColText(int ColIndex) const {
    const int i = indice();
    // Column numbers start at 1: column 3 is sub-item 2.
    if (ColIndex == 1)
        return m_lista->textoItem(i);
    return m_lista->subItem(i, ColIndex - 1);
}

void clsItem::defineColText(int ColIndex, const QString& v) {
    const int i = indice();
    if (ColIndex == 1)
        m_lista->defineTextoItem(i, v);
    else
        m_lista->defineSubItem(i, ColIndex - 1, v);
}

bool clsItem::Selected() const {
    return m_lista->selecionado(indice());
}
void clsItem::defineSelected(bool v) {
    m_lista->defineSelecionado(indice(), v);
}
QString clsItem::Key() const {
    return m_lista->chaveItem(indice());
}
void clsItem::defineKey(const QString& v) {
    m_lista->defineChaveItem(indice(), v);
}
int clsItem::Index() const {
    return indice();
}
void clsItem::defineIndex(int v) {
    m_lista->moveItem(indice(), v);
}

QString clsItem::Tag() const {
    // Drops the category field. A tag of 257 characters or fewer gives an empty host tag.
    return m_lista->tagItem(indice()).mid(TamanhoCategoria);
}

void clsItem::defineTag(const QString& v) {
    const int i = indice();
    QString t = m_lista->tagItem(i);
    // A tag shorter than the field, as on a new row, gets a blank field, so the host text always
    // starts at position 258.
    if (t.size() < TamanhoCategoria)
        t = QString(TamanhoCategoria, QLatin1Char(' '));
    m_lista->defineTagItem(i, t.left(TamanhoCategoria) + v);
}

// ---------------------------------------------------------------------------------------
// clsItens

void clsItens::Inicializa(clsPasta* Pasta, ListaVisual* LItens, std::shared_ptr<clsCategorias> Categorias,
                          QLabel* lblTotal) {
    m_pasta = Pasta;
    m_lista = LItens;
    m_categorias = std::move(Categorias);
    m_total = lblTotal;
}

ListaVisual* clsItens::lista() const {
    // Every clsItens call goes through this, so Inicializa must have set both the list and the
    // folder first.
    if (!m_lista || !m_pasta)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("itens"));
    return m_lista;
}

int clsItens::Count() const {
    return lista()->contaItens();
}

void clsItens::atualizaTotal() {
    // The label changes only when the folder shows totals and a label was given.
    if (m_pasta->MostraTotalItens() && m_total)
        m_total->setText(MontaTotalItens(*m_pasta));
}

clsItem clsItens::Add(std::optional<int> Index, std::optional<QString> Key, std::optional<QString> Text,
                      std::optional<QVariant> Categoria) {
    ListaVisual* l = lista();
    // A category key the folder does not know is refused before a row without pictures is left.
    if (Categoria && EhTexto(*Categoria)) {
        if (!m_categorias)
            ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("categorias"));
        m_categorias->Item(Categoria->toString());
    }
    // With no index given, the row goes after the last one (Count + 1).
    const int i = l->adicionaItem(Index.value_or(l->contaItens() + 1), Key.value_or(QString()),
                                  Text.value_or(QString()));
    clsItem item;
    item.Inicializa(l, i, m_categorias);
    if (Categoria)
        item.defineCategoria(*Categoria);
    m_pasta->RemoveSelecao();
    m_pasta->HabilitaAcoes();
    atualizaTotal();
    return item;
}

void clsItens::AddMultiple(const QList<QStringList>& aItens) {
    ListaVisual* l = lista();
    for (const QStringList& linha : aItens) {
        // The column count of every row is checked before any row is added, so one short row adds
        // nothing.
        if (linha.size() < 4)
            ErroMirvale(errosMirvale::Subscrito,
                        QStringLiteral("a linha tem %1 colunas, e não 4").arg(linha.size()));
    }
    for (const QStringList& linha : aItens) {
        if (!m_categorias)
            ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("categorias"));
        m_categorias->Item(linha.at(3));
        std::optional<int> indice;
        // An empty index column becomes no index, which places the row at the end.
        if (!linha.at(0).isEmpty()) {
            bool ok = false;
            indice = linha.at(0).toInt(&ok);
            if (!ok)
                ErroMirvale(errosMirvale::TipoIncompativel, QStringLiteral("índice %1").arg(linha.at(0)));
        }
        const int i = l->adicionaItem(indice, linha.at(1), linha.at(2));
        clsItem item;
        item.Inicializa(l, i, m_categorias);
        item.defineCategoria(linha.at(3));
        // Unlike AddVarios, the actions and the count text are updated after each row.
        m_pasta->HabilitaAcoes();
        atualizaTotal();
    }
}

void clsItens::AddVarios(QList<ItemLote> aItens, std::shared_ptr<const controles::FonteLinhas> fonte) {
    const QList<ItemLote>& itens = aItens;
    // The rows go through the maker overload, each one read from the list by its position.
    AddVarios(
        itens.size(), [&itens](qsizetype i) { return itens[i]; }, std::move(fonte));
}

void clsItens::AddVarios(qsizetype n, const std::function<ItemLote(qsizetype)>& item,
                         std::shared_ptr<const controles::FonteLinhas> fonte) {
    ListaVisual* l = lista();
    // Category keys are required only when there is at least one row to add.
    if (n > 0 && !m_categorias)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("categorias"));
    // A folder's rows fall in a few categories: each one's picture and tag field are made once
    // and shared by its rows.
    struct Categoria {
        int figura;
        QString campo;
    };
    QHash<QString, Categoria> categorias;
    // Rows of one category tend to follow each other: the previous row's is tried first.
    auto c = categorias.constEnd();
    // Each row becomes its list row as it is made.
    l->adicionaItens(
        n,
        [&](qsizetype i) {
            ItemLote it = item(i);
            // For categories A, A, B: the first A is looked up and inserted, the second reuses the
            // cached iterator, and B is looked up again and inserted.
            if (c == categorias.constEnd() || c.key() != it.Categoria)
                c = categorias.constFind(it.Categoria);
            if (c == categorias.constEnd()) {
                // Only the category's single index is taken, and it serves as both the large and
                // the small picture.
                const int figura = m_categorias->Item(it.Categoria).Index();
                const QString campo = (QLatin1Char('S') + it.Categoria.left(TamanhoCategoria - 1))
                                          .leftJustified(TamanhoCategoria, QLatin1Char(' '), true);
                // c is set to the iterator that insert returns, because inserting may move the
                // hash's entries.
                c = categorias.insert(it.Categoria, Categoria{figura, campo});
            }
            controles::ItemNovo novo;
            novo.chave = std::move(it.Key);
            // The padded 257-wide category field goes in front of the host's tag, matching the
            // layout defineCategoria writes.
            novo.prefixoTag = c->campo;
            novo.tag = std::move(it.Tag);
            novo.icone = c->figura;
            novo.iconePequeno = c->figura;
            novo.textos = std::move(it.Textos);
            novo.origem = it.Origem;
            return novo;
        },
        std::move(fonte));
    m_pasta->RemoveSelecao();
    m_pasta->HabilitaAcoes();
    atualizaTotal();
}

clsItem clsItens::Item(int Index) const {
    clsItem item;
    item.Inicializa(lista(), Index, m_categorias);
    return item;
}

clsItem clsItens::Item(const QString& Index) const {
    return Item(lista()->indiceItem(Index));
}

void clsItens::Remove(int Index) {
    ListaVisual* l = lista();
    // With multi-select on, Index is ignored and every selected row is removed. The walk runs from
    // the last row back, so a removal does not shift the rows not yet visited.
    if (m_pasta->MultiSelect()) {
        int removidos = 0;
        int primeiro = 0;
        for (int r = l->contaItens(); r >= 1; --r) {
            if (l->selecionado(r)) {
                if (primeiro == 0)
                    primeiro = r;
                l->removeItem(r);
                ++removidos;
            }
        }
        // primeiro is the highest selected row. For rows 3, 5 and 7, removidos is 3 and row 5 is
        // selected next; a single removed row selects its own position.
        m_pasta->SelecionaProximoItem(removidos <= 1 ? primeiro : primeiro - removidos + 1);
    } else {
        l->removeItem(Index);
        m_pasta->RemoveSelecao();
        m_pasta->SelecionaProximoItem(Index);
    }
    m_pasta->HabilitaAcoes();
    atualizaTotal();
}

void clsItens::Remove(const QString& Index) {
    Remove(lista()->indiceItem(Index));
}

void clsItens::Clear() {
    lista()->limpa();
    m_pasta->HabilitaAcoes();
    atualizaTotal();
}

QString MontaTotalItens(const clsPasta& p) {
    const int n = p.Itens()->Count();
    const bool fem = p.Genero() == gpFeminino;
    const QString fim = QStringLiteral(" encontrad");
    // Zero uses "Nenhum"/"Nenhuma" with the singular caption, one uses the singular caption, and
    // more use Plural. For 12 feminine rows with the plural "Consultas Médicas" it gives "12
    // Consultas Médicas encontradas."
    if (n == 0)
        return QStringLiteral("Nenhum") + (fem ? QStringLiteral("a") : QString()) + QLatin1Char(' ') +
               p.Caption() + fim + (fem ? QStringLiteral("a") : QStringLiteral("o")) + QLatin1Char('.');
    if (n == 1)
        return QStringLiteral("1 ") + p.Caption() + fim + (fem ? QStringLiteral("a") : QStringLiteral("o")) +
               QLatin1Char('.');
    return QString::number(n) + QLatin1Char(' ') + p.Plural() + fim +
           (fem ? QStringLiteral("as") : QStringLiteral("os")) + QLatin1Char('.');
}

} // namespace zub
