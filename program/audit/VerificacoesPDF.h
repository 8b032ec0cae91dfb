// The checks of the PDF files of an audit or appeal list before they are sent, on the rows as
// the window shows them. The file checks tell the user what is wrong; the list checks return the
// offending name and leave the words to their caller.
#pragma once

#include "program/audit/ListaDocumentacao.h"
#include "program/transmission/PastasTrabalho.h"

namespace zub {

// The provider (type and code, eight digits) whose audit PDFs of note types 75 and 85 may be
// larger.
inline constexpr const char* PrestadorLimiteAmpliado = "75999999";

inline constexpr qint64 TamanhoMinimoPDF = 1025;
inline constexpr qint64 TamanhoMaximoReanalise = 3072000;

// The audit limit of a note type, in bytes; also kept in tamanhoMaximoPDF.
qint64 LimitePDFAuditoria(const QString& tipoNota);
extern qint64 tamanhoMaximoPDF;
// A limit in MB as the messages write it (bytes / 1,024,000).
QString LimiteEmMB(qint64 bytes);

bool verificaPDFAuditoria(const QString& nome, const QString& tipoNota);
bool verificaPDF(const QString& nome);
// A PDF name that stands on two rows (the last in list order), or empty.
QString verificaPDFDuplicado(const LinhasLista& linhas);
// A PDF name that stands on rows of two beneficiaries, or empty.
QString verificaPDFMatricula(const LinhasLista& linhas);
// False (after its warning) when an "R" report with a PDF on one row lacks one on another.
bool verificaRelatorioCompleto(const LinhasLista& linhas);

} // namespace zub
