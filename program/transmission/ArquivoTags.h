// Tag routines over tagged text files (the client's parameter file, the return file, the
// web-gateway lists): lines of Windows-1252 text holding "<tag>value</tag>", read and
// rewritten line by line, never parsed as XML. A missing element reads as NaoEncontradoXML.
//
// Error style: the readers raise zub::Erro (53 for a missing file) to their caller;
// gravaStringXML and testaIntegridadeArquivoXML report themselves (TrataErro): what the program
// refuses of the client's parameter file (RecusaExplicada) in a plain box, any other error in the
// error window.
//
// The tag files are opened without waiting and only as regular files (a FIFO or a device in their
// place is refused, never waited on); the client's parameter file, which holds the encoded password,
// is read as the settings files are, never past their bound.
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

// Whether `arquivo` is the client's parameter file (by its name, wherever it lies).
bool EhArquivoParametros(const QString& arquivo);

// Whether nothing at all stands at the parameter file's name. A FIFO, a device or a link that leads
// nowhere is there: what reads it (LeArquivoParametros) refuses it saying what it is.
bool FaltaArquivoParametros(const QString& arquivo);

// The client's parameter file read whole, as the settings files are (never past their bound, never a
// FIFO or a device): a missing file raises 53, as any tag file; what stands in its place and cannot be
// read raises RecusaExplicada naming it and saying what it is.
QByteArray LeArquivoParametros(const QString& arquivo);

// Writes the whole client's parameter file `arquivo` (it holds the encoded password): only over
// nothing or over the user's own regular file of one name, owner-only before a byte of it is
// written, through a work file renamed over it once complete. What is not the user's own (another
// user's, a link, a file with another name elsewhere, a FIFO) is refused and left exactly as it was;
// a refusal or a failure raises RecusaExplicada naming the file and the cause.
void GravaArquivoParametros(const QString& arquivo, const QByteArray& conteudo);

// Replaces the value of every line that holds "<tag>" by `valor`; a tag that is not there
// leaves the contents as they were. The file is written (GravaArquivoParametros) only when what it
// holds changes: a tag that already holds the value writes nothing. Refusals in a plain box, other
// failures in the error window ("gravaStringXML").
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
