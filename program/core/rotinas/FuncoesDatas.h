// Billing periods and typed dates: the period check of the note headers and the search
// dialog (with its own warnings), the day/month/year check of the note and bill forms, and
// the widening of the two-digit years read from billing files. Today comes from relogio().
#pragma once

#include <QString>

namespace zub {

// A period "MM/AAAA" as a masked box shows it ("_" in the places not typed). On refusal it
// shows one warning (warning icon, the program's title) and answers false. With
// bNaoPosterior a period after the current month is refused.
bool ValidaMesAno(const QString& sMesAno, bool bNaoPosterior = false);
// The same check without showing anything: the warning ValidaMesAno would show, or an empty
// text for a valid period.
QString RecusaMesAno(const QString& sMesAno, bool bNaoPosterior = false);

// A day/month/year text: true when the month and year form a date and the day lies in the
// month. A part that is not a whole number goes to the error window ("TestaData").
bool TestaData(const QString& sData);

// A one- or two-digit year as four digits: above 30 it is 19yy, otherwise 20yy. A text that
// is not a number raises the type error (13).
QString CompletaAno(const QString& sAno);

} // namespace zub
