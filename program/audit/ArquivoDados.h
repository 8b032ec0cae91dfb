// The data file of an audit or appeal transmission (a header record, then one detail record per
// row sent) and the copies of the rows' PDF files under their transmission names, in the work
// folders "zub08tmp/" and "pdftemp/".
//
// Error style: raises zub::Erro (a value wider than its field, a file that cannot be written or
// copied); the caller's error window takes it.
#pragma once

#include "program/audit/ListaDocumentacao.h"
#include "program/transmission/EnvioPendente.h"
#include "program/transmission/PastasTrabalho.h"

namespace zub {

// The PDF folder of the twin.
QString PastaPDFLista(TipoLista t);

// The name under which a row's PDF travels, read from the clock now.
QString NomePDFTransmissao(TipoLista t, const LinhaLista& linha);

// Writes the data file `arquivoSMHFinal` into the data file's work folder `pastas.dados` and copies
// each row to send into the PDF work folder `pastas.pdfs` under its transmission name (once, when rows
// repeat it), every work file made through its folder's opening (PastaTrabalho::cria). `conta` is the
// header's record count. Returns the data file's path; `pares`, when given, receives each copy with the
// PDF it came from (its name in the list's PDF folder).
QString GeraArquivoDados(TipoLista t, const LinhasLista& linhas, const PastasEnvio& pastas,
                         const QString& arquivoSMHFinal, int conta, QList<PDFPendente>* pares = nullptr);

} // namespace zub
