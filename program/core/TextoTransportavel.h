// Typed texts that travel in the billing files and in the archive: Windows-1252 without control
// characters and without character 128, the archive's separator. A text outside that set would
// be written changed, or stop the archiving of its period, so the entry refuses it.
#pragma once

#include "program/core/Recusa.h"

#include <QString>

#include <optional>

namespace zub {

// The refusal of the field `campo` (its caption `rotulo`: "Nome") when `texto` holds a character
// the files cannot carry, naming the field and the character; none when every character can go.
// The character of the text that the unit at `i` belongs to, whole, as a refusal names it: both
// halves of a character beyond the basic plane (an emoji) whichever half `i` points at; a lone
// half alone.
QStringView CaractereInteiro(QStringView texto, qsizetype i);

std::optional<Recusa> RecusaTextoIntransportavel(const QString& campo, const QString& rotulo,
                                                 const QString& texto);

} // namespace zub
