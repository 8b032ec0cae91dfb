// Proper case for names, addresses, cities and persons in charge: the forms call
// FormataTexto when such a box loses the focus. Words listed in the word table (table
// Preposicoes of the provider database) take the form the table gives them; every other
// word is capitalised. Upper-casing and comparisons follow Unicode, accented letters included.
#pragma once

#include <QString>
#include <QStringList>

namespace zub {

// The word table: two items per row of table Preposicoes, the word as stored (NmOriginal)
// and then its wanted form (NmCorreto), in the order the table gave them. The program's
// table is `colPreposicoes`, loaded with the switch `bFormataNome` by the opening of the
// databases (CarregaPreposicoes, Bancos.h); the overloads without a table read those.
using TabelaPreposicoes = QStringList;

// Mode 1 formats a name, mode 2 an address (street type abbreviated, then as a name); any
// other mode gives the empty text. When a mode is applied sTexto is trimmed and collapsed.
// While bFormataNome is false the text comes back unchanged.
QString FormataTexto(QString& sTexto, int iModo);
QString FormataTexto(QString& sTexto, int iModo, const TabelaPreposicoes& tabela);

// Word by word (cut at blanks and dots; a word cut at a dot keeps it). A null text counts
// as empty. sTexto is trimmed and its runs of blanks collapsed.
QString FormataNome(QString& sTexto);
QString FormataNome(QString& sTexto, const TabelaPreposicoes& tabela);

// The word's form from the table (the last matching row wins, compared in capitals), else
// its first letter in capitals and the rest in small letters.
QString CorrigePalavra(const QString& sPalavra);
QString CorrigePalavra(const QString& sPalavra, const TabelaPreposicoes& tabela);

// The street type at the start of an address replaced by its abbreviation ("RUA" -> "R.").
// sTexto is trimmed and collapsed.
QString FormataEndereco(QString& sTexto);

// The text before the first blank (all of it when there is none) and the text after it.
QString PrimeiraParte(const QString& sTexto);
QString UltimaParte(const QString& sTexto);

// Trims the text and collapses every run of blanks to one; only the blank character counts.
QString RemoveEspacosDuplos(QString& sTexto);

// Whether the word table has no rows.
bool ArrayVazio(const TabelaPreposicoes& tabela);

} // namespace zub
