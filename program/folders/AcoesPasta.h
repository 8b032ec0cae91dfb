// The actions of the five billing folders: what each folder's action opens (the values of each
// folder), the deletion of notes and bills, the copy of a note, the staging of the note and bill
// relation reports and the choice of the critique findings of a folder's kinds.
//
// Error style: the database work raises zub::Erro (a key that is not a number is error 13); each
// runs in one transaction, so a failure leaves the database as it was. The caller runs each as a
// step through Tenta with the routine name "ExecutaAcao". Nothing here shows anything.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zub {

// What the actions of one folder use.
struct DefAcoesPasta {
    QString pasta;
    int tr = 0;         // 25, 55, 35, 75, 85
    bool conta = false; // a bill folder
    int iTipo = 0;      // bill folders: 0 hospital, 1 ambulatory
    QString tituloPesquisa;
    int digitosPesquisa = 5;
    QString formularioEntrada; // the entry form's name in the registry of forms
    QString formularioGeracao; // the generation form's name
    QString legendaGeracao;    // the caption the bill generation form gets ("" for notes)
    QString legendaCritica;    // the critique report's caption
    QString modeloCritica;     // the critique report's template
    QString acaoRelacao;       // the folder's relation report action
    QString tituloRelacao;     // the relation report's caption
    QString modeloRelacao;     // the relation report's template
    QString tituloExclusao;    // the title of the deletion question
    QList<int> tiposCritica;   // the record types whose findings the critique report shows
};

// The five folders in their fixed order.
const QList<DefAcoesPasta>& AcoesPastas();
// The folder of that name (exact comparison); nullptr for any other.
const DefAcoesPasta* AcoesDaPasta(const QString& pasta);

// The actions every folder has; the relation action is the folder's own.
inline const QString AcaoPesquisar = QStringLiteral("Ação_Pesquisar");
inline const QString AcaoNovo = QStringLiteral("Ação_Novo");
inline const QString AcaoEditar = QStringLiteral("Ação_Editar");
inline const QString AcaoExcluir = QStringLiteral("Ação_Excluir");
inline const QString AcaoGeraArquivo = QStringLiteral("Ação_GeraArquivo");
inline const QString AcaoCopiaNota = QStringLiteral("Ação_CopiaNota");
inline const QString AcaoRelatorioCritica = QStringLiteral("Ação_RelatorioCritica");

// The bill copy form of the bill entry work, by its name in the registry.
inline const QString FormularioCopiaConta = QStringLiteral("frmCopiaNota");

inline const QString TextoSemPrestadorGeracao =
    QStringLiteral("Não é possível gerar arquivo. Entre com os dados de prestador em Ferramentas.");

// ---------------------------------------------------------------------------------------
// Keys of folder items

struct ChaveContaPasta {
    qint64 ano = 0, mes = 0, numero = 0;
    bool operator==(const ChaveContaPasta&) const = default;
};
// A note's tag is its lot; a bill's "p" + year + Chr128 + month + Chr128 + number + Chr128
// (month with or without its leading zero). Error 13 for a tag that is not one.
qint64 LoteDaTag(const QString& tag);
ChaveContaPasta ChaveContaDaTag(const QString& tag);

// ---------------------------------------------------------------------------------------
// Deletion

// Deletes, for each tag, the note's lines and header, or the bill's fee, expense and service
// lines and header, stored rows only (Tmp = 0), all in one transaction: on any failure nothing
// is deleted. Each statement is recorded as the last SQL before it runs.
void ExcluiItens(const QString& pasta, const QStringList& tags);

// ---------------------------------------------------------------------------------------
// Note copy

struct NotaOrigem {
    qint64 ano = 0, mes = 0, numero = 0;
};
// The stored note of that record type and lot; nullopt when there is none.
std::optional<NotaOrigem> LeNotaOrigem(int tr, qint64 lote);
// The question asked before a copy.
QString PerguntaCopiaNota(const NotaOrigem& n);

struct NotaCopiada {
    qint64 ano = 0, mes = 0, numero = 0, lote = 0;
    // Not empty when nothing was copied: why, in the user's words.
    QString recusa;
};
// The last number a note of that record type can have: 999 for a consultation note (three
// digits), 99999 for the others.
int NumeroMaximoNota(int tr);
// Copies the note and its stored lines under the next number of its month and the next lot of
// its record type, in one transaction; the values go as they are stored. When the next number
// would pass NumeroMaximoNota nothing is copied and `recusa` says so. Error 3021 when the note
// is gone.
NotaCopiada CopiaNotaNoBanco(int tr, qint64 lote);
// "Foi criada a nota N de MM/AAAA."
QString MensagemNotaCopiada(const NotaCopiada& n);
// The texts of the new folder item's three columns (year, month, number with 3 digits for
// consultation notes, else 5).
QStringList ColunasNotaCopiada(int tr, const NotaCopiada& n);

// ---------------------------------------------------------------------------------------
// Relation reports

struct FormulaRelacao {
    QString nome;
    QString valor;
};
// Stages the lines of the notes of those lots in TempRelacao (emptied first), in one
// transaction; a failing empty step is an error, never a mix with stale rows. Lots repeated
// are staged once.
void PreparaRelacaoNotas(int tr, const QList<qint64>& lotes);
// Stages the fee, expense and service lines of those bills in TempRelacaoConta (emptied
// first), in one transaction; a bill without fee lines gets one fee row with Sequencia 0.
void PreparaRelacaoContas(const QString& pasta, const QList<ChaveContaPasta>& contas);
// The codes of ConfigDados with that record type and DescrDado 'HonMtMd', joined by ",".
QString ListaCodigosMatMed(int tr);
// The provider's CPF or CNPJ with its mask, chosen by the number of digits: 14 (or more than
// 11) the CNPJ mask "@@.@@@.@@@/@@@@-@@", otherwise the CPF mask "@@@.@@@.@@@-@@"; the digits
// fill the places from the right. Empty for no digits.
QString MascaraCpfCnpj(const QString& digitos);
// The named values of a relation report, in their order: the provider's code, name, CPF/CNPJ
// (masked) and type; for bills also the two code lists.
QList<FormulaRelacao> FormulasRelacao(const DefAcoesPasta& d);

// ---------------------------------------------------------------------------------------
// Critique report

// Whether a finding of `Ocorrencia` belongs to the folder's kinds: its TR is one of them, or it
// has no TR and its file's extension is the folder's kind ("SMH12345.025").
bool OcorrenciaDaPasta(const DefAcoesPasta& d, const QVariant& tr, const QString& arquivo);
// Said when the last critique left no finding of the folder's kinds.
QString TextoSemOcorrencias(const DefAcoesPasta& d);

} // namespace zub
