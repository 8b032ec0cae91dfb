/*
 * Reads a text as a number in two ways: LeDigitos takes bare digits with blanks and one sign
 * around them exactly, keeping the digit text, and anything else goes to the regional reader,
 * which yields only a double. TextoDoNumero and EscreveComDigitos write from the kept digits when
 * the reading was exact, so digit strings longer than a double can hold come back unchanged.
 */
#include "program/core/rotinas/FuncoesNumeros.h"

#include <cmath>
#include <cstdlib>

namespace zub {

namespace {
bool EhBranco(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Digits alone, with blanks and one sign around them: the common case, read exactly.
std::optional<NumeroLido> LeDigitos(const QString& s) {
    // Only space and tab count as blanks here; any other whitespace sends the text to the regional
    // reader.
    qsizetype i = 0, f = s.size();
    while (i < f && EhBranco(s.at(i)))
        ++i;
    while (f > i && EhBranco(s.at(f - 1)))
        --f;
    if (i == f)
        return std::nullopt;
    NumeroLido n;
    if (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')) {
        n.negativo = s.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == f)
        return std::nullopt;
    for (qsizetype k = i; k < f; ++k) {
        if (!EhDigito(s.at(k)))
            return std::nullopt;
    }
    // Leading zeros go but the last digit stays: "007" keeps "7" and "000" keeps "0".
    while (i < f - 1 && s.at(i) == QLatin1Char('0'))
        ++i;
    n.digitos = s.mid(i, f - i);
    n.exato = true;
    if (n.digitos == QLatin1String("0"))
        n.negativo = false;
    // valor is built in a double, so past about 15 digits it is approximate while digitos stays
    // exact.
    for (QChar c : n.digitos)
        n.valor = n.valor * 10 + ValorDigito(c);
    if (n.negativo)
        n.valor = -n.valor;
    return n;
}

QString Preenche(const QString& digitos, int tamanho) {
    if (digitos.size() >= tamanho)
        return digitos;
    return QString(tamanho - digitos.size(), QLatin1Char('0')) + digitos;
}

QString InteiroArredondado(double v, bool& negativo) {
    const double a = std::round(std::fabs(v)); // half away from zero
    // A value that rounds to zero carries no sign: -0.4 gives "0", while -2.5 rounds to 3 with
    // negativo set and ends as "-3".
    negativo = v < 0 && a != 0;
    if (a < 9e18)
        return QString::number(static_cast<long long>(a));
    return QString::number(a, 'f', 0);
}
} // namespace

std::optional<NumeroLido> LeNumero(const QString& s, const Regional& r) {
    if (auto d = LeDigitos(s))
        return d;
    const auto v = r.leNumero(s);
    if (!v)
        return std::nullopt;
    NumeroLido n;
    n.valor = *v;
    n.negativo = *v < 0;
    return n;
}

QString TextoDoNumero(const NumeroLido& n, const Regional& r) {
    if (n.exato)
        return n.negativo ? QLatin1Char('-') + n.digitos : n.digitos;
    if (std::trunc(n.valor) == n.valor && std::fabs(n.valor) < 1e15)
        return QString::number(static_cast<long long>(n.valor));
    QString t = QString::number(n.valor, 'g', 15);
    t.replace(QLatin1Char('.'), r.decimal);
    return t;
}

QString EscreveComDigitos(const QString& s, int digitos, const Regional& r) {
    const auto n = LeNumero(s, r);
    if (!n)
        return s;
    // The sign stays outside the width: "-7" with 3 digits gives "-007".
    if (n->exato)
        return (n->negativo ? QStringLiteral("-") : QString()) + Preenche(n->digitos, digitos);
    bool negativo = false;
    const QString t = Preenche(InteiroArredondado(n->valor, negativo), digitos);
    return negativo ? QLatin1Char('-') + t : t;
}

} // namespace zub
