// Tag routines over tagged text files (the client's parameter file, the return file, the
// web-gateway lists): lines of Windows-1252 text holding "<tag>value</tag>", read and
// rewritten line by line, never parsed as XML. A missing element reads as NaoEncontradoXML.
//
// Error style: the readers raise zub::Erro (53 for a missing file) to their caller;
// gravaStringXML and testaIntegridadeArquivoXML report through the error window themselves.
#pragma once

#include "program/core/bd/ServicosAbertura.h"

#include <QString>

namespace zub {

// modo 1: as pegaStringXMLSeq. Otherwise the value of the n-th line (from 0) that holds the
// closing tag: from the end of the line's first opening tag to its last closing tag, trimmed.
QString pegaStringXML(const QString& arquivo, const QString& tag, int n, int modo);
// modo 1: as pegaStringXMLSeq. Otherwise the n-th opening tag of the file, counted within and
// across lines, up to the first closing tag after it on its line.
QString pegaStringXMLLinha(const QString& arquivo, const QString& tag, int n, int modo);
// The n-th pair of an opening and a closing tag, scanning each line from left to right. A file
// without lines gives the empty text.
QString pegaStringXMLSeq(const QString& arquivo, const QString& tag, int n);
int ContaLinhasArquivo(const QString& arquivo);

// Appends bytes to a file, creating it when missing. Raises zub::Erro (75) when it cannot.
void AcrescentaArquivo(const QString& arquivo, const QByteArray& bytes);

// Replaces the value of every line that holds "<tag>" by `valor`; a tag that is not there
// leaves the contents as they were. The file is replaced only when the whole new text is
// written, and keeps its permissions. Failures go to the error window ("gravaStringXML").
void gravaStringXML(const QString& arquivo, const QString& tag, const QString& valor);

// True when the file's "<", "</" and ">" are consistent; otherwise tells the user why and
// answers false. A file that cannot be read is not consistent.
bool testaIntegridadeArquivoXML(const QString& arquivo);

// The folder part of a path, up to and including its last "/"; empty when there is none.
QString pegaNomePasta(const QString& caminho);
// The file-name part of a path, after its last "/"; the whole text when there is none.
QString pegaNomeArquivo(const QString& caminho);

// The number a text begins with (blanks, a sign, digits, a decimal point), 0 when none:
// Val.
double ValorNumerico(const QString& texto);

} // namespace zub
