/*
 * Implements number and date formatting and parsing with the configurable symbols, and keeps one
 * Regional for the process that regional() returns and defineRegional overwrites. Numbers are
 * rounded to integers scaled by the number of decimals, then grouped and signed as text; typed
 * numbers are normalised to a "." decimal point before parsing. Dates are read in the short
 * format, then in the same format with the other year width, with two-digit years placed by the
 * window.
 */
#include "plataforma/Regional.h"

#include <QRegularExpression>
#include <cmath>

namespace zub {
namespace {
Regional& atual() {
    // One instance for the whole process; references from regional() see later changes.
    static Regional r;
    return r;
}
} // namespace

int Regional::anoCompleto(int yy) const {
    // With anoLimite 2029 the base is 1930 and the century 1900: yy 30 gives 1930, yy 29 gives
    // 1929, below the base, so 2029.
    const int base = anoLimite - 99; // e.g. 1930
    int seculo = (base / 100) * 100;
    int ano = seculo + yy;
    if (ano < base)
        ano += 100;
    return ano;
}

QString Regional::formataNumero(double valor, int casas, bool agrupar) const {
    const bool negativo = valor < 0;
    // Round half away from zero, as Format does.
    long long potencia = 1;
    for (int i = 0; i < casas; ++i)
        potencia *= 10;
    // Rounding the scaled absolute value keeps the sign out of the rounding: 1234.5 with 0
    // decimals gives 1235, not 1234.
    const long long total = std::llround(std::fabs(valor) * static_cast<double>(potencia));
    const long long inteiro = total / potencia;
    const long long frac = total % potencia;
    QString parteInteira = QString::number(inteiro);
    if (agrupar) {
        // Separators go in from the right every three digits: "1234567" becomes "1.234.567".
        for (int i = parteInteira.size() - 3; i > 0; i -= 3)
            parteInteira.insert(i, milhar);
    }
    QString texto = parteInteira;
    if (casas > 0)
        texto += decimal + QStringLiteral("%1").arg(frac, casas, 10, QLatin1Char('0'));
    // A value that rounds to zero, such as -0.004 with 2 decimals, prints "0,00" without a sign.
    if (negativo && (inteiro != 0 || frac != 0))
        texto.prepend(QLatin1Char('-'));
    return texto;
}

std::optional<double> Regional::leNumero(const QString& texto) const {
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // "1.234,56" becomes "1234,56" and then "1234.56" before the pattern check.
    t.remove(milhar);
    t.replace(decimal, QLatin1Char('.'));
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString Regional::formataData(const QDate& data) const {
    return data.toString(dataCurta);
}

QDate Regional::leData(const QString& texto) const {
    const QString t = texto.trimmed();
    QDate d = QDate::fromString(t, dataCurta);
    if (d.isValid())
        return d;
    // Accept the other year width of the same order of fields.
    QString alt = dataCurta;
    // With "dd/MM/yyyy" the second try is "dd/MM/yy", and the other way round; a format with
    // neither is tried unchanged and fails again.
    if (alt.contains(QStringLiteral("yyyy")))
        alt.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    else
        alt.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    d = QDate::fromString(t, alt);
    if (!d.isValid())
        return {};
    // A four-digit year is taken as typed.
    if (alt.contains(QStringLiteral("yyyy")))
        return d;
    // Whatever century Qt gives a two-digit year, only its last two digits are kept and placed by
    // the window: "05/03/10" yields 2010 under the default 2029 limit.
    return QDate(anoCompleto(d.year() % 100), d.month(), d.day());
}

const Regional& regional() {
    return atual();
}
void defineRegional(const Regional& r) {
    atual() = r;
}

Regional RegionalBrasil() {
    // The member defaults are the Brazilian settings.
    return Regional{};
}

Regional RegionalPonto() {
    Regional r;
    r.decimal = QLatin1Char('.');
    r.milhar = QLatin1Char(',');
    r.dataCurta = QStringLiteral("MM/dd/yyyy");
    return r;
}

} // namespace zub
