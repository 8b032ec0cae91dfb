// The printed error sheet of the error window: which lines, where, in which font size.
// Kept apart from the window so the layout of the sheet can be checked without a printer.
#pragma once

#include "plataforma/Dialogos.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zub {

struct LinhaFolha {
    double esquerdaCm = 1.5;
    int tamanho = 10;
    bool negrito = false;
    QString texto;
    bool operator==(const LinhaFolha&) const = default;
};

// The lines of a text box printed as a block: pieces of 60 characters, each after 25 blanks
// and followed by "_", until a blank piece (which is printed too).
QStringList BlocoFolha(const QString& texto);

// The whole sheet, top to bottom. `data` in the short date format; `telefone` is the support
// service's number for the foot line.
QList<LinhaFolha> LinhasFolhaErro(const DadosErro& d, const QString& data, const QString& telefone);

// The support telephone of the settings store ("Suporte/Telefone").
QString TelefoneSuporte();

} // namespace zub
