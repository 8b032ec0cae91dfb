// Money in whole cents: the unit in which every amount is summed, compared and written to a
// file, so that no total drifts through repeated floating additions. A stored amount (a REAL
// of the database) becomes cents once, by llround(v * 100); amounts are shown and typed with
// the decimal and thousands symbols of the regional settings.
#pragma once

#include "plataforma/Regional.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace zub {

class Centavos {
public:
    constexpr Centavos() = default;
    constexpr explicit Centavos(qint64 centavos) : m_valor(centavos) {}

    // An amount in reais rounded to the cent, halves away from zero (llround(v * 100)). A value
    // that is not finite is 0; one beyond the range of cents is held at its end.
    static Centavos DeReais(double reais);
    // An amount as stored or read from the database: a number, or a text with "." as the
    // decimal point (blanks around allowed). Null, empty and unreadable values are 0.
    static Centavos DeValor(const QVariant& v);
    // An amount typed with the symbols of the settings ("1.234,56", "-0,5"); nothing when the
    // text is not a number.
    static std::optional<Centavos> Le(const QString& texto, const Regional& r = regional());

    constexpr qint64 valor() const { return m_valor; }
    constexpr double reais() const { return static_cast<double>(m_valor) / 100.0; }
    // Two decimals and the thousands grouped, with the symbols of the settings: "1.234,56",
    // "-0,05", "0,00".
    QString texto(const Regional& r = regional()) const;

    constexpr Centavos operator-() const { return Centavos(-m_valor); }
    constexpr Centavos& operator+=(Centavos c) {
        m_valor += c.m_valor;
        return *this;
    }
    constexpr Centavos& operator-=(Centavos c) {
        m_valor -= c.m_valor;
        return *this;
    }
    friend constexpr Centavos operator+(Centavos a, Centavos b) { return a += b; }
    friend constexpr Centavos operator-(Centavos a, Centavos b) { return a -= b; }
    friend constexpr auto operator<=>(Centavos, Centavos) = default;
    friend constexpr bool operator==(Centavos, Centavos) = default;

private:
    qint64 m_valor = 0;
};

} // namespace zub
