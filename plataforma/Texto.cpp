#include "plataforma/Texto.h"

#include <array>

namespace zub {
namespace {
// Windows-1252 codes 0x80..0x9F; 0 where the code page has no character.
constexpr std::array<char16_t, 32> kAltos = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                             0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QString DeCp1252(const QByteArray& bytes) {
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t u = kAltos[b - 0x80];
            s.append(QChar(u ? u : char16_t(b)));
        } else {
            s.append(QChar(char16_t(b)));
        }
    }
    return s;
}

QByteArray ParaCp1252(const QString& texto) {
    QByteArray out;
    out.reserve(texto.size());
    for (QChar ch : texto) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char b = '?';
        if (u >= 0x80 && u <= 0x9F && kAltos[u - 0x80] == 0) {
            b = static_cast<char>(u);
        } else {
            for (int i = 0; i < 32; ++i) {
                if (kAltos[i] == u) {
                    b = static_cast<char>(0x80 + i);
                    break;
                }
            }
        }
        out.append(b);
    }
    return out;
}

QList<QByteArray> DivideLinhas(const QByteArray& conteudo) {
    QList<QByteArray> linhas;
    qsizetype inicio = 0;
    const qsizetype n = conteudo.size();
    while (inicio < n) {
        qsizetype fim = conteudo.indexOf('\n', inicio);
        if (fim < 0) {
            QByteArray ultima = conteudo.mid(inicio);
            if (ultima.endsWith('\r'))
                ultima.chop(1);
            linhas.append(ultima);
            break;
        }
        qsizetype corte = fim;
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
        out += "\r\n";
    }
    return out;
}

} // namespace zub
