// The PDF association of one list row and the text export of a list.
#pragma once

#include "program/audit/ListaDocumentacao.h"

namespace zub {

inline constexpr int TamanhoMaximoNomePDF = 50;

// Stores `nome` (without folder; empty removes the association) as the row's PDF and clears its
// sent mark, in one transaction; the row's columns follow. False (after the warning) when the
// name is too long.
bool GravaAssociacao(TipoLista t, LinhaLista& linha, const QString& nome);

// The list's file in the program folder: "auditoria-TXT.txt" or "reanalise-TXT.txt".
QString ArquivoExportacao(TipoLista t);
// Writes the rows as shown, each field followed by ";", Windows-1252, CR LF; tells the user where.
// An empty list writes nothing.
void ExportaLista(TipoLista t, const LinhasLista& linhas);

} // namespace zub
