/*
 * Keeps the list's numbering and marks in step: a new line takes the next number and has no stored
 * Sequencia, while editing or renumbering turns a stored line into a changed one. A removed stored
 * line is remembered by its stored number so the save can delete it. Item texts and tags both
 * write their numbers as two zero-padded digits.
 */
#include "program/notes/ListaLinhas.h"

#include "plataforma/Erro.h"

namespace zub {

namespace {
QString DoisDigitos(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

QString LinhaNota::texto() const {
    return DoisDigitos(sequencia);
}

QString LinhaNota::tag() const {
    if (!gravada)
        return {};
    // Stored Sequencia 3: " 03" while unchanged, "X03" once edited or renumbered.
    return (alterada ? QStringLiteral("X") : QStringLiteral(" ")) + DoisDigitos(*gravada);
}

void ListaLinhas::limpa() {
    m_linhas.clear();
    // Both are emptied, so a list read again carries no deletions left over from before.
    m_removidas.clear();
}

void ListaLinhas::acrescentaGravada(int sequencia, const QStringList& colunas) {
    LinhaNota l;
    l.sequencia = sequencia;
    // A line read back has the same list number and stored Sequencia, and is unchanged.
    l.gravada = sequencia;
    l.colunas = colunas;
    m_linhas << l;
}

int ListaLinhas::adiciona(const QStringList& colunas) {
    if (cheia())
        throw Erro(erros::ArgumentoInvalido,
                   QStringLiteral("A nota já tem a quantidade máxima de lançamentos (%1).").arg(m_limite));
    LinhaNota l;
    // Numbered from the size before the append, which keeps the lines at 1 to n. The row returned
    // is the last one.
    l.sequencia = tamanho() + 1;
    l.colunas = colunas;
    m_linhas << l;
    return tamanho() - 1;
}

void ListaLinhas::exigeLinha(int i) const {
    if (i < 0 || i >= tamanho())
        throw Erro(erros::ArgumentoInvalido, QStringLiteral("Não há lançamento na posição %1.").arg(i + 1));
}

void ListaLinhas::edita(int i, const QStringList& colunas) {
    exigeLinha(i);
    LinhaNota& l = m_linhas[i];
    l.colunas = colunas;
    // A line not yet stored has no row in the database to rewrite, so it stays new.
    if (l.gravada)
        l.alterada = true;
}

int ListaLinhas::remove(int i) {
    exigeLinha(i);
    if (const auto g = m_linhas.at(i).gravada)
        m_removidas << *g;
    m_linhas.removeAt(i);
    for (int j = i; j < tamanho(); ++j) {
        LinhaNota& l = m_linhas[j];
        l.sequencia = j + 1;
        if (l.gravada)
            l.alterada = true;
    }
    if (m_linhas.isEmpty())
        return -1;
    // The same row, unless the last row was removed; then the new last one.
    return qMin(i, tamanho() - 1);
}

QString ListaLinhas::tagRemovidas() const {
    QStringList t;
    for (int n : m_removidas)
        t << DoisDigitos(n);
    return t.join(QLatin1Char(','));
}

} // namespace zub
