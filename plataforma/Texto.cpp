/*
 * Converts file bytes between Windows-1252 and QString through comum's tables, finds characters
 * that typed text cannot carry into the files, and splits and joins CR LF lines.
 */
#include "plataforma/Texto.h"

namespace zub {
QString DeCp1252(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        // Empty, yet not null.
        QString s;
        s.reserve(0);
        return s;
    }
    // One UTF-16 unit per byte, so the text's length equals the byte count.
    QString s(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *d++ = b < 0x80 ? char16_t(b) : static_cast<char16_t>(comum::UnicodeDeCp1252(b));
    }
    return s;
}

QByteArray ParaCp1252(const QString& texto) {
    QByteArray out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        char32_t c = texto.at(i).unicode();
        // A character outside the basic plane takes two units and has no code: one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(texto.at(i), texto.at(i + 1));
            ++i;
        }
        const int b = comum::Cp1252DeUnicode(c);
        // A negative result from the table means the character has no code.
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

bool TemCaractereControle(QStringView texto) {
    for (QChar c : texto)
        if (CaractereDeControle(c.unicode()))
            return true;
    return false;
}

// The index is in UTF-16 units, so for a character beyond the basic plane it points at its high
// surrogate.
qsizetype PrimeiroIntransportavel(QStringView texto) {
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        if (CaractereDeControle(u) || u == Chr128Unicode)
            return i;
        // A surrogate is half of a character beyond the code page (or a broken one).
        if (QChar::isSurrogate(u) || comum::Cp1252DeUnicode(char32_t(u)) < 0)
            return i;
    }
    // Also the answer for empty text.
    return -1;
}

QList<QByteArray> DivideLinhas(const QByteArray& conteudo) {
    QList<QByteArray> linhas;
    qsizetype inicio = 0;
    const qsizetype n = conteudo.size();
    while (inicio < n) {
        // "a\r\nb\n" gives "a" and "b": the loop ends once the final LF is consumed, so no empty
        // line follows.
        qsizetype fim = conteudo.indexOf('\n', inicio);
        if (fim < 0) {
            QByteArray ultima = conteudo.mid(inicio);
            // A trailing CR without an LF is dropped as well.
            if (ultima.endsWith('\r'))
                ultima.chop(1);
            linhas.append(ultima);
            break;
        }
        qsizetype corte = fim;
        // The guard keeps an empty line from testing the byte before it, which at the very start
        // would be index -1.
        if (corte > inicio && conteudo[corte - 1] == '\r')
            --corte;
        linhas.append(conteudo.mid(inicio, corte - inicio));
        inicio = fim + 1;
    }
    return linhas;
}

QByteArray JuntaLinhas(const QList<QByteArray>& linhas) {
    QByteArray out;
    for (const auto& l : linhas) {
        out += l;
        // The last line is ended too, so "a\nb" split and joined again becomes "a\r\nb\r\n".
        out += "\r\n";
    }
    return out;
}

} // namespace zub
