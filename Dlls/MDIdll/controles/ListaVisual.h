// The list view of the folder windows and of the forms that list rows, over Qt item views:
// rows with a key, a text, sub-items, a tag, a selection and large and small pictures taken
// from two image lists; column headers with key, text, width, alignment and tag; the four
// display modes (0 large icons, 1 small icons, 2 list, 3 details) and the automatic
// arrangement. Positions are 1-based. It raises the events
// a window passes on (click, item click, column click, double click, key press, mouse-button
// release) as signals, and works the same on the offscreen platform.
//
// Errors (zub::Erro): 35600 index out of range, 35601 key not found, 35602 key not unique,
// 380 a property value the control refuses, 449 a picture missing.
#pragma once

#include "Dlls/MDIdll/controles/ErrosControles.h"
#include "Dlls/MDIdll/controles/ListaImagens.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QListView;
class QTreeView;
class QAbstractItemView;
class QMouseEvent;
class QStackedLayout;

namespace zub::controles {

class ModeloLista;

// Rows whose texts and tags another part of the program keeps, made when the list asks for
// them: a list of thousands of rows shows a few dozen.
class FonteLinhas {
public:
    virtual ~FonteLinhas() = default;
    virtual int conta() const = 0;
    virtual int colunas() const = 0;
    // The text of 0-based column `coluna` of row `linha`; empty past the last column.
    virtual QString texto(int linha, int coluna) const = 0;
    virtual QString tag(int linha) const = 0;
};

// A row to append with adicionaItens: its key (empty: none), its tag (`prefixoTag` followed
// by `tag`; rows that share the leading part share its text), its large and small pictures
// and the texts of its cells (the row's text, then its sub-items). With `origem` set, the texts
// and `tag` are that row of the batch's source instead.
struct ItemNovo {
    QString chave;
    QString prefixoTag;
    QString tag;
    int icone = 0;
    int iconePequeno = 0;
    QList<QString> textos;
    int origem = -1;
};

class ListaVisual : public QWidget {
    Q_OBJECT
public:
    explicit ListaVisual(QWidget* pai = nullptr);
    ~ListaVisual() override;

    void defineIcones(ListaImagens* l);
    void defineIconesPequenos(ListaImagens* l);
    ListaImagens* icones() const { return m_icones; }
    ListaImagens* iconesPequenos() const { return m_pequenos; }

    int view() const { return m_view; }
    void defineView(int v);
    int arrange() const { return m_arrange; }
    void defineArrange(int a);
    bool multiSelect() const { return m_multi; }
    void defineMultiSelect(bool b);
    int sortKey() const { return m_sortKey; }
    void defineSortKey(int k);
    int sortOrder() const { return m_sortOrder; }
    void defineSortOrder(int o);
    bool sorted() const { return m_sorted; }
    void defineSorted(bool b);
    QString tag() const { return m_tag; }
    void defineTag(const QString& t) { m_tag = t; }

    // Column headers.
    int contaColunas() const { return static_cast<int>(m_colunas.size()); }
    int adicionaColuna(std::optional<int> indice, const QString& chave, const QString& texto);
    void removeColuna(int indice);
    int indiceColuna(const QString& chave) const; // 35601
    quint64 idColuna(int indice) const;
    int indiceColunaDoId(quint64 id) const; // 0 when gone
    QString textoColuna(int i) const;
    void defineTextoColuna(int i, const QString& t);
    QString chaveColuna(int i) const;
    void defineChaveColuna(int i, const QString& c);
    double larguraColuna(int i) const;
    void defineLarguraColuna(int i, double l);
    int alinhamentoColuna(int i) const; // 0 left, 1 right, 2 centre
    void defineAlinhamentoColuna(int i, int a);
    QString tagColuna(int i) const;
    void defineTagColuna(int i, const QString& t);

    // Rows.
    int contaItens() const;
    int adicionaItem(std::optional<int> indice, const QString& chave, const QString& texto);
    // Appends the rows at the end in one step; the position of the first. All of them are
    // checked first (35602 for a key already in the list or repeated among them, 380 for a
    // picture the image lists do not have or for more texts than columns, 35600 for a row the
    // source does not have): a refused batch adds nothing.
    int adicionaItens(QList<ItemNovo> itens, std::shared_ptr<const FonteLinhas> fonte = {});
    // The same for `n` rows that `item` hands over one at a time (row 0 first): each becomes its
    // list row at once, so that a batch of tens of thousands of rows is held once, not twice.
    int adicionaItens(qsizetype n, const std::function<ItemNovo(qsizetype)>& item,
                      std::shared_ptr<const FonteLinhas> fonte = {});
    void removeItem(int indice);
    void limpa();
    int indiceItem(const QString& chave) const; // 35601
    quint64 idItem(int indice) const;
    int indiceItemDoId(quint64 id) const; // 0 when the row is gone
    QString textoItem(int i) const;
    void defineTextoItem(int i, const QString& t);
    // Sub-item n (1 to columns - 1); 380 outside.
    QString subItem(int i, int n) const;
    void defineSubItem(int i, int n, const QString& t);
    QString chaveItem(int i) const;
    void defineChaveItem(int i, const QString& c);
    QString tagItem(int i) const;
    void defineTagItem(int i, const QString& t);
    bool selecionado(int i) const;
    void defineSelecionado(int i, bool b);
    // Unselects every row in one step; the current row stays where it is.
    void limpaSelecao();
    // How many rows are selected, counted up to `limite`: the work follows the selected
    // stretches of rows, not the list's length.
    int contaSelecionados(int limite) const;
    int iconeItem(int i) const;
    void defineIconeItem(int i, int figura);
    int iconePequenoItem(int i) const;
    void defineIconePequenoItem(int i, int figura);
    bool garanteVisivel(int i);
    void moveItem(int de, int para);
    // The row the list reports as its selected one (its current row); 0 when none.
    int itemSelecionado() const;
    // Makes row i the selected row (0: none).
    void defineItemSelecionado(int i);
    // Orders the rows by the texts of 0-based column `coluna` with `menor`; ordem 1 descending.
    void ordena(int coluna, const std::function<bool(const QString&, const QString&)>& menor, int ordem);
    // Text of 0-based column `coluna` of row i: the row's text or a sub-item.
    QString textoCelula(int i, int coluna) const;

    QListView* vistaIcones() const { return m_lista; }
    QTreeView* vistaDetalhes() const { return m_arvore; }
    QAbstractItemView* vistaAtual() const;

signals:
    void clique();
    void itemClique(int indice);
    void colunaClique(int indice);
    void duploClique();
    void teclaPressionada(int ascii);
    // Button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; position in the list.
    void botaoSolto(int botao, int shift, int x, int y);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class ModeloLista;

    // A mouse button released on view `v`, after the view took the click: the click signals.
    void avisaSoltura(QAbstractItemView* v, QMouseEvent* m);
    // The 0-based row of 1-based index i; 35600 outside.
    int linha(int i) const;
    void confereIcone(int figura, bool pequeno) const;
    void defineTextoCelula(int r, int coluna, const QString& t);
    void confereColuna(int i) const;
    void configuraVistas();
    void aplicaLarguras();
    // A row key as the index compares it: without regard to case. Keys are short; a plain
    // multiplicative hash of them costs a fraction of Qt's string hash.
    struct ChaveDobrada {
        QString texto;
        friend bool operator==(const ChaveDobrada& a, const ChaveDobrada& b) { return a.texto == b.texto; }
        friend size_t qHash(const ChaveDobrada& c, size_t semente) noexcept {
            size_t h = semente ^ 0xcbf29ce484222325ULL;
            for (QChar ch : c.texto)
                h = (h ^ ch.unicode()) * 0x100000001b3ULL;
            return h;
        }
    };
    static ChaveDobrada chaveNormalizada(const QString& c) { return ChaveDobrada{c.toCaseFolded()}; }

    ModeloLista* m_modelo;
    QListView* m_lista;
    QTreeView* m_arvore;
    QStackedLayout* m_pilha;
    QPointer<ListaImagens> m_icones;
    QPointer<ListaImagens> m_pequenos;

    struct Coluna {
        quint64 id;
        QString chave;
        QString texto;
        double largura;
        int alinhamento;
        QString tag;
    };
    QList<Coluna> m_colunas;
    quint64 m_proximaColuna = 1;

    QHash<ChaveDobrada, quint64> m_chaves;
    quint64 m_proximaLinha = 1;

    int m_view = 0;
    int m_arrange = 0;
    bool m_multi = false;
    int m_sortKey = 0;
    int m_sortOrder = 0;
    bool m_sorted = false;
    QString m_tag;
    int m_programatico = 0;
    bool m_relayoutPedido = false;  // a new layout of the icon views is due
    bool m_linhasPorDispor = false; // rows came or went since the icon view last laid them out
};

} // namespace zub::controles
