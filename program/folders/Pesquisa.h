// The folder search: the checks of the search dialog's entries and the filter text it writes
// for a folder (fields separated by character 128, read back by the folder's filler).
// Refused entries are told to the user through the dialogs; nothing here raises.
#pragma once

#include <QString>

namespace zub {

// The period boxes of the dialog: days ("##/##/####", bill folders), months ("##/####",
// note folders), or another mask (no period).
enum class MascaraPeriodo { Dias, Meses, Outra };

// What the dialog's boxes hold when "Pesquisar" is pressed.
struct EntradaPesquisa {
    QString numero;      // txtNumero, as typed
    QString dataInicial; // MskDataInicial as shown, prompt characters included ("__/__/____")
    QString dataFinal;   // MskDataFinal as shown
    MascaraPeriodo mascara = MascaraPeriodo::Dias;
    bool identificacao = false; // the tab "Identificação" is shown (bill folders)
    QString matricula;          // txtMatricula, as typed
    QString nome;               // txtNome, as typed
};

// The box the dialog goes back to after a refusal.
enum class CampoPesquisa { Nenhum, Numero, DataInicial, DataFinal, Matricula, Nome };

struct ResultadoPesquisa {
    bool ok = false;
    CampoPesquisa volta = CampoPesquisa::Nenhum; // set when refused
    QString filtro;                              // set when ok
};

// A masked box counts as empty when nothing was typed into it: only its literals ("/") and
// prompt characters ("_") remain.
bool MascaraVazia(const QString& texto);

// Checks the entries in the dialog's order and builds the filter: number, first and last day
// or month, and for the bill folders matrícula and name pattern. Each refusal shows its
// warning (the period checks, ValidaMesAno's own, ValidaCaracteres' for the name) and answers
// with the box to go back to. The filter's own field separator (character 128, "€") is refused
// in every box: it would split the filter and shift the fields after it.
ResultadoPesquisa MontaFiltroPesquisa(const EntradaPesquisa& e);

// Stores a filter in the global of folder sObjeto (exact name). False, storing nothing, for
// any name that is not one of the five folders.
bool GravaFiltroPesquisa(const QString& sObjeto, const QString& filtro);

} // namespace zub
