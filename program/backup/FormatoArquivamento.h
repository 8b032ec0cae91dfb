// The archive file of archived notes and bills: one database row per line, Windows-1252, CR LF,
// fields separated by the byte 0x80, the first field naming the record (and so the table).
// One definition serves the writer (archiving) and the reader (restore of archived records).
//
// Values are written in one fixed form whatever the user's settings: numbers with a comma
// before the decimals and no thousands separators, yes/no as "Falso"/"Verdadeiro", bill dates
// as " " + day number, a note's test date as its day number ("0" for no value), an empty field
// for no value. Columns beyond the first layout (the note's sent flag and stamp, the bill's
// stamp, the complementary-care PDF, the expense line's CGC/CPF and unit) follow as trailing
// fields; files without them still read, those columns then taking no value or their default.
//
// A text column without value and the empty text both give an empty field. An empty text
// field reads back as the empty text; a line holding a text without value ends (before the
// final separator of the expense lines) with one more field, "#" and one letter per text
// field of the record in order, N for no value and T for a text. Lines without it (all older
// files) read every empty text field as the empty text.
#pragma once

#include "program/core/bd/Linha.h"
#include "program/core/bd/Valor.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zub {

// How a column's value is written and read back.
enum class FormaCampo {
    Inteiro,    // whole number column
    Real,       // number column with decimals
    Texto,      // text, unchanged
    SimNao,     // "Falso" / "Verdadeiro"
    DataSerial, // " " + day number (bill dates)
    DataTeste,  // day number, "0" for no value (the note's test date)
    Carimbo,    // the change stamp, as stored
    TipoNota,   // the note's record type (written from the tag, never read)
};

struct CampoRegistro {
    QString coluna;
    FormaCampo forma;
};

struct DefinicaoRegistro {
    QString tag;                 // "N25", "L25", "Hosp", "HonHos", ...
    QString tabela;              // the table the row comes from
    int tipoNota;                // 25, 35, 55 for note headers (NotaDes.TR), else 0
    QList<CampoRegistro> campos; // fields 2.. in order
    int basicos;                 // how many of them every file holds (the rest are trailing)
    bool separadorFinal;         // the line ends with one more separator
};

// Every record, in the order the writer produces its groups.
const QList<DefinicaoRegistro>& DefinicoesRegistros();
// The definition of a tag, compared exactly (case included); null for any other text.
const DefinicaoRegistro* DefinicaoPorTag(const QString& tag);
const DefinicaoRegistro& DefinicaoDe(const QString& tag);

// The file name of an archive of the period: "Arquivamento de 01-01-2019 à 31-01-2019.txt".
QString NomeArquivoArquivamento(const QDate& inicio, const QDate& fim);
// True for a name that archiving gives its files: that name, or the same with " (2)", " (3)" ...
// before ".txt", with valid dates.
bool EhNomeArquivoArquivamento(const QString& nome);

// Day numbers: days since 30 December 1899.
qint64 NumeroDia(const QDate& d);
QDate DataDoNumero(qint64 n);

// Numbers in the archive's fixed form (150.5 -> "150,5", 150 -> "150") and back. LeNumero
// raises Erro 13 for anything but an optional "-", digits and an optional "," with digits.
QString TextoNumero(double v);
double LeNumero(const QString& texto);
qint64 LeInteiro(const QString& texto);

// The record line (without its line end) of the current row of a recordset read from the
// definition's table. Raises Erro 13, naming the column and the table, when a value cannot be
// written so as to read back: a text holding the separator, a line break, or a character
// outside Windows-1252, or a value that is not of its column's kind (a number with decimals in
// a whole-number column, a text in a number column, a stamp or date that is no date).
QString FormataRegistro(const DefinicaoRegistro& d, const Linha& linha);

// The same line in Windows-1252 bytes, appended to `saida`, for the current row of a query whose
// columns from `primeira` on are those ColunasSelecao(d) names, in its order: each read by its
// position. Raises what FormataRegistro raises, with nothing appended.
void AcrescentaRegistro(QByteArray& saida, const DefinicaoRegistro& d, const Linha& linha, int primeira);

// The fields of a line by the list-text rule: split at the 0x80 character when the line
// holds one, else at commas. Field 1 is the tag.
QStringList DivideCampos(const QString& linha);

// The columns and values to insert for a record line (Tmp not included; a trailing field the
// line does not have leaves its column out, to take its default). Raises Erro 13 when
// a field does not convert, when the line has fewer fields than every file holds, or more
// than the definition knows.
struct ValoresRegistro {
    QStringList colunas;
    Parametros valores;
};
ValoresRegistro LeRegistro(const DefinicaoRegistro& d, const QString& linha);

// The SELECT list (fixed names) of the columns a record carries.
QString ColunasSelecao(const DefinicaoRegistro& d);

} // namespace zub
