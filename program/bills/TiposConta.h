// The two kinds of bill and what each fixes: its record types, its four tables (the only
// table names the bill statements are built from), its titles and captions; and the three
// line lists of a bill with their sheet sizes.
#pragma once

#include <QString>

namespace zub {

// iTipo of the bill form: 0 hospital bill, 1 ambulatory bill.
struct TipoConta {
    int iTipo = 0;
    int tr = 75;         // record type of the header and the fee lines (75, 85)
    int trDespesas = 76; // expense sheets (76, 86)
    int trServicos = 77; // service sheets (77, 87)
    QString tabelaConta;
    QString tabelaHonorarios;
    QString tabelaDespesas;
    QString tabelaServicos;
    QString titulo;          // "Conta Hospitalar": the title of the bill's messages
    QString legendaInclusao; // "Inclusão de Conta Hospitalar"
    QString legendaEdicao;   // "Edição de Conta Hospitalar"
    QString abaDespesas;     // "&Despesas Hospitalares"
    QString tituloDespesa;   // "Despesa Hospitalar": the title of the expense line check
};

// The kind of iTipo: 0 is the hospital bill, any other value the ambulatory one.
const TipoConta& TipoDeConta(int iTipo);
// The kind whose header table (and folder) has this name; nothing for another name.
const TipoConta* TipoDaPasta(const QString& pasta);

// The three line lists of a bill, in the order they are checked and written.
enum class ListaConta { Honorarios = 0, Despesas = 1, Servicos = 2 };
inline constexpr ListaConta TodasAsListas[] = {ListaConta::Honorarios, ListaConta::Despesas,
                                               ListaConta::Servicos};

// The table of a list for the bill's kind.
const QString& TabelaDaLista(const TipoConta& t, ListaConta l);
// Lines per sheet: 25 expenses, 23 services; fee lines run in one sequence (0).
int LinhasPorFolha(ListaConta l);
// Sheets of expenses and services go from 1 to 99.
inline constexpr int FolhaMaxima = 99;

} // namespace zub
