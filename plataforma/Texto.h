// Text of the files the system exchanges: Windows-1252 bytes with CR LF line ends, the list
// separator "character 128", and Val; the program's (QString) face of comum's text basics.
#pragma once

#include "comum/Cp1252.h"
#include "comum/Numeros.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>
#include <string_view>

namespace zub {

// The list separator "character 128" (comum/Cp1252.h): U+20AC in memory, 0x80 in files.
inline constexpr char16_t Chr128Unicode = char16_t(comum::Chr128);
inline QChar Chr128() {
    return QChar(Chr128Unicode);
}
inline constexpr char Chr128Byte = comum::Chr128Byte;

// Windows-1252 <-> Unicode through the one table of comum/Cp1252.h: each character without a
// Windows-1252 code becomes one '?'; the five unassigned bytes map to the C1 controls of the
// same value, so any byte survives a round trip.
QString DeCp1252(const QByteArray& bytes);
QByteArray ParaCp1252(const QString& texto);

// A control character: C0 (line breaks, tab and NUL included), DEL or C1 (where the five bytes
// Windows-1252 leaves unassigned read). No text of a line, a field or a name.
inline constexpr bool CaractereDeControle(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}
// Whether the text holds a control character.
bool TemCaractereControle(QStringView texto);
// The first character of a typed text that the billing files and the archive cannot carry: a
// control character, one without a Windows-1252 code (emoji, non-Latin letters, a lone
// surrogate) or character 128, the archive's separator. -1 when every character can go.
qsizetype PrimeiroIntransportavel(QStringView texto);

// A text's UTF-16 units as the functions of comum/ take them, without a copy.
inline std::u16string_view Utf16(const QString& s) {
    return {QStringView(s).utf16(), static_cast<std::size_t>(s.size())};
}

// The lenient number reading Val (comum/Numeros.h): the number formed by the leading
// characters, blanks skipped, "." as the decimal point, 0 when there is none.
inline double Val(const QString& s) {
    return comum::Val(Utf16(s));
}

// Splits file contents into lines; CR LF and a bare LF both end a line; a final line
// without an end is kept; no empty line is made up after a final line end.
QList<QByteArray> DivideLinhas(const QByteArray& conteudo);
// Joins lines, each ended by CR LF.
QByteArray JuntaLinhas(const QList<QByteArray>& linhas);

} // namespace zub
