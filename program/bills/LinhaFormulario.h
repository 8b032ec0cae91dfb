// What the fee, expense and service line forms decide: the position a new line takes (a fee
// sequence, or a sheet and a sequence within it), the position after a line just written,
// the fee-line limit, when the Brasíndice fields are open, the leaving formats of their
// fields, and the whole row a line becomes in the bill's list. The forms only gather the
// fields and show the results.
#pragma once

#include "program/bills/Criticas.h"
#include "program/bills/LinhasConta.h"

#include <QStringList>
#include <optional>

namespace zub {

// The place of a line: `folha` 0 for fee lines (one running sequence).
struct PosicaoLinha {
    int folha = 0;
    int sequencia = 1;
    bool operator==(const PosicaoLinha&) const = default;
};

// The highest fee sequence and the highest sheet: the list's texts hold two digits.
inline constexpr int SequenciaMaximaHonorarios = 99;

// "07" for a fee line, "03 - 07" for the others.
QString TextoPosicao(ListaConta l, const PosicaoLinha& p);
// The position that a row text shows (fee: its number; others: first and last two characters).
PosicaoLinha LePosicao(ListaConta l, const QString& texto);

// The position after `p` in its list: the next sequence, or sequence 1 of the next sheet once
// the sheet is full. Nothing when it would pass sheet 99 (fee sequence 99).
std::optional<PosicaoLinha> PosicaoSeguinte(ListaConta l, const PosicaoLinha& p);
// The position of a new line after the list's last row (in list order); the first position
// for an empty list. Nothing when there is no room left.
std::optional<PosicaoLinha> ProximaPosicao(const ListaLinhasConta& lista);

// The fee-line limit of a bill from the "Sequencia" setting: the setting when it is from 1
// to 99, otherwise (no setting, 0, beyond 99) the 99 that the sequence can hold.
int LimiteHonorarios(int sequencia);
// A new fee line may still be added to a list of `linhas` lines.
bool CabeHonorario(int linhas, int limite);

// The text of the maximum message ("Quantidade máxima de lançamentos atingida." ...) and the
// titles of the line forms' maximum messages.
QString MensagemMaximoLancamentos(ListaConta l);
QString TituloMaximoLancamentos(ListaConta l, int iTipo);

// The Brasíndice code and the unit of measure belong to the expense code 701 only.
bool BrasindiceHabilitado(const QString& codigo);

// Leaving formats: the trimmed code in eight digits (empty stays empty); a money text as
// "###,###,##0.00" in the settings' symbols (empty, or not a number, stays as typed).
QString FormataCodigoLinha(const QString& texto);
QString FormataValorLinha(const QString& texto);
// The entry of a code box to choose for a typed text: the first whose number equals the
// text's (leading-number reading); -1 when none does.
int EntradaDoTexto(const QStringList& entradas, const QString& texto);

// The row a checked line becomes (position text first). Values as the lists show them.
QStringList CelulasHonorario(const LinhaHonorario& l, const QString& posicao);
// `unidade`: the code of the chosen unit of measure (0: none).
QStringList CelulasDespesa(const LinhaDespesa& l, const QString& posicao, qint64 unidade);
QStringList CelulasServico(const LinhaServico& l, const QString& posicao);

// Writes a checked line into its list: a new line is appended whole (answering its index);
// an edit rewrites line `i` keeping its position text (a stored line is marked changed).
int GravaLinhaNaLista(ListaLinhasConta& lista, bool inclusao, int i, QStringList celulas);

// The units of measure of the provider database (UnidadeMedida), by description: the code
// as a whole number and the description.
QList<CodigoLista> LeUnidadesMedida();

} // namespace zub
