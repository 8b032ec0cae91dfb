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
#include <optional>

class QListView;
class QTreeView;
class QAbstractItemView;
class QStackedLayout;
class QStandardItem;

namespace zub::controles {

class ModeloLista;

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
    QStandardItem* linha(int indice) const;
    QStandardItem* celula(int indice, int coluna, bool cria);
    void confereColuna(int i) const;
    void configuraVistas();
    void aplicaLarguras();
    QString chaveNormalizada(const QString& c) const { return c.toCaseFolded(); }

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

    QHash<quint64, QStandardItem*> m_linhas;
    QHash<QString, quint64> m_chaves;
    quint64 m_proximaLinha = 1;

    int m_view = 0;
    int m_arrange = 0;
    bool m_multi = false;
    int m_sortKey = 0;
    int m_sortOrder = 0;
    bool m_sorted = false;
    QString m_tag;
    int m_programatico = 0;
};

} // namespace zub::controles
