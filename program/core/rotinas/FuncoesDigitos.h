// Check digits and document numbers: beneficiary numbers (modulus 10), codes with a
// modulus-11 check digit, CPF and CNPJ, and the small digit routines they share. Pure
// functions: no state, no messages (the forms word their own), no error trapping. A text
// parameter taken by non-const reference receives the cleaned form the routine states.
#pragma once

#include <QString>

namespace zub {

// Modulus-10 (Luhn) check digit over the number written with 17 digits; the last digit is
// the check digit. A number whose digits before it are all zero is refused.
bool ConfereDigitoMod10(const QString& sNumero);

// The 13-character beneficiary number. When it has 13 characters (trimmed) and reads as a
// number, sMatricula becomes the number's own text (no blanks, no leading zeros).
bool ValidaMatricula(QString& sMatricula);

// One modulus-11 check digit over the number written with 14 digits, weights
// 6543298765432. bAceitaResto1 accepts a remainder of 1 with check digit 0; every caller
// of the program passes true.
bool ConfereDigitoMod11(const QString& sCodigo, bool bAceitaResto1);

// The two check digits of a CNPJ (14 digits, zeros in front when shorter).
bool ConfereCGC(const QString& sCGC);

// The two check digits of a CPF; the callers pass digits only.
bool ConfereCPF(const QString& sCPF);

// A CPF or a CNPJ: sCPFCGC always becomes the digits of its trimmed text. The CNPJ rule is
// tried first, then the CPF rule.
bool ValidaCPFCGC(QString& sCPFCGC);

// The display form: "@@.@@@.@@@/@@@@-@@" for a valid CNPJ, else "@@@.@@@.@@@-@@"; the empty
// text when the digits amount to zero.
QString FormataCPFCGC(const QString& sCPFCGC);

// The digits 0-9 of the text, in order.
QString SoNumeros(const QString& sTexto);

// The trimmed text with zeros in front up to iTamanho. When the text as passed (blanks
// included) is longer than iTamanho, iTamanho grows to its length first.
QString CompletaZeros(const QString& sTexto, int& iTamanho);
inline QString CompletaZeros(const QString& sTexto, int&& iTamanho) {
    return CompletaZeros(sTexto, iTamanho);
}

// The number of digits of a number text's whole part, after rounding; 0 for an empty text.
// Every "." is removed from sTexto first (whenever it is not empty).
short ContaDigitos(QString& sTexto);

} // namespace zub
