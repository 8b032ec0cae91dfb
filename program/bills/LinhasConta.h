// The three line lists of an open bill, as the bill form keeps them until the bill is saved:
// every cell as the text the list shows, each line marked new (empty mark), stored (a blank
// and its stored key) or stored and changed ("X" and its stored key), and each list keeping
// the keys of the stored lines removed since it was read. The line forms add and change
// lines here; the save turns the marks into statements (GravaConta.h).
#pragma once

#include "program/bills/TiposConta.h"

#include <QList>
#include <QStringList>

namespace zub {

// The key of a bill among the stored rows (Tmp = 0).
struct ChaveConta {
    int ano = 0;
    int mes = 0;
    int numero = 0;
    bool operator==(const ChaveConta&) const = default;
};

// The column of the line's start date, in every list.
inline constexpr int ColunaDataInicio = 1;

// Fee columns.
namespace colHonorario {
inline constexpr int Sequencia = 0, DataInicio = 1, Dias = 2, Ocorrencias = 3, Codigo = 4, CgcCpf = 5,
                     Auxiliar = 6, ViasAcesso = 7, Urgencia = 8, Valor = 9;
}
// Expense columns; services use 0 to 7 with the service code in column 2.
namespace colDespesa {
inline constexpr int Posicao = 0, DataInicio = 1, Codigo = 2, CgcCpf = 3, Dias = 4, Ocorrencias = 5,
                     Valor = 6, Urgencia = 7, Brasindice = 8, Unidade = 9;
}

// The captions of a list's columns, in order.
const QStringList& CabecalhosLista(ListaConta l);

struct LinhaConta {
    QStringList celulas;
    QString marca; // "" new; " " + key stored; "X" + key stored and changed

    bool nova() const { return marca.isEmpty(); }
    bool alterada() const { return marca.startsWith(QLatin1Char('X')); }
    // The stored position (" 5" for fees, "0105" for expenses and services).
    QString chave() const { return marca.mid(1); }
    QString celula(int i) const { return celulas.value(i); }
};

class ListaLinhas {
public:
    explicit ListaLinhas(ListaConta tipo) : m_tipo(tipo) {}

    ListaConta tipo() const { return m_tipo; }
    const QList<LinhaConta>& linhas() const { return m_linhas; }
    int tamanho() const { return int(m_linhas.size()); }
    const LinhaConta& linha(int i) const { return m_linhas.at(i); }
    // The keys of the removed stored lines, joined by ",".
    const QString& removidas() const { return m_removidas; }

    // The tab of the list was shown (for a stored bill, its lines were then read); the save
    // writes only such lists.
    bool carregada() const { return m_carregada; }
    void defineCarregada(bool c) { m_carregada = c; }

    // A new line at the end; its cells as the line form wrote them.
    void adiciona(const QStringList& celulas);
    // A stored line as read; the list is sorted by position afterwards (ordena).
    void adicionaGuardada(const QStringList& celulas, const QString& chave);
    // The line's cells rewritten; a stored line is then marked changed, its key kept.
    void altera(int i, const QStringList& celulas);
    // Removes line i: a stored line's key is recorded, the lines after it are renumbered.
    // Answers the line to select next (the one now at i, else the last; -1 when none).
    int remove(int i);
    // Every line at its position in list order; moved stored lines are marked changed.
    void renumera();
    // Sorted by the position text (column 0).
    void ordena();
    void limpa();

    // The position of the n-th line (from 0): "01" for fees, "01 - 01" for the others.
    static QString Posicao(ListaConta l, int n);
    // The position that a new line appended now would take.
    QString proximaPosicao() const { return Posicao(m_tipo, tamanho()); }
    // The stored key of a line at this stored position (Sequencia, or Folha and Sequencia).
    static QString ChaveGuardada(ListaConta l, int folha, int sequencia);

private:
    ListaConta m_tipo;
    QList<LinhaConta> m_linhas;
    QString m_removidas;
    bool m_carregada = false;
};

// Reads a stored bill's lines of one list into `lista` (emptied first), by the bill's stored
// key; cells as the list shows them. A null start date (or, on fee lines, a null count or
// code) raises error 94, as the reading cannot show the line.
void LeLinhas(const TipoConta& tipo, const ChaveConta& chave, ListaLinhas& lista);

} // namespace zub
