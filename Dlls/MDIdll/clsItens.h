// The items of a folder: the rows of its list. Each row carries two texts of the host (its
// key and a free tag, by which the host finds the record behind the row) and a category,
// shown as the row's pictures. The row's tag holds the category in positions 1-257 ("S" and
// the key for a text category, "I" and the number for a numeric one, padded with blanks)
// and the host's own tag from position 258 on.
#pragma once

#include "Dlls/MDIdll/controles/ListaVisual.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace zub {

class clsPasta;
class clsCategorias;

class clsItem {
public:
    clsItem() = default;
    void Inicializa(controles::ListaVisual* lista, int indice, std::shared_ptr<clsCategorias> categorias);

    bool EnsureVisible();
    // The category: the key text, or a number (0 when the row has none).
    QVariant Categoria() const;
    // A text puts the row into the category of that key; a number uses it as the picture.
    void defineCategoria(const QVariant& v);
    // Column 1 is the row's text, column n its sub-item n - 1.
    QString ColText(int ColIndex) const;
    void defineColText(int ColIndex, const QString& v);
    bool Selected() const;
    void defineSelected(bool v);
    QString Key() const;
    void defineKey(const QString& v);
    int Index() const;
    // Moves the row to that position.
    void defineIndex(int v);
    QString Tag() const;
    void defineTag(const QString& v);

private:
    int indice() const;
    QPointer<controles::ListaVisual> m_lista;
    quint64 m_id = 0;
    std::shared_ptr<clsCategorias> m_categorias;
};

// A row for clsItens::AddVarios: its key, the host's tag, its category key and its column
// texts (column 1 first); or, with Origem set, the texts and host's tag of that row of the
// batch's source.
struct ItemLote {
    QString Key;
    QString Tag;
    QString Categoria;
    QStringList Textos;
    int Origem = -1;
};

class clsItens {
public:
    void Inicializa(clsPasta* Pasta, controles::ListaVisual* LItens,
                    std::shared_ptr<clsCategorias> Categorias, QLabel* lblTotal);
    int Count() const;
    clsItem Add(std::optional<int> Index = std::nullopt, std::optional<QString> Key = std::nullopt,
                std::optional<QString> Text = std::nullopt, std::optional<QVariant> Categoria = std::nullopt);
    // One row per entry, four texts each: index (empty: at the end), key, text, category key.
    void AddMultiple(const QList<QStringList>& aItens);
    // Appends the rows at the end in one step, each as Add with its category followed by its
    // Tag, Key and column texts would leave it; the actions and the count text are brought up to
    // date once, at the end. All rows are checked first (an unknown category, a key already in
    // the list or repeated, more texts than columns): a refused batch adds nothing.
    void AddVarios(QList<ItemLote> aItens, std::shared_ptr<const controles::FonteLinhas> fonte = {});
    // The same for `n` rows that `item` makes one at a time (row 0 first), as each is added: a
    // batch of tens of thousands of rows is not held a second time on its way in.
    void AddVarios(qsizetype n, const std::function<ItemLote(qsizetype)>& item,
                   std::shared_ptr<const controles::FonteLinhas> fonte = {});
    clsItem Item(int Index) const;
    clsItem Item(const QString& Index) const;
    void Remove(int Index);
    void Remove(const QString& Index);
    void Clear();

private:
    controles::ListaVisual* lista() const;
    void atualizaTotal();
    QPointer<clsPasta> m_pasta;
    QPointer<controles::ListaVisual> m_lista;
    std::shared_ptr<clsCategorias> m_categorias;
    QPointer<QLabel> m_total;
};

// The folder's item-count text ("Nenhuma Consulta Médica encontrada.", "1 Consulta Médica
// encontrada.", "12 Consultas Médicas encontradas.").
QString MontaTotalItens(const clsPasta& oPasta);

} // namespace zub
