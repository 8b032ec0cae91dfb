#include "comum/Numeros.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace comum {
namespace {
template <class C> double LeVal(std::basic_string_view<C> texto) {
    std::string numero;
    bool negativo = false, inicio = true, ponto = false, algum = false;
    // A whole number of up to 18 digits is read as it goes: the nearest double to it, as the
    // general reading gives.
    unsigned long long inteiro = 0;
    int digitos = 0;
    for (C c : texto) {
        if (c == C(' ') || c == C('\t') || c == C('\n') || c == C('\r'))
            continue;
        if (inicio && (c == C('-') || c == C('+'))) {
            negativo = c == C('-');
        } else if (c >= C('0') && c <= C('9')) {
            numero += static_cast<char>(c);
            algum = true;
            if (!ponto && ++digitos <= 18)
                inteiro = inteiro * 10 + static_cast<unsigned>(c - C('0'));
        } else if (c == C('.') && !ponto) {
            numero += '.';
            ponto = true;
        } else {
            break;
        }
        inicio = false;
    }
    if (!algum)
        return 0;
    if (!ponto && digitos <= 18) {
        const double inteiroLido = static_cast<double>(inteiro);
        return negativo ? -inteiroLido : inteiroLido;
    }
    double v = 0;
    const auto r = std::from_chars(numero.data(), numero.data() + numero.size(), v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large when a digit other than 0 comes before the point; else too small.
        const auto inteiros = numero.substr(0, numero.find('.'));
        v = inteiros.find_first_not_of('0') != std::string::npos ? HUGE_VAL : 0.0;
    }
    return negativo ? -v : v;
}
} // namespace

double Val(std::string_view texto) {
    return LeVal(texto);
}

double Val(std::u16string_view texto) {
    return LeVal(texto);
}

} // namespace comum
