// The note editing frame: what the three note kinds (consultation 25, emergency care 55,
// complementary care 35) share between their header window and the database. A kind is
// described by TipoNota (its record type, its line table and columns, its line limit, the
// digits of its number); a note being edited is NotaEmEdicao (the header as typed, what was
// read at opening, the line list). The checks of OK are ordered rule tables (RegraNota) that
// each kind composes from the frame's rules and its own; the first refusal wins. The save
// writes header and lines in one transaction with the change stamp checked and renewed inside
// it; nothing is shown here, the windows apply the refusals.
#pragma once

#include "program/core/Centavos.h"
#include "program/core/Recusa.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Carimbo.h"
#include "program/notes/ListaLinhas.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zub {

// Object names of the note windows' fields beyond the consultation's (NotaConsulta.h): the
// header's money boxes and the line dialogs' fields of the emergency-care and
// complementary-care notes.
namespace campos_nota {
inline const QString TotalNota = QStringLiteral("txtTotalNota");
inline const QString TotalMatMed = QStringLiteral("lbltotalMatMed");
inline const QString MatMed = QStringLiteral("txtMatMed");
inline const QString CodigoAtend = QStringLiteral("txtCodigoAtend");
inline const QString Quantidade = QStringLiteral("txtQuantidade");
inline const QString ValorMatMed = QStringLiteral("txtValorMatMed");
inline const QString CGC = QStringLiteral("txtCGC");
inline const QString TipoSolicitante = QStringLiteral("cboTipoSolicitante");
inline const QString CrmCro = QStringLiteral("txtCrmCro");
inline const QString NomeArquivo = QStringLiteral("txtNomeArquivo");
} // namespace campos_nota

// How a line column is read from and written to its table.
enum class TipoColunaNota {
    Texto,   // as typed; Null read as empty
    Inteiro, // a whole number; empty written as Null
    Numero,  // a large whole number kept in a real column (the beneficiary number); empty as Null
    // Money: shown with two decimals under the regional settings, written in reais from
    // whole cents; empty written as Null, Null shown as 0.
    Dinheiro,
    // A CPF or CNPJ: shown masked (FormataCPFCGC), written as the number of its digits (the
    // leading zeros of a CPF are not kept by a number and come back with the mask); empty
    // written as Null.
    Documento,
    // A path: written relative to the program folder when it lies inside it, read back in the
    // current program folder (an absolute value, as older versions wrote, is read as it is).
    CaminhoPrograma,
};

struct ColunaNota {
    QString nome; // the column of the line table (a fixed name of the kind)
    TipoColunaNota tipo = TipoColunaNota::Texto;
    // Digits a number is shown with, zeros on the left; 0: as it is.
    int digitos = 0;
    // A Null number is shown as `digitos` zeros (else as an empty text).
    bool nuloComoZeros = false;
    // A stored 0 is shown as an empty text (a quantity of none).
    bool zeroVazio = false;
};

struct TipoNota {
    int tr = 25;
    QString tabelaLinhas;      // "NotaLan25"
    QList<ColunaNota> colunas; // the list's sub-items 1..n, in order
    int limite = 30;           // the most lines a note holds
    int digitosNumero = 3;     // the number as the box and the folder show it
    QString pasta;             // the folder that lists the kind ("ConsultaMedica")
    // The header's money columns of the kind ("ValorTotal", "ValorMatMed"), read into and
    // written from NotaEmEdicao::valores.
    QStringList valores;
};

struct NotaEmEdicao {
    explicit NotaEmEdicao(int limite = 30) : linhas(limite) {}

    bool inclusao = true;
    // The note's Lote: given by the save for a new note.
    qint64 lote = 0;
    // The header as the boxes show it.
    QString mesAno = QStringLiteral("__/____");
    QString numero;
    // What the opening read of a stored note: its stamp, number and period text.
    Carimbo carimbo;
    qint64 numeroCarregado = 0;
    QString mesAnoCarregado;
    ListaLinhas linhas;
    // The header's money boxes of the kind (TipoNota::valores) by column, as they show them
    // ("1.234,56" under Brazilian settings).
    QMap<QString, QString> valores;

    int ano() const;
    int mes() const;
    qint64 numeroDigitado() const;
    // A stored note whose number or period differs from what was read.
    bool chaveMudou() const;
};

// Reads the stored note nota.lote of the kind into `nota` (header, stamp, lines), in the
// formats the windows show. False when there is no such note. Raises on a database failure.
bool CarregaNota(const TipoNota& tipo, NotaEmEdicao& nota);
// The lines of the note, in Sequencia order, into nota.linhas (emptied first).
void CarregaLinhas(const TipoNota& tipo, NotaEmEdicao& nota);

// The save: for a new note the next Lote of its kind, the header (with a stamp) and its lines;
// for a stored note its stamp checked and renewed, the header updated (marked not
// transmitted; number and period rewritten only when they changed), the removed lines
// deleted, the changed ones rewritten, the new ones inserted. All in one transaction: a
// refusal (the stamp) or an error leaves the database as it was. After the commit, and only
// then, nota.lote, nota.carimbo and the "as read" values hold what was written and the line
// list holds the lines as stored.
Recusas GravaNota(const TipoNota& tipo, NotaEmEdicao& nota);

// A money box's value: the amount its text gives under the regional settings, in whole
// cents; an empty box (or a text that is not a number) is 0.
Centavos ValorDaCaixa(const QString& texto);
// The digits of an amount's whole part after rounding to a whole number (1 234 567,50 -> 7).
// Counted on the cents, so a decimal comma or point gives the same count.
int DigitosInteiros(Centavos c);
// The sum of a money column of the lines (the list's column `coluna`), in whole cents.
Centavos SomaColuna(const ListaLinhas& linhas, int coluna);

// One check of OK: a refusal, or none when the note passes it. A notice (`aviso`) is shown and
// the checks go on.
struct RegraNota {
    QString nome; // the step's name in the kind's table ("número vazio", "1", ...)
    std::function<std::optional<Recusa>(const NotaEmEdicao&)> verifica;
    bool aviso = false;
};
using RegrasNota = QList<RegraNota>;

// The first refusal of the table, in its order (at most one: later checks do not run).
Recusas AplicaRegras(const RegrasNota& regras, const NotaEmEdicao& nota);

// The table run as OK runs it: the notices met on the way, in order, and the first refusal.
struct ConferenciaNota {
    Recusas avisos;
    Recusas recusas;
};
ConferenciaNota ConfereNota(const RegrasNota& regras, const NotaEmEdicao& nota);

// The frame's checks, each for the field or list of the given name.
namespace regras {
// The number box empty.
RegraNota NumeroVazio(const QString& nome, const QString& campo, const QString& mensagem,
                      const QString& titulo = {});
// The number read as a value, 0 or less.
RegraNota NumeroNaoPositivo(const QString& nome, const QString& campo, const QString& mensagem,
                            const QString& titulo = {});
// The period (ValidaMesAno with a month later than the current one refused), with the message
// that check gives.
RegraNota Periodo(const QString& nome, const QString& campo);
// The period older than the validity of the record type allows: (T - P - D) / 365 > V, with
// T today, P the period's first day, D today's day of the month and V fValidade(tr,
// "Validade").
RegraNota Validade(const QString& nome, int tr, const QString& campo, const QString& mensagem,
                   const QString& titulo = {});
// The day of every line (column `colunaDia` of the line) against the period as it stands
// now: a day that is not in the month, or a date later than today. The line is selected.
RegraNota DiasDasLinhas(const QString& nome, const QString& lista, int colunaDia, const QString& titulo,
                        const QString& prefixoFuturo, int aba = -1);
// A note without lines.
RegraNota SemLinhas(const QString& nome, const QString& lista, const QString& mensagem,
                    const QString& titulo = {});
// Another stored note of the record type with the same year, month and number (asked only for
// a new note, or when the number or the period changed). The field's text is not selected.
RegraNota Duplicada(const QString& nome, int tr, const QString& campo, const QString& mensagem,
                    const QString& titulo = {});
// The rule with its refusal brought to the page `aba` of the window.
RegraNota NaAba(RegraNota regra, int aba);
} // namespace regras

// The first refusal of a line dialog's table of checks (rules with `verifica(args...)`), in its
// order; none when the line may be saved.
template <class Regra, class... Args>
Recusas PrimeiraRecusa(const QList<Regra>& regras, const Args&... args) {
    for (const Regra& r : regras) {
        if (auto recusa = r.verifica(args...))
            return {*recusa};
    }
    return {};
}

// The checks the line dialogs share, each with the kind's title.
namespace regras_linha {
// A name holding "|" or "'": the message of ValidaCaracteres for the field "Nome".
std::optional<Recusa> CaracteresNome(const QString& campo, const QString& nome);
// A beneficiary number that ValidaMatricula refuses (checked on a copy).
std::optional<Recusa> MatriculaInvalida(const QString& campo, const QString& matricula,
                                        const QString& titulo);
} // namespace regras_linha

// Whether the period "MM/AAAA" is older than a validity of `anos` years, today being `hoje`.
bool PeriodoForaDaValidade(const QString& mesAno, int anos, const QDate& hoje);

// A saved note as its folder lists it: category, tag (the Lote) and the columns year (four
// digits), month (two) and number (the kind's digits).
struct ItemNotaGravada {
    QString categoria;
    QString tag;
    QStringList colunas;
};
ItemNotaGravada ItemDaNota(const TipoNota& tipo, const NotaEmEdicao& nota);

} // namespace zub
