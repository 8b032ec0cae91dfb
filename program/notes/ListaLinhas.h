// The line list of a note header window: the note's lines between opening and OK, each with
// its mark (new, stored and unchanged, stored and changed or renumbered) and the list's own
// record of the stored lines removed since opening. The save turns these marks into
// deletions, inserts and updates (EdicaoNota.h). Lines are numbered 1 to n without gaps in
// list order; a stored line keeps the Sequencia it has in the database until the save.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zub {

struct LinhaNota {
    // The line's number in the list (1 to n): its Sequencia once saved.
    int sequencia = 0;
    // The Sequencia the line has in the database; none for a line typed since opening.
    std::optional<int> gravada;
    // A stored line that was edited or renumbered: the save rewrites it.
    bool alterada = false;
    // The line's values as the list shows them (the list's sub-items, in the kind's order).
    QStringList colunas;

    // The item's text: the number as two digits.
    QString texto() const;
    // The item's mark: "" new, " " + stored number (unchanged), "X" + stored number (changed).
    QString tag() const;
};

class ListaLinhas {
public:
    explicit ListaLinhas(int limite = 30) : m_limite(limite) {}

    int limite() const { return m_limite; }
    int tamanho() const { return int(m_linhas.size()); }
    bool cheia() const { return tamanho() >= m_limite; }
    const QList<LinhaNota>& linhas() const { return m_linhas; }
    const LinhaNota& linha(int i) const { return m_linhas.at(i); }

    // Empties the list and its record of removed lines.
    void limpa();
    // A line read from the database, at the end, unchanged.
    void acrescentaGravada(int sequencia, const QStringList& colunas);
    // A new line at the end, numbered after the last; answers its row. A full list raises
    // error 5 (the windows refuse before).
    int adiciona(const QStringList& colunas);
    // Rewrites the line of row i. A stored line becomes changed whether or not a value changed;
    // a line not yet stored stays new.
    void edita(int i, const QStringList& colunas);
    // Removes the line of row i: a stored one is recorded for deletion; the lines after it are
    // numbered one down, and the stored ones among them become changed. Answers the row then
    // selected: the one now at i, or the new last one; -1 when the list is empty.
    int remove(int i);

    // The stored numbers of the removed lines, in the order removed.
    const QList<int>& removidas() const { return m_removidas; }
    // The same as the list's tag: two-digit numbers joined by commas ("02,03").
    QString tagRemovidas() const;

private:
    void exigeLinha(int i) const;

    int m_limite;
    QList<LinhaNota> m_linhas;
    QList<int> m_removidas;
};

} // namespace zub
