// The holidays of the date box: the list a box carries (stored as "dd/mm" dates, or dated with
// full dates of one year), its text form "data§nome§...", the default national holidays of a
// year and Easter Sunday, from which the movable holidays follow. QtCore only.
#pragma once

#include "EdicaoDataTextBox/Controle/Datas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace zub::datelva {

// The error numbers of these lists, which their callers answer.
namespace errosColecao {
inline constexpr int ArgumentoInvalido = 5; // position or key not in the list; malformed text
inline constexpr int Estouro = 6;           // more than a 16-bit count
inline constexpr int ChaveRepetida = 457;   // key already in the list
} // namespace errosColecao

struct ItemFeriado {
    QString Data; // "dd/mm" in a stored list, the short date in a dated list
    QString Nome;
    bool operator==(const ItemFeriado&) const = default;
};

// An ordered list of holidays, each under a key (its date text when it was added). Keys compare
// without regard to case.
class ColecaoFeriados {
public:
    int Count() const { return static_cast<int>(m_itens.size()); }
    bool isEmpty() const { return m_itens.isEmpty(); }
    // Position from 0; outside the list raises error 5.
    const ItemFeriado& item(int i) const;
    const QString& chave(int i) const;
    int indice(const QString& chave) const; // -1 when absent
    bool contem(const QString& chave) const { return indice(chave) >= 0; }
    // Appends; a key already present raises error 457.
    void adiciona(const QString& chave, const ItemFeriado& item);
    // Removes the item under the key; an absent key raises error 5.
    void remove(const QString& chave);
    // Same-date rule: an item under the same key is removed first, so the new one ends the list.
    void substitui(const QString& chave, const ItemFeriado& item);

    // Iteration gives the holidays in order.
    auto begin() const { return m_itens.cbegin(); }
    auto end() const { return m_itens.cend(); }

private:
    QList<QString> m_chaves; // parallel to m_itens
    QList<ItemFeriado> m_itens;
};

// The list is shared by reference between a box, its host and the properties dialog.
using ColFeriados = std::shared_ptr<ColecaoFeriados>;

// Easter Sunday by Gauss's rule with the constants of 1900-2099 (M = 24, N = 5), for every year.
QDate DomingoDePascoa(int ano);

// The twelve national holidays of a year as a stored list ("dd/mm"), in date order; a date
// shared by two of them keeps the later one.
ColFeriados FeriadosPadrao(int ano);

// The holidays of the list dated in `ano` (movable ones recomputed from Easter, whatever their
// stored date). When `manter` is false a date already past moves to the next year; a date more
// than a year past always does. A holiday whose date is not a day and a month, or whose day does
// not exist in that year (29/02), is left out.
ColFeriados FeriadosDoAno(int ano, const ColecaoFeriados& lista, bool manter, const AmbienteData& amb);

// "data§nome§" for each holiday, names trimmed.
QString FeriadosParaTexto(const ColecaoFeriados& lista);
// The list back from its text form. A date or name not closed by "§" raises error 5, a date
// given twice error 457; the dates themselves are not checked.
ColFeriados TextoParaFeriados(const QString& texto);

} // namespace zub::datelva
