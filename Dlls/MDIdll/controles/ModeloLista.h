// Inside the list view only: the item model behind its two views. The rows live in one plain
// array (texts, key, tag, pictures); the views ask for what they draw, so a list of tens of
// thousands of rows costs one row structure each and no per-cell item. The rows' pictures come
// from the image list of the current display mode and the cells' alignment from the column
// headers. The item data roles expose the rows' attributes to whoever reads the model.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace zub::controles {

class ListaVisual;
class FonteLinhas;

enum Papel {
    PapelChave = Qt::UserRole + 1,
    PapelTag,
    PapelIcone,
    PapelIconePequeno,
    PapelId,
};

// One row of the list: its identity, key, tag, pictures and the texts of its cells (the row's
// text first, then its sub-items; cells past the end are empty). The tag is `prefixoTag`
// followed by `tag`: rows that share a leading part of their tag share its text. While `fonte`
// is set, the texts and `tag` are row `origem` of that source, made when asked for; a change
// of a text or of the tag copies them into the row first.
struct LinhaLista {
    quint64 id = 0;
    QString chave;
    QString prefixoTag;
    QString tag;
    int icone = 0;
    int iconePequeno = 0;
    QList<QString> celulas;
    const FonteLinhas* fonte = nullptr;
    int origem = -1;

    QString tagInteira() const;
    QString celula(int coluna) const;
    // Copies the source's texts (of `colunas` columns) and tag into the row.
    void desliga(int colunas);
};

class ModeloLista : public QAbstractTableModel {
public:
    explicit ModeloLista(ListaVisual* lista);

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& ind, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex& ind) const override;

    // Rows by 0-based position (the caller checks the bounds).
    const LinhaLista& linha(int r) const { return m_linhas[r]; }
    // A row to change; `papeis` names what changes, for the views.
    LinhaLista& alteraLinha(int r) { return m_linhas[r]; }
    void avisaLinha(int r, int coluna, const QList<int>& papeis);

    void insereLinha(int r, LinhaLista l);
    // Appends the rows in one step: the views hear of them once. `fonte`, when given, is the
    // source of the rows that name it, kept while the list holds rows.
    void acrescentaLinhas(QList<LinhaLista>&& linhas, std::shared_ptr<const FonteLinhas> fonte = {});
    // A row about to change its texts or tag: from now on it keeps its own.
    LinhaLista& desligaLinha(int r);
    LinhaLista removeLinha(int r);
    void limpa();
    // The model's columns: the rows' texts always have one.
    void insereColuna(int c);
    void removeColuna(int c);
    // Reorders the rows stably by `menor` of their present positions; selections follow their
    // rows.
    void ordena(const std::function<bool(int, int)>& menor);

    // 0-based position of the row of that identity; -1 when it is gone.
    int posicaoDoId(quint64 id) const;

    // Tells the views that the pictures, or the column headers, changed.
    void avisaImagens();
    void avisaCabecalho();

private:
    ListaVisual* m_lista;
    QList<LinhaLista> m_linhas;
    QList<std::shared_ptr<const FonteLinhas>> m_fontes;
    int m_colunas = 1;
    // Positions by identity, rebuilt on demand after a change that moves rows.
    mutable QHash<quint64, int> m_posicoes;
    mutable bool m_posicoesValidas = true;
};

} // namespace zub::controles
