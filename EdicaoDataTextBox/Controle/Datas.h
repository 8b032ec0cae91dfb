// How the date box reads and writes dates: the user's short date format (kept in the settings
// store), the day-month order taken from that
// format, and the two-digit-year window of the regional settings. QtCore only.
#pragma once

#include "plataforma/Regional.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>

namespace zub::datelva {

// The format used when the user has none: what the box showed on a machine without settings.
inline constexpr const char* FormatoPadrao = "dd/MM/yy";
// Where the user's short date format lives in the settings store.
inline constexpr const char* GrupoFormato = "Control Panel/International";
inline constexpr const char* ChaveFormato = "sShortdate";

// What every reading of a date depends on: today, the user's short date format (Qt form) and
// the regional settings, whose window decides the century of a two-digit year.
struct AmbienteData {
    QDate hoje;
    QString sFormatoData = QString::fromLatin1(FormatoPadrao);
    Regional regional;

    // The same format with the abbreviated weekday and a blank in front.
    QString sFormatoSemana() const { return QStringLiteral("ddd ") + sFormatoData; }
};

// The user's short date format from the settings store; "dd/MM/yy" when it is missing, empty
// or unreadable. A lower-case "mm" for the month is turned into Qt's "MM".
QString LeFormatoData();
QString FormatoQt(const QString& formato);
// Today by the program's clock, the format above and the regional settings in force.
AmbienteData AmbienteAtual();

// Reads a date the way the box accepts one: two or three numeric fields separated by "/", "-"
// or "." in the order of the user's format (a missing year is this year's; a year of one or two
// digits takes its century from the window), or a text written in the user's format itself
// (month names included). Anything else is not a date.
QDate LeData(const QString& texto, const AmbienteData& amb);
inline bool EhData(const QString& texto, const AmbienteData& amb) {
    return LeData(texto, amb).isValid();
}

// Writes a date with a Qt pattern in Brazilian Portuguese; "ddd" is the abbreviated weekday
// without the final period ("sáb").
QString FormataData(const QDate& data, const QString& padrao);
// A date as text with a four-digit year in the user's order: what the box resolves when a date
// is handed to it, so that no century is lost on the way in.
QString DataParaTexto(const QDate& data, const AmbienteData& amb);

// Day and month of a holiday's date text: "25/12" or "5/1" (day first, the form the list is
// stored in) or a full date in the user's order. 29/02 is a day and month even outside leap
// years.
std::optional<std::pair<int, int>> LeDiaMes(const QString& texto, const AmbienteData& amb);
// The "dd/mm" key of a date text ("5/1" and "05/01/2024" both give "05/01"); a text that is
// not a day and month comes back unchanged ("Natal").
QString ChaveData(const QString& texto, const AmbienteData& amb);

} // namespace zub::datelva
