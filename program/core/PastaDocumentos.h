// The check of a folder typed for documents or files of one purpose, shared by every window
// that sets one: not empty, no control character, existing, and, for the document folders,
// never the root, the user's home folder nor the data folder (the program empties and lists
// these folders).
#pragma once

#include "program/core/Recusa.h"

#include <QString>

#include <optional>

namespace zub {

// One folder row's tests, in this order: empty after trimming (`vazio`, titled `tituloVazio`),
// a control character, missing (`naoExiste`; not tested when empty), and, when `documentos`
// names what the folder holds, a reserved folder. `campo` is the field the refusal points at.
std::optional<Recusa> ConferePasta(const QString& texto, const QString& campo, const QString& vazio,
                                   const QString& tituloVazio, const QString& naoExiste,
                                   const QString& documentos = {});

// The PDF folder's tests, as the options window runs them (field "txtPastaPDF").
std::optional<Recusa> ConferePastaPDF(const QString& texto);

} // namespace zub
