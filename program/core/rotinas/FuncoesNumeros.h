// How the routines of Funcoes read and write numbers: under the user's regional settings
// (decimal and thousands symbols), as IsNumeric, Val and Format define them.
// Texts of digits alone are handled digit by digit, so long document numbers stay exact.
#pragma once

#include "plataforma/Regional.h"
#include "plataforma/Texto.h"

#include <QString>
#include <optional>

namespace zub {

// A number read from a text. For a text of digits alone (blanks and a sign around them)
// `digitos` holds its digits without leading zeros ("0" for zero) and `exato` is true.
struct NumeroLido {
    double valor = 0;
    bool negativo = false;
    bool exato = false;
    QString digitos;
};

// The number the text reads as: blanks around it, a sign, the decimal symbol and the
// thousands symbol of the settings are accepted; anything else makes it not a number.
std::optional<NumeroLido> LeNumero(const QString& s, const Regional& r = regional());
inline bool EhNumero(const QString& s, const Regional& r = regional()) {
    return LeNumero(s, r).has_value();
}

// The number's own text: no blanks, no thousands symbols, no leading zeros, the decimal
// symbol of the settings (as CStr writes it).
QString TextoDoNumero(const NumeroLido& n, const Regional& r = regional());

// The text read as a number, rounded to a whole number (half away from zero) and written
// with at least `digitos` digits, zeros in front. A text that is not a number comes back
// unchanged.
QString EscreveComDigitos(const QString& s, int digitos, const Regional& r = regional());

// Val, the lenient number reading, is in plataforma/Texto.h (one rule with the components).

// The value of a digit character, 0 for any other character.
inline int ValorDigito(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') ? u - u'0' : 0;
}
inline bool EhDigito(QChar c) {
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'9';
}

} // namespace zub
