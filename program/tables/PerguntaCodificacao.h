// The question a table import asks about a text file whose bytes read as table text both in
// UTF-8 and in Windows-1252 (see LeitorLinhas): the lines that read otherwise, both ways, and
// which reading is right ("Sim" UTF-8, "Não" Windows-1252) or "Cancelar", the default, which
// leaves the file unread (LeitorLinhas::Cancelado). Where only one reading can be imported, that
// one alone is offered ("Sim"), or none ("Não", the default). Asked once a file in one import run: an answer
// is kept for the file's bytes (their digest), so a file read twice with the same bytes is read
// both times as the user said, and a file whose bytes are no longer those answered about is
// refused as changed, never read by the answer kept.
#pragma once

#include "program/core/LeitorLinhas.h"
#include "program/tables/TabelaDbf.h"

#include <QString>

namespace zub {

// The answer asked through the program's dialogs, under the import's window title.
EscolheCodificacao PerguntaCodificacao(const QString& titulo = {});

// The question's text and its list of lines, for the file at `caminho`; `semDicionario` where the
// spelling dictionary is not installed.
QString TextoPerguntaCodificacao(const QString& caminho, bool semDicionario = false);
// The question where only one reading can be imported ("Sim" that one, "Não" none): why the
// other cannot.
QString TextoPerguntaLeituraUnica(const QString& caminho, const LeituraUnica& unica,
                                  bool semDicionario = false);
QString LinhasPerguntaCodificacao(const LeiturasDuvidosas& d);

// The same question about the text of dBase tables (see TabelaDbf.h): why it is asked, the
// fields that read otherwise, both ways, with their table, record and column, and the same
// answers; asked once, as the tables are read once. Where only one reading can be stored
// (DuvidaDbf::unica), that one alone, as above.
EscolheCodificacaoDbf PerguntaCodificacaoDbf(const QString& titulo);
QString TextoPerguntaCodificacaoDbf(const DuvidaDbf& d);
QString CamposPerguntaCodificacao(const DuvidaDbf& d);

// What an import of dBase tables tells after "Cancelar" on that question.
QString TextoImportacaoDbfCancelada(const QString& pasta);

// What an import tells after "Cancelar" on the question (the reader's Erro Cancelado): nothing
// was imported and nothing changed.
QString TextoImportacaoCancelada(const QString& caminho);

} // namespace zub
