// The transmission layout of a billing file (the natural file): one record of 160 characters for
// every line of the billing file, in the same order, its columns rearranged, constant fields
// added and, on note designativos, a check total. A complementary-care file's PDFs get their
// transmission names, written into the converted lines, and are copied under those names into
// the PDF work folder, to be zipped and sent after the natural file.
//
// Error style: raises zub::Erro (a file that cannot be read, written, deleted or copied; a check
// total that overflows; an expense line too short for its layout; an unsafe PDF name). Nothing
// is written to the natural file unless the whole conversion succeeded.
#pragma once

#include "program/transmission/EnvioPendente.h"
#include "program/transmission/PastasTrabalho.h"

#include "program/core/LayoutSMH.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zub {

// A field of a billing-file line read as text, as far as the line reaches.
inline QString FatiaTexto(const QString& linha, const smh::Campo& campo) {
    return linha.mid(campo.inicio - 1, campo.largura);
}

// The natural record of one billing-file line of kind `tipo` ("035", "055", "075", "085"),
// without its line end, given what the lines before it left: the header's provider (type and
// code, SMH 27-34) and the latest designativo's mmyy (SMH 45-48) for ".035" lines, the name
// field of the header, the clock's moment. For a ".035" line that names a PDF, `nomePDF`
// receives its transmission name (empty otherwise).
struct EstadoConversao {
    QString tipo;
    QString nomeSemCodigo;
    QString prestador; // SMH 27-34 of the header
    QString mesAno;    // SMH 45-48 of the latest ".035" designativo
};
QString RegistroNatural(const QString& linha, EstadoConversao& estado, const QDateTime& agora,
                        QString* nomePDF);

// The check total of a note designativo, as the field shows it (right-aligned, blank-filled,
// 13 positions for ".035", 14 for ".055"). Raises Erro 6 when the sum leaves 32 bits.
QString TotalControle(const QString& tipo, const QString& designativo);

// The transmission name of the PDF of a ".035" line: the century, the note's yy and mm, the
// ten-day period of today, the provider's 8 digits, the line's matrícula, ddmmyyyyhhmmss, the
// PDF's own name (SMH 82-131 without trailing blanks).
QString nomePDFTransmissao(const QString& linha, const QString& prestador, const QString& mesAno,
                           const QDateTime& agora);

// The transmission name without the service's user code (its first occurrence taken out);
// empty when the name does not hold it.
QString NomeSemCodigo(const QString& nomeEnvio);

// Converts the billing file `caminhoOrigem` of the kind sTipoArquivoTransmissao into the natural
// file `nomeDestino` of the data file's work folder `pastas.dados`; `nomeEnvio` is the transmission
// name shown in the header. `lido`, when given, is the billing file's bytes already read (the file is
// then not read again). Copies each named PDF of a ".035" file from caminhoPDF into the PDF work folder
// `pastas.pdfs` under its transmission name (once, when lines repeat it). Every work file is made
// through its folder's opening, never over anything there (PastaTrabalho::cria). Returns those copies,
// each with the PDF it came from (its name in caminhoPDF), in the file's order.
QList<PDFPendente> geraArquivoNatural(const QString& caminhoOrigem, const PastasEnvio& pastas,
                                      const QString& nomeDestino, const QString& nomeEnvio,
                                      const QByteArray* lido = nullptr);

} // namespace zub
