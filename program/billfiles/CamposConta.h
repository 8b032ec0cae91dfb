// The small field readings of the bill critique, asked of every line of a bill file: byte
// comparisons in place, blanks eight bytes at a time, and the dates of a designativo and of a
// line read as numbers.
#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QtGlobal>

#include <cstddef>
#include <cstring>
#include <optional>

namespace zub::campos_conta {

// Whether two fields hold the same bytes.
inline bool Igual(QByteArrayView a, QByteArrayView b) {
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size())) == 0);
}

// Whether a field holds exactly the bytes of a short literal.
template <std::size_t N> inline bool Eh(QByteArrayView v, const char (&literal)[N]) {
    return v.size() == qsizetype(N - 1) && std::memcmp(v.data(), literal, N - 1) == 0;
}

// Whether every byte of the field is a plain space (an empty field too).
inline bool SoEspacos(QByteArrayView v) {
    constexpr quint64 espacos = 0x2020202020202020ull;
    const char* p = v.data();
    qsizetype n = v.size();
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        if (w != espacos)
            return false;
    }
    for (; n > 0; ++p, --n)
        if (*p != ' ')
            return false;
    return true;
}

// Whether every byte of the field is a zero or a plain space (an empty field too).
inline bool SoZerosOuEspacos(QByteArrayView v) {
    // A byte with the 0x10 bit set is 0x30 ('0') exactly when it was 0x20 (' ') or 0x30.
    constexpr quint64 bit = 0x1010101010101010ull, zeros = 0x3030303030303030ull;
    const char* p = v.data();
    qsizetype n = v.size();
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        if ((w | bit) != zeros)
            return false;
    }
    for (; n > 0; ++p, --n)
        if (*p != '0' && *p != ' ')
            return false;
    return true;
}

inline bool Digito(char c) {
    return c >= '0' && c <= '9';
}

// A year of two digits widened as the program widens it (CompletaAno): above 30 in the 1900s,
// else in the 2000s.
constexpr int AnoDeDoisDigitos(int aa) {
    return aa > 30 ? 1900 + aa : 2000 + aa;
}

// Whether a day and month make a date in a year from 1 on (the Gregorian calendar).
constexpr bool DataExiste(int ano, int mes, int dia) {
    if (ano < 1 || mes < 1 || mes > 12 || dia < 1)
        return false;
    constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissexto = ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
    return dia <= dias[mes - 1] + (mes == 2 && bissexto ? 1 : 0);
}

// A ddmmyy date of a designativo; nothing when it is not a date.
inline std::optional<QDate> DataDdMmAa(QByteArrayView v) {
    if (v.size() != 6)
        return std::nullopt;
    for (const char c : v)
        if (!Digito(c))
            return std::nullopt;
    const int dia = (v[0] - '0') * 10 + (v[1] - '0');
    const int mes = (v[2] - '0') * 10 + (v[3] - '0');
    const int ano = AnoDeDoisDigitos((v[4] - '0') * 10 + (v[5] - '0'));
    if (!DataExiste(ano, mes, dia))
        return std::nullopt;
    return QDate(ano, mes, dia);
}

// A day and month of two digits each in a year, as yyyymmdd; nothing when not a date.
inline std::optional<int> DataDiaMes(QByteArrayView dia, QByteArrayView mes, int ano) {
    if (dia.size() != 2 || mes.size() != 2 || !Digito(dia[0]) || !Digito(dia[1]) || !Digito(mes[0]) ||
        !Digito(mes[1]))
        return std::nullopt;
    const int m = (mes[0] - '0') * 10 + (mes[1] - '0');
    const int d = (dia[0] - '0') * 10 + (dia[1] - '0');
    if (!DataExiste(ano, m, d))
        return std::nullopt;
    return ano * 10000 + m * 100 + d;
}

} // namespace zub::campos_conta
