// Turning what the user typed into the date box into a date: digits with or without
// separators completed from today, relative-day and weekday words with "Próxima"/"Passada",
// and holiday names. Pure logic: today, the format and the window come in through
// AmbienteData, the box's own fields through EstadoData. QtCore only.
#pragma once

#include "EdicaoDataTextBox/Controle/Datas.h"
#include "EdicaoDataTextBox/Controle/Feriados.h"

#include <QString>
#include <array>

namespace zub::datelva {

struct PalavraDia {
    const char* palavra;
    const char* forma; // the short form an expression carries
    int dia;           // Sunday = 1 .. Saturday = 7
};
struct PalavraRelativa {
    const char* palavra;
    char sinal; // '+' or '-'
    int dias;
};
// The word tables, in lookup order.
const std::array<PalavraDia, 21>& aDiasSemana();
const std::array<PalavraRelativa, 11>& aDiasRelativos();

// Today's month and year as the boxes of one thread last recorded them: numbers typed without a
// month or a year are completed with these, and holiday names are dated in this year.
struct DataGuardada {
    int iMesHoje = 0;
    int iAnoHoje = 0;
};
DataGuardada& dataGuardada(); // the one of the calling thread
void GuardaDataAtual(DataGuardada& g, const QDate& hoje);

// The fields of one box that a resolution reads and writes.
struct EstadoData {
    QDate dlDatevalue;
    bool DataValida = false;
    bool bDiadaSemana = true;
    ColFeriados colFeriados; // replaced by the dated list when a holiday name is resolved
};

// The text to show for `texto`: the date in the user's format (weekday in front when
// bDiadaSemana), which also goes to dlDatevalue with DataValida true; an empty text for an
// empty text or one blank; otherwise `texto` unchanged with DataValida false and dlDatevalue
// kept.
QString ResolveData(const QString& texto, EstadoData& estado, const AmbienteData& amb, DataGuardada& g);

// The rest of the first weekday short form, relative-day word or holiday name that begins
// with `sExpressao` (case included), from its last typed character on: "Se" gives "eg".
QString AutoPreenche(const QString& sExpressao, const ColecaoFeriados* feriados);

} // namespace zub::datelva
