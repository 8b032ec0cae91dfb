// Reading a billing file for its reports: the fields cut from its lines (read by
// program/core/LeituraSMH.h) by their 1-based inclusive positions with the conversions the
// loaders use: text as read, strict and lenient numbers, amounts in cents, two-digit years
// and calendar dates.
//
// Error style: a field that must be a number and is not raises zub::Erro 13, an amount out
// of the signed 32-bit range 6, a combination that is no date 13; the text names the field.
#pragma once

#include "program/core/LayoutSMH.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <string_view>

namespace zub::relatorios {

// Positions `ini`..`fim` (1-based, inclusive) of a line; shorter or empty where the line ends
// before them.
std::string_view Trecho(std::string_view linha, int ini, int fim);
// The field of a record layout (program/core/LayoutSMH.h).
inline std::string_view Trecho(std::string_view linha, const smh::Campo& campo) {
    return Trecho(linha, campo.inicio, campo.fim());
}
// The bytes as text (Windows-1252).
QString Texto(std::string_view bytes);
// The field as a whole number, as a statement that writes it in place takes it: blanks
// around it allowed, an optional sign, then digits only. Anything else raises 13.
qint64 Numero(std::string_view campo, const char* nome);
// The field read with Val (blanks ignored, up to the first character that cannot continue a
// number; 0 when none), its whole part.
qint64 NumeroLeniente(std::string_view campo);
// The lenient number written as its digits ("000123" gives "123"; "" gives "0").
QString DigitosLenientes(std::string_view campo);
// A number of cents, strict, as reais. With `limite32`, a value outside the signed 32-bit
// range raises 6 (overflow).
double Montante(std::string_view campo, const char* nome, bool limite32 = false);
// A number of cents read leniently, as reais.
double MontanteLeniente(std::string_view campo);
// The year of two digits: 1900 + d above 30, else 2000 + d (30 gives 2030, 31 gives 1931).
int AnoDeDoisDigitos(qint64 digitos);
// The calendar date; raises 13 naming the field when it is none.
QDate DataDe(qint64 dia, qint64 mes, qint64 ano, const char* nome);

} // namespace zub::relatorios
