// The question a table import asks about a text file whose bytes read as table text both in
// UTF-8 and in Windows-1252 (see LeitorLinhas): the lines that read otherwise, both ways, and
// which reading is right ("Sim" UTF-8, "Não" Windows-1252) or "Cancelar", which refuses the file
// as undecided. Asked once a file in one import run: a file read twice is read both times as the
// user said.
#pragma once

#include "program/core/LeitorLinhas.h"

#include <QString>

namespace zub {

// The answer asked through the program's dialogs, under the import's window title.
EscolheCodificacao PerguntaCodificacao(const QString& titulo = {});

// The question's text and its list of lines, for the file at `caminho`.
QString TextoPerguntaCodificacao(const QString& caminho);
QString LinhasPerguntaCodificacao(const LeiturasDuvidosas& d);

} // namespace zub
