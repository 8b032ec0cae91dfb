/*
 * Checks the check digits of beneficiary numbers, CPF and CNPJ, and cleans and formats the texts
 * holding them. ConfereDigitoMod10 and ConfereDigitoMod11 take a direct path over a text of digits
 * alone that fits their width, and otherwise go through EscreveComDigitos; zeros in front weigh
 * nothing either way. ConfereCGC runs the modulus-11 check twice, ConfereCPF computes its digits
 * with DigitoCPF, and ValidaCPFCGC and FormataCPFCGC try the CNPJ rule before the CPF one.
 */
#include "program/core/rotinas/FuncoesDigitos.h"

#include "program/core/rotinas/FuncoesNumeros.h"

#include <optional>

namespace zub {

namespace {
int Digito(const QString& s, qsizetype pos1) { // 1-based; beyond the end counts as 0
    return pos1 >= 1 && pos1 <= s.size() ? ValorDigito(s.at(pos1 - 1)) : 0;
}

// Weights run from ultimaPosicao+1 down to 2; a remainder of 0 or 1 gives '0', else 11 minus it: a
// sum of 103 leaves 4 and gives '7'.
QChar DigitoCPF(const QString& s, int ultimaPosicao) {
    int soma = 0;
    for (int i = 1; i <= ultimaPosicao; ++i)
        soma += Digito(s, i) * (ultimaPosicao + 2 - i);
    const int r = soma % 11;
    return QChar(u'0' + (r < 2 ? 0 : 11 - r));
}

// Sets the characters of `numero` into a mask of "@" places, filling from the right. Digits
// beyond the mask's places go in front of it, so none is lost.
// The ASCII digits of `s` when it holds nothing else and no more than `largura` of them: what
// EscreveComDigitos(s, largura) writes, without its zeros in front. Else nothing.
std::optional<QStringView> SoDigitosAte(const QString& s, qsizetype largura) {
    // An empty, too long or not all-digit text takes the path through EscreveComDigitos instead.
    if (s.isEmpty() || s.size() > largura)
        return std::nullopt;
    for (QChar c : s)
        if (!EhDigito(c))
            return std::nullopt;
    return QStringView(s);
}

// "12345678901" in "@@@.@@@.@@@-@@" gives "123.456.789-01"; a twelfth digit would land before the
// mask, and unfilled places become blanks.
QString AplicaMascara(const QString& numero, const QString& mascara) {
    QString saida = mascara;
    qsizetype k = numero.size();
    for (qsizetype i = mascara.size(); i-- > 0;) {
        if (mascara.at(i) != QLatin1Char('@'))
            continue;
        saida[i] = k > 0 ? numero.at(--k) : QLatin1Char(' ');
    }
    return numero.left(k) + saida;
}
} // namespace

bool ConfereDigitoMod10(const QString& sNumero) {
    if (const auto d = SoDigitosAte(sNumero, 17)) {
        // Weights 1, 2, 1, ... from the left of the 17 places; the zeros in front add nothing.
        const qsizetype zeros = 17 - d->size();
        int soma = 0;
        for (qsizetype j = 0; j + 1 < d->size(); ++j) {
            // Place zeros + j in the 17-place form sets the weight: in "59" (15 zeros) the 5
            // weighs 2, 10 drops by 9 to 1, and 1 + 9 = 10 passes.
            int p = ValorDigito(d->at(j)) * ((zeros + j) % 2 == 0 ? 1 : 2);
            if (p > 9)
                p -= 9;
            soma += p;
        }
        return soma != 0 && (soma + ValorDigito(d->back())) % 10 == 0;
    }
    // By 1-based place, odd places weigh 1 and even 2, the same as the direct path.
    const QString s = EscreveComDigitos(sNumero, 17);
    int soma = 0;
    for (int i = 1; i <= 16; ++i) {
        int p = Digito(s, i) * (i % 2 == 1 ? 1 : 2);
        if (p > 9)
            p -= 9;
        soma += p;
    }
    return soma != 0 && (soma + Digito(s, 17)) % 10 == 0;
}

bool ValidaMatricula(QString& sMatricula) {
    // Once the text reads as a number, sMatricula is rewritten even if the check digit then fails.
    if (sMatricula.trimmed().size() != 13)
        return false;
    const auto n = LeNumero(sMatricula);
    if (!n)
        return false;
    sMatricula = TextoDoNumero(*n);
    return ConfereDigitoMod10(sMatricula);
}

bool ConfereDigitoMod11(const QString& sCodigo, bool bAceitaResto1) {
    static const char pesos[] = "6543298765432";
    // In "19" (12 zeros) the 1 weighs pesos[12] = 2, the remainder is 2, and the digit must be 9.
    if (const auto d = SoDigitosAte(sCodigo, 14)) {
        const qsizetype zeros = 14 - d->size();
        int soma = 0;
        for (qsizetype j = 0; j + 1 < d->size(); ++j)
            soma += ValorDigito(d->at(j)) * (pesos[zeros + j] - '0');
        if (soma == 0)
            return false;
        const int r = soma % 11;
        if (r == 1 && !bAceitaResto1)
            return false;
        return ValorDigito(d->back()) == (r < 2 ? 0 : 11 - r);
    }
    const QString s = EscreveComDigitos(sCodigo, 14);
    int soma = 0;
    for (int i = 1; i <= 13; ++i)
        soma += Digito(s, i) * (pesos[i - 1] - '0');
    if (soma == 0)
        return false;
    const int r = soma % 11;
    if (r == 1 && !bAceitaResto1)
        return false;
    const int esperado = r < 2 ? 0 : 11 - r;
    return Digito(s, 14) == esperado;
}

bool ConfereCGC(const QString& sCGC) {
    const QString s = EscreveComDigitos(sCGC, 14);
    // The 13-digit prefix, padded to 14, weighs its first 12 digits 5,4,3,2,9,...,2 against the
    // first CNPJ digit; the full 14 weigh 13 digits 6,5,...,2 against the second.
    return ConfereDigitoMod11(s.left(13), true) && ConfereDigitoMod11(s.left(14), true);
}

bool ConfereCPF(const QString& sCPF) {
    const auto n = LeNumero(sCPF);
    if (!n)
        return false;
    const QString texto = TextoDoNumero(*n);
    if (texto.size() > 11 || n->valor <= 1)
        return false;
    // The second DigitoCPF call includes the given first check digit, and both results are
    // compared with places 10 and 11 together.
    const QString s = CompletaZeros(texto, 11);
    QString dv;
    dv += DigitoCPF(s, 9);
    dv += DigitoCPF(s, 10);
    return dv == s.mid(9, 2);
}

bool ValidaCPFCGC(QString& sCPFCGC) {
    // The caller's text becomes its digits even when the answer is false.
    sCPFCGC = SoNumeros(sCPFCGC.trimmed());
    const auto n = LeNumero(sCPFCGC);
    if (!n || n->valor == 0 || sCPFCGC.size() > 14)
        return false;
    if (ConfereCGC(sCPFCGC))
        return true;
    return ConfereCPF(sCPFCGC);
}

QString FormataCPFCGC(const QString& sCPFCGC) {
    const QString digitos = SoNumeros(sCPFCGC.trimmed());
    qsizetype i = 0;
    // Zeros in front are dropped before padding; all zeros or no digits give the empty text.
    while (i < digitos.size() && digitos.at(i) == QLatin1Char('0'))
        ++i;
    if (i == digitos.size())
        return {};
    const QString numero = digitos.mid(i);
    const QString cnpj = CompletaZeros(numero, 14);
    if (ConfereCGC(cnpj))
        return AplicaMascara(cnpj, QStringLiteral("@@.@@@.@@@/@@@@-@@"));
    return AplicaMascara(CompletaZeros(numero, 11), QStringLiteral("@@@.@@@.@@@-@@"));
}

QString SoNumeros(const QString& sTexto) {
    QString s;
    s.reserve(sTexto.size());
    for (QChar c : sTexto) {
        if (EhDigito(c))
            s.append(c);
    }
    return s;
}

QString CompletaZeros(const QString& sTexto, int& iTamanho) {
    // Judged before trimming: " 12 " with iTamanho 3 raises it to 4 and gives "0012".
    if (iTamanho < sTexto.size())
        iTamanho = static_cast<int>(sTexto.size());
    const QString t = sTexto.trimmed();
    return QString(iTamanho - t.size(), QLatin1Char('0')) + t;
}

short ContaDigitos(QString& sTexto) {
    if (sTexto.isEmpty())
        return 0;
    // Dots go first, so "1.234" counts 4; a text that is not a number counts its own trimmed
    // length.
    sTexto.remove(QLatin1Char('.'));
    // Format(texto, "#####################0"): the rounded whole number, or the text itself
    // when it is not a number.
    const auto n = LeNumero(sTexto);
    const QString f = n ? EscreveComDigitos(sTexto, 1) : sTexto;
    return static_cast<short>(f.trimmed().size());
}

} // namespace zub
