// Text of the files the system exchanges: Windows-1252 bytes with CR LF line ends, and the
// list separator "character 128".
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

namespace zub {

// The list separator of value lists, folder tags and archives: code 128 of Windows-1252,
// which is the euro sign. In memory it is U+20AC; in exchanged files the byte 0x80.
inline constexpr char16_t Chr128Unicode = 0x20AC;
inline QChar Chr128() {
    return QChar(Chr128Unicode);
}
inline constexpr char Chr128Byte = '\x80';

// Windows-1252 <-> Unicode. Characters without a Windows-1252 code become '?'; the five
// unassigned bytes map to the C1 controls of the same value, so any byte survives a round trip.
QString DeCp1252(const QByteArray& bytes);
QByteArray ParaCp1252(const QString& texto);

// Splits file contents into lines; CR LF and a bare LF both end a line; a final line
// without an end is kept; no empty line is made up after a final line end.
QList<QByteArray> DivideLinhas(const QByteArray& conteudo);
// Joins lines, each ended by CR LF.
QByteArray JuntaLinhas(const QList<QByteArray>& linhas);

} // namespace zub
