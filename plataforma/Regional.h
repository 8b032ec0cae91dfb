// The user's regional settings: decimal and thousands symbols, the short date format and
// the two-digit-year window. The defaults are Brazilian Portuguese; tests pin them.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

namespace zub {

struct Regional {
    QChar decimal = QLatin1Char(',');
    QChar milhar = QLatin1Char('.');
    // Qt date format ("dd/MM/yyyy"); a settings format such as "dd/mm/yy" is translated.
    QString dataCurta = QStringLiteral("dd/MM/yyyy");
    // Two-digit years fall in (anoLimite - 99) .. anoLimite, as the system's window does.
    int anoLimite = 2029;

    // Full year of a two-digit year under the window.
    int anoCompleto(int doisDigitos) const;
    // Number with `casas` decimals, thousands grouped when `agrupar`.
    QString formataNumero(double valor, int casas, bool agrupar = true) const;
    // Reads a number typed with these symbols ("1.234,56"); empty when it is not a number.
    std::optional<double> leNumero(const QString& texto) const;
    QString formataData(const QDate& data) const;
    // Reads a date in the short format; a two-digit year follows the window.
    QDate leData(const QString& texto) const;
};

// The settings in force for the whole process.
const Regional& regional();
void defineRegional(const Regional& r);

// The Brazilian defaults, and settings with a decimal point ("1,234.56", "MM/dd/yyyy").
Regional RegionalBrasil();
Regional RegionalPonto();

} // namespace zub
