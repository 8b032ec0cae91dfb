// The small field readings of the bill critique, asked of every line of a bill file: byte
// comparisons in place, blanks eight bytes at a time, and the dates of a designativo and of a
// line read as numbers.
#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QtGlobal>

#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zub::campos_conta {

// Whether two fields hold the same bytes.
inline bool Igual(QByteArrayView a, QByteArrayView b) {
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    // From eight to sixteen bytes: the first eight and the last eight, which may overlap.
    if (n >= 8 && n <= 16) {
        quint64 a0, a1, b0, b1;
        std::memcpy(&a0, a.data(), 8);
        std::memcpy(&b0, b.data(), 8);
        std::memcpy(&a1, a.data() + n - 8, 8);
        std::memcpy(&b1, b.data() + n - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (n < 8) {
        for (qsizetype i = 0; i < n; ++i)
            if (a.data()[i] != b.data()[i])
                return false;
        return true;
    }
    return std::memcmp(a.data(), b.data(), size_t(n)) == 0;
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

// Whether the eight bytes from p are all decimal digits.
inline bool OitoDigitos(const char* p) {
    quint64 w;
    std::memcpy(&w, p, 8);
    constexpr quint64 altas = 0xF0F0F0F0F0F0F0F0ull;
    return (w & altas) == 0x3030303030303030ull && (((w & ~altas) + 0x0606060606060606ull) & altas) == 0;
}

// The number written by eight decimal digits from p (OitoDigitos(p) holds), the first the
// highest.
inline quint32 ValorOitoDigitos(const char* p) {
    if constexpr (std::endian::native == std::endian::little) {
        quint64 w;
        std::memcpy(&w, p, 8);
        w -= 0x3030303030303030ull;
        // Pairs of digits, then pairs of pairs, then the two halves.
        w = (w * 10) + (w >> 8);
        w = (((w & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
             (((w >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
            32;
        return quint32(w);
    }
    quint32 r = 0;
    for (int i = 0; i < 8; ++i)
        r = r * 10 + quint32(p[i] - '0');
    return r;
}

// A field of 1 to 18 decimal digits and nothing else, as its number; nothing for any other.
inline std::optional<qint64> SoDigitosValor(QByteArrayView v) {
    const char* p = v.data();
    const qsizetype n = v.size();
    if (n < 1 || n > 18)
        return std::nullopt;
    const char* const fim = p + n;
    qint64 r = 0;
    for (; fim - p >= 8; p += 8) {
        if (!OitoDigitos(p))
            return std::nullopt;
        r = r * 100000000 + ValorOitoDigitos(p);
    }
    for (; p != fim; ++p) {
        if (!Digito(*p))
            return std::nullopt;
        r = r * 10 + (*p - '0');
    }
    return r;
}

// A field of blanks, then up to 18 decimal digits, then blanks, as its number (0 when there
// are no digits); nothing for any other field.
inline std::optional<qint64> DigitosEntreEspacos(QByteArrayView v) {
    const char* p = v.data();
    const char* const fim = p + v.size();
    while (p != fim && *p == ' ')
        ++p;
    qint64 r = 0;
    const char* const limite = fim - p > 18 ? p + 18 : fim;
    while (limite - p >= 8 && OitoDigitos(p)) {
        r = r * 100000000 + ValorOitoDigitos(p);
        p += 8;
    }
    while (p != limite && Digito(*p))
        r = r * 10 + (*p++ - '0');
    while (p != fim && *p == ' ')
        ++p;
    if (p != fim)
        return std::nullopt;
    return r;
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

// A ddmmyy date of a designativo as yyyymmdd; nothing when it is not a date.
inline std::optional<int> DiaDdMmAa(QByteArrayView v) {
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
    return ano * 10000 + mes * 100 + dia;
}

// A ddmmyy date of a designativo; nothing when it is not a date.
inline std::optional<QDate> DataDdMmAa(QByteArrayView v) {
    if (const auto d = DiaDdMmAa(v))
        return QDate(*d / 10000, *d / 100 % 100, *d % 100);
    return std::nullopt;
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

// ---- the usual line of a group, seen at once ----
//
// A line of 160 bytes: blanks up to the 13th, digits from the 14th to the 69th (sequence, record
// type, sheet, period, document, code, days, occurrences, assistant, access ways, urgency,
// amount), the Brasíndice code and the unit (70th to 85th) all blanks or all zeros, and blanks
// from the 86th on. Such a line has none of the shapes the checks of the lines look at byte by
// byte; its fields are read without the field readers.
inline constexpr qsizetype TamanhoLinhaComum = 160;

// The same byte by byte.
inline bool LinhaComumPorByte(QByteArrayView v) {
    if (v.size() != TamanhoLinhaComum)
        return false;
    const auto todos = [&](qsizetype de, qsizetype ate, auto&& eh) {
        for (qsizetype i = de; i < ate; ++i)
            if (!eh(v[i]))
                return false;
        return true;
    };
    const auto espaco = [](char c) { return c == ' '; };
    const auto zero = [](char c) { return c == '0'; };
    return todos(0, 13, espaco) && todos(13, 69, Digito) && (todos(69, 85, espaco) || todos(69, 85, zero)) &&
           todos(85, TamanhoLinhaComum, espaco);
}

inline bool LinhaComum(QByteArrayView v) {
#if defined(__SSE2__)
    if (v.size() != TamanhoLinhaComum)
        return false;
    const char* const p = v.data();
    const auto carrega = [p](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); };
    const __m128i espaco = _mm_set1_epi8(' ');
    // A digit moved to the bottom of the signed bytes ('0' to -128): the ten lowest values.
    const auto digitos = [&](int i) {
        return _mm_cmplt_epi8(_mm_add_epi8(carrega(i), _mm_set1_epi8(char(0x80 - '0'))),
                              _mm_set1_epi8(char(-128 + 10)));
    };
    const __m128i d =
        _mm_and_si128(_mm_and_si128(digitos(13), digitos(29)), _mm_and_si128(digitos(45), digitos(53)));
    const __m128i b = _mm_and_si128(
        _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi8(carrega(85), espaco), _mm_cmpeq_epi8(carrega(101), espaco)),
            _mm_and_si128(_mm_cmpeq_epi8(carrega(117), espaco), _mm_cmpeq_epi8(carrega(133), espaco))),
        _mm_cmpeq_epi8(carrega(144), espaco));
    const __m128i meio = carrega(69);
    const unsigned inicio = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(carrega(0), espaco)));
    return (inicio & 0x1FFFu) == 0x1FFFu && _mm_movemask_epi8(_mm_and_si128(d, b)) == 0xFFFF &&
           (_mm_movemask_epi8(_mm_cmpeq_epi8(meio, espaco)) == 0xFFFF ||
            _mm_movemask_epi8(_mm_cmpeq_epi8(meio, _mm_set1_epi8('0'))) == 0xFFFF);
#else
    return LinhaComumPorByte(v);
#endif
}

// The number of two and of three decimal digits from p.
inline int DoisDigitos(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}
inline int TresDigitos(const char* p) {
    return (p[0] - '0') * 100 + (p[1] - '0') * 10 + (p[2] - '0');
}

} // namespace zub::campos_conta
