/*
 * Turns amounts in reais, database values and typed text into whole cents, and cents back into
 * text with the regional symbols. DeValor and Le both end in DeReais, the one place that rounds
 * and clamps.
 */
#include "program/core/Centavos.h"

#include <cmath>
#include <limits>

namespace zub {

Centavos Centavos::DeReais(double reais) {
    if (!std::isfinite(reais))
        return Centavos();
    const double c = reais * 100.0;
    // 2^63 as a double: the first value llround cannot give.
    constexpr double limite = 9223372036854775808.0;
    if (c >= limite)
        return Centavos(std::numeric_limits<qint64>::max());
    // Exactly -2^63 still fits in qint64, so only values below it clamp; above 2^63 clamps at 15.
    if (c < -limite)
        return Centavos(std::numeric_limits<qint64>::min());
    return Centavos(std::llround(c));
}

Centavos Centavos::DeValor(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return Centavos();
    bool ok = false;
    const double d =
        v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok ? DeReais(d) : Centavos();
}

std::optional<Centavos> Centavos::Le(const QString& texto, const Regional& r) {
    const auto v = r.leNumero(texto);
    if (!v)
        return std::nullopt;
    return DeReais(*v);
}

QString Centavos::texto(const Regional& r) const {
    const bool negativo = m_valor < 0;
    // The magnitude as unsigned, so that the lowest value does not overflow.
    const quint64 abs = negativo ? 0 - static_cast<quint64>(m_valor) : static_cast<quint64>(m_valor);
    const QString inteiros = QString::number(abs / 100);
    QString agrupado;
    for (qsizetype i = 0; i < inteiros.size(); ++i) {
        // A separator goes where the digits left are a multiple of three: "1234567" gets one
        // before i=1 and i=4, giving "1.234.567" when milhar is ".".
        if (i > 0 && (inteiros.size() - i) % 3 == 0)
            agrupado += r.milhar;
        agrupado += inteiros[i];
    }
    // The cents are padded to two digits, so -5 cents prints "-0" + decimal + "05".
    return (negativo ? QStringLiteral("-") : QString()) + agrupado + r.decimal +
           QString::number(abs % 100).rightJustified(2, QLatin1Char('0'));
}

} // namespace zub
