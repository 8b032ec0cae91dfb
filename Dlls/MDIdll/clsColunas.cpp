/*
 * Gives the headers of a list view a column interface and measures a new column's width with a
 * label. A column wrapper keeps the header's id and finds its current position on each access,
 * raising ErroElementoNaoEncontrado once the header is gone. Every property reads or writes the
 * list through that position. TypeCol, NumCharac and TextOrganizarIcones are fixed-width fields of
 * the header tag, rewritten in place by Sobrescreve so the other fields stay.
 */
#include "Dlls/MDIdll/clsColunas.h"

#include "Dlls/MDIdll/Mirvale.h"
#include "Dlls/MDIdll/controles/ErrosControles.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

#include <QLabel>

namespace zub {

using controles::ListaVisual;

namespace {

// Format with a pattern of zeros: at least `largura` digits.
QString Zeros(int v, int largura) {
    // The sign goes before the padded digits, outside the width: Zeros(7, 3) is "007" and
    // Zeros(-5, 3) is "-005".
    const QString d = QString::number(qAbs(static_cast<qint64>(v))).rightJustified(largura, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + d : d;
}

// Writes `texto` over the positions from `inicio` (1-based), cut at `largura` characters,
// padding the tag with blanks when it is shorter.
QString Sobrescreve(QString tag, int inicio, int largura, const QString& texto) {
    const QString parte = texto.left(largura);
    // With tag "008   0", inicio 4, largura 4 and texto "0012", fim is 7, no padding is needed and
    // the result is "0080012". On an empty tag with inicio 1 and "005", the tag is first padded to
    // three blanks.
    const int fim = inicio - 1 + static_cast<int>(parte.size());
    if (tag.size() < fim)
        tag = tag.leftJustified(fim, QLatin1Char(' '));
    tag.replace(inicio - 1, parte.size(), parte);
    return tag;
}

constexpr int TamanhoOrganizar = 50;

} // namespace

// ---------------------------------------------------------------------------------------
// clsColuna

void clsColuna::Inicializa(ListaVisual* lista, int indice) {
    if (!lista)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("coluna"));
    m_lista = lista;
    // The id, not the position, is kept, so the wrapper follows the header when others are
    // removed.
    m_id = lista->idColuna(indice);
}

int clsColuna::indice() const {
    if (!m_lista)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("coluna"));
    const int i = m_lista->indiceColunaDoId(m_id);
    if (i == 0)
        throw Erro(controles::ErroElementoNaoEncontrado,
                   QStringLiteral("Elemento não encontrado: a coluna foi removida"));
    return i;
}

int clsColuna::Index() const {
    return indice();
}
void clsColuna::defineIndex(int v) {
    ErroMirvale(errosMirvale::SomenteLeitura, QStringLiteral("Index %1").arg(v));
}
int clsColuna::Alignment() const {
    return m_lista->alinhamentoColuna(indice());
}
void clsColuna::defineAlignment(int v) {
    m_lista->defineAlinhamentoColuna(indice(), v);
}
QString clsColuna::Key() const {
    return m_lista->chaveColuna(indice());
}
void clsColuna::defineKey(const QString& v) {
    m_lista->defineChaveColuna(indice(), v);
}
QString clsColuna::Text() const {
    return m_lista->textoColuna(indice());
}
void clsColuna::defineText(const QString& v) {
    m_lista->defineTextoColuna(indice(), v);
}
double clsColuna::Width() const {
    return m_lista->larguraColuna(indice());
}
void clsColuna::defineWidth(double v) {
    m_lista->defineLarguraColuna(indice(), v);
}
QString clsColuna::tag() const {
    return m_lista->tagColuna(indice());
}
void clsColuna::defineTag(const QString& t) {
    m_lista->defineTagColuna(indice(), t);
}

int clsColuna::TypeCol() const {
    return static_cast<int>(Val(tag().left(3)));
}
void clsColuna::defineTypeCol(int v) {
    // Only positions 1-3 are rewritten, so 5 on "008   0" gives "005   0".
    defineTag(Sobrescreve(tag(), 1, 3, Zeros(v, 3)));
}
int clsColuna::NumCharac() const {
    // mid(3, 4) is positions 4-7: either four digits or the "   0" that Add writes when no width
    // was given.
    return static_cast<int>(Val(tag().mid(3, 4)));
}
void clsColuna::defineNumCharac(int v) {
    defineTag(Sobrescreve(tag(), 4, 4, Zeros(v, 4)));
}

QString clsColuna::TextOrganizarIcones() const {
    const QString t = tag();
    // A tag of seven characters or fewer has no text field, so the text is empty.
    return t.size() < 8 ? QString() : t.mid(7, TamanhoOrganizar);
}

void clsColuna::defineTextOrganizarIcones(const QString& v) {
    QString t = tag();
    // This padding and the padding in Sobrescreve let the field start at position 8 even on a
    // short tag.
    if (t.size() < TamanhoOrganizar)
        t += QString(TamanhoOrganizar, QLatin1Char(' '));
    // The whole field is written, so nothing of a longer earlier text stays behind.
    defineTag(Sobrescreve(t, 8, TamanhoOrganizar, v.left(TamanhoOrganizar).leftJustified(TamanhoOrganizar)));
}

// ---------------------------------------------------------------------------------------
// clsColunas

void clsColunas::Inicializa(ListaVisual* lvwColunas, QLabel* lblLabel) {
    m_lista = lvwColunas;
    m_rotulo = lblLabel;
}

ListaVisual* clsColunas::lista() const {
    if (!m_lista)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("colunas"));
    return m_lista;
}

int clsColunas::Count() const {
    return lista()->contaColunas();
}

clsColuna clsColunas::Add(std::optional<int> Index, std::optional<QString> Key, std::optional<QString> Text,
                          std::optional<int> TypeCol, std::optional<int> NumCharac) {
    ListaVisual* l = lista();
    if (!m_rotulo)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("rótulo das colunas"));
    const int i = l->adicionaColuna(Index, Key.value_or(QString()), Text.value_or(QString()));
    // TypeCol decides the measured text, the alignment and the first tag field.
    const int tipo = TypeCol.value_or(8);

    QString medida;
    if (NumCharac) {
        // round(n x 0.2) capital "O" and round(n x 0.8) small "o", in whole numbers.
        const int n = *NumCharac;
        // NumCharac 10 gives 2 "O" and 8 "o". NumCharac 3 gives (6+5)/10 = 1 and (24+5)/10 = 2, so
        // "Ooo".
        medida = QString((2 * n + 5) / 10, QLatin1Char('O')) + QString((8 * n + 5) / 10, QLatin1Char('o'));
    } else if (tipo == 7) {
        medida = QStringLiteral("99/99/9999");
    } else {
        medida = Text.value_or(QString());
    }
    // The label's own caption is put back after measuring, and adjustSize runs again so the label
    // regains its size.
    const QString antes = m_rotulo->text();
    m_rotulo->setText(medida);
    m_rotulo->adjustSize();
    const int largura = m_rotulo->sizeHint().width();
    m_rotulo->setText(antes);
    m_rotulo->adjustSize();
    l->defineLarguraColuna(i, largura);

    // Types 2, 4, 5 and 7 get alignment 1; any other type, including the default 8, gets 0.
    l->defineAlinhamentoColuna(i, (tipo == 2 || tipo == 4 || tipo == 5 || tipo == 7) ? 1 : 0);
    // TypeCol 7 with no NumCharac gives "007   0"; TypeCol 2 with NumCharac 12 gives "0020012".
    l->defineTagColuna(i, Zeros(tipo, 3) + (NumCharac ? Zeros(*NumCharac, 4) : QStringLiteral("   0")));
    // Only when the list has just this one column, so adding later columns leaves the order alone.
    if (l->contaColunas() == 1)
        l->defineSortOrder(0);
    clsColuna c;
    c.Inicializa(l, i);
    return c;
}

clsColuna clsColunas::Item(int Index) const {
    clsColuna c;
    c.Inicializa(lista(), Index);
    return c;
}

clsColuna clsColunas::Item(const QString& Index) const {
    // Resolves the key to a position and binds to it the same way Item(int) does.
    return Item(lista()->indiceColuna(Index));
}

void clsColunas::Remove(int Index) {
    lista()->removeColuna(Index);
}
void clsColunas::Remove(const QString& Index) {
    lista()->removeColuna(lista()->indiceColuna(Index));
}

} // namespace zub
