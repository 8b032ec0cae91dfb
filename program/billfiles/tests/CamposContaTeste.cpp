// The field readings the bill critique asks of every line answer as the general readings do:
// the dates as CompletaAno and QDate read them, the comparisons as Qt compares bytes, blanks as
// a byte-by-byte look sees them, on digits, blanks, signs, bytes above 127 and short fields.
#include "program/billfiles/CamposConta.h"
#include "program/core/rotinas/FuncoesDatas.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

using namespace zub;
using namespace zub::campos_conta;

namespace campos_conta_teste {

// The designativo date as read through the year's text.
std::optional<QDate> DataPeloTexto(QByteArrayView v) {
    // Reference reading that DataDdMmAa must match: anything other than exactly six bytes has no
    // date, and the year is completed through CompletaAno from its two-digit text.
    if (v.size() != 6)
        return std::nullopt;
    // A byte above 127 is negative when char is signed and above '9' when it is unsigned, so
    // either way it fails this check along with blanks, signs and NUL.
    for (const char c : v)
        if (c < '0' || c > '9')
            return std::nullopt;
    // The bytes are read as day, month, year; for "290200" this gives day 29, month 2 and year
    // text "00".
    const int dia = (v.at(0) - '0') * 10 + (v.at(1) - '0');
    const int mes = (v.at(2) - '0') * 10 + (v.at(3) - '0');
    // As the checks at the end of the first test expect, "30" becomes 2030 and "31" becomes 1931.
    const int ano = CompletaAno(QString::fromLatin1(v.sliced(4, 2).toByteArray())).toInt();
    const QDate d(ano, mes, dia);
    // QDate rejects day 0, month 0 or 13, day 31 of a 30-day month and 29 February of a non-leap
    // year, and each of these reads as no date.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Pads on the left to two bytes, so 7 gives "07"; for 0 to 99 the result is always exactly two
// bytes.
QByteArray DoisDigitos(int n) {
    return QByteArray::number(n).rightJustified(2, '0');
}

} // namespace campos_conta_teste

using namespace campos_conta_teste;

TEST(CamposConta, DataDoDesignativoComoPeloTexto) {
    // Counts the texts the reference accepts, so the total can be checked against the calendar as
    // well as against DataDdMmAa.
    int validas = 0;
    // Every day 00-39 of every month 00-13 of every two-digit year.
    for (int aa = 0; aa <= 99; ++aa)
        for (int mm = 0; mm <= 13; ++mm)
            for (int dd = 0; dd <= 39; ++dd) {
                // Day, month, year in that order: dd 29, mm 2, aa 0 give "290200".
                const QByteArray v = DoisDigitos(dd) + DoisDigitos(mm) + DoisDigitos(aa);
                const auto esperado = DataPeloTexto(v);
                // ASSERT stops at the first disagreement instead of reporting thousands of them,
                // and the failing text is printed.
                ASSERT_EQ(DataDdMmAa(v), esperado) << v.constData();
                validas += esperado.has_value();
            }
    // Each two-digit year adds its 365 ordinary days. Days 32 to 39 and months 0 and 13 never
    // count.
    EXPECT_EQ(validas, 100 * 365 + 25); // 25 leap years: 00 (2000) is one, 32-96 and 04-28
    // The literals are split where an escape is followed by a digit: "\xb9125" would read as one
    // oversized hex escape and "\0125" as the octal escape \012. The NUL case also passes the
    // length 6 so the NUL does not end the text.
    const QList<QByteArray> outras = {"",
                                      "0101",
                                      "01012",
                                      "0101250",
                                      "      ",
                                      "01 125",
                                      " 10125",
                                      "+10125",
                                      "-10125",
                                      "0101-5",
                                      "010125 ",
                                      "0x0125",
                                      "01\xb9"
                                      "125",
                                      "\xd9\xb0"
                                      "0125",
                                      QByteArray("01\0"
                                                 "125",
                                                 6),
                                      "290230",
                                      "290200",
                                      "290231",
                                      "290296",
                                      "310431",
                                      "311231",
                                      "010130",
                                      "010131",
                                      "000125",
                                      "320125",
                                      "011325",
                                      "010025"};
    // The message prints hex because several inputs hold bytes that do not print.
    for (const QByteArray& v : outras)
        EXPECT_EQ(DataDdMmAa(v), DataPeloTexto(v)) << v.toHex().constData();
    // Absolute values pin the century turn between 30 and 31, so both readings cannot agree on a
    // wrong pivot.
    EXPECT_EQ(DataDdMmAa("010130"), QDate(2030, 1, 1));
    EXPECT_EQ(DataDdMmAa("010131"), QDate(1931, 1, 1));
    // 2000 is a leap year even though it is a century year, so 29 February of "00" is valid.
    EXPECT_EQ(DataDdMmAa("290200"), QDate(2000, 2, 29));
}

TEST(CamposConta, DiaEMesComoAData) {
    // The years cover -1 and 0, which must be rejected, the century rules (1900 and 2100 are not
    // leap years, 2000 and 2400 are) and the extreme 9999.
    for (const int ano : {-1, 0, 1, 4, 100, 1900, 1931, 2000, 2023, 2024, 2030, 2100, 2400, 9999})
        for (int mm = 0; mm <= 13; ++mm)
            for (int dd = 0; dd <= 39; ++dd) {
                const auto lido = DataDiaMes(DoisDigitos(dd), DoisDigitos(mm), ano);
                // QDate accepts negative years, so the reading's own rule that the year is at
                // least 1 is added here.
                const bool valida = ano >= 1 && QDate::isValid(ano, mm, dd);
                ASSERT_EQ(lido.has_value(), valida) << ano << " " << mm << " " << dd;
                if (valida) {
                    // The result packs the date as yyyymmdd; 2024, 02, 29 gives 20240229.
                    EXPECT_EQ(*lido, ano * 10000 + mm * 100 + dd);
                }
            }
    // Each pair has one field that is not exactly two digits (short, long, empty, blank, sign,
    // letter or a byte above 127); the split literal keeps "\xb9" from taking in the following
    // '1'.
    const struct {
        QByteArray dia, mes;
    } outros[] = {{"1", "01"},
                  {"01", "1"},
                  {"", ""},
                  {" 1", "01"},
                  {"01", " 1"},
                  {"+1", "01"},
                  {"01", "-1"},
                  {"0a", "01"},
                  {"\xb9"
                   "1",
                   "01"},
                  {"01", "0\xb2"},
                  {"001", "01"},
                  {"01", "012"}};
    for (const auto& o : outros)
        EXPECT_FALSE(DataDiaMes(o.dia, o.mes, 2024))
            << o.dia.toHex().constData() << " " << o.mes.toHex().constData();
}

// Lengths 0 to 40 give five whole blocks of eight and every tail length from 0 to 7.
TEST(CamposConta, EspacosOitoDeCadaVez) {
    for (int tamanho = 0; tamanho <= 40; ++tamanho) {
        // Length 0 is included, and an empty field counts as all blanks.
        const QByteArray brancos(tamanho, ' ');
        EXPECT_TRUE(SoEspacos(brancos)) << tamanho;
        // Any other byte anywhere, in the eight-byte blocks or in the tail.
        for (int i = 0; i < tamanho; ++i)
            for (const char outro : {'\t', '\0', '0', '\xa0', '\x80', '!', '\x1f'}) {
                QByteArray v = brancos;
                v[i] = outro;
                // Replacing each position in turn covers a differing byte in the first, middle and
                // last block and in the tail.
                ASSERT_FALSE(SoEspacos(v)) << tamanho << " " << i << " " << int(quint8(outro));
            }
    }
    // A view into a longer text sees only its own bytes.
    const QByteArray texto = "x        y";
    // sliced(1, 8) covers just the eight blanks; sliced(1, 9) takes in the 'y', so only the view's
    // own length bounds the check.
    EXPECT_TRUE(SoEspacos(QByteArrayView(texto).sliced(1, 8)));
    EXPECT_FALSE(SoEspacos(QByteArrayView(texto).sliced(1, 9)));
}

TEST(CamposConta, ZerosOuEspacosOitoDeCadaVez) {
    for (int tamanho = 0; tamanho <= 24; ++tamanho) {
        // Zeros and blanks mixed, then any other byte anywhere: the bytes one bit away from a
        // zero or a blank, other digits, a sign, a NUL, a byte above 127.
        QByteArray mistura(tamanho, '0');
        // Every third byte becomes a blank, so length 7 gives " 00 00 0".
        for (int i = 0; i < tamanho; i += 3)
            mistura[i] = ' ';
        EXPECT_TRUE(SoZerosOuEspacos(mistura)) << tamanho;
        // All blanks and no zeros is also accepted, like the empty field at length 0.
        EXPECT_TRUE(SoZerosOuEspacos(QByteArray(tamanho, ' '))) << tamanho;
        for (int i = 0; i < tamanho; ++i)
            for (const char outro :
                 {'1', '\x10', '\x00', '\x21', '\xb0', '\xa0', '-', 'p', '\x31', '\x34', '8'}) {
                QByteArray v = mistura;
                v[i] = outro;
                ASSERT_FALSE(SoZerosOuEspacos(v)) << tamanho << " " << i << " " << int(quint8(outro));
            }
    }
}

TEST(CamposConta, OitoDigitosDeUmaVez) {
    // Each byte of eight digits swapped for each other byte value: only digits stay digits.
    const QByteArray base = "90817263";
    // Eight positions times 256 byte values gives 2048 cases, including every byte above 127.
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 256; ++b) {
            QByteArray v = base;
            // On a signed-char platform char(b) wraps values above 127 to negative, but the stored
            // byte is still b.
            v[i] = char(b);
            const bool digito = b >= '0' && b <= '9';
            ASSERT_EQ(OitoDigitos(v.constData()), digito) << i << " " << b;
            if (digito) {
                // The value must match QByteArray's own parsing, so "90817263" gives 90817263.
                ASSERT_EQ(ValorOitoDigitos(v.constData()), v.toUInt()) << v.constData();
            }
        }
    // The extremes and orderings catch mistakes in place value, such as a reversed digit order.
    for (const QByteArray& v : {QByteArray("00000000"), QByteArray("99999999"), QByteArray("00000001"),
                                QByteArray("10000000"), QByteArray("12345678"), QByteArray("87654321")})
        EXPECT_EQ(ValorOitoDigitos(v.constData()), v.toUInt()) << v.constData();
}

TEST(CamposConta, NumeroEntreEspacos) {
    // Every length of digits up to 19, each digit in turn 9 or 0, with blanks around or not.
    for (int n = 0; n <= 19; ++n)
        for (const QByteArray& antes : {QByteArray(), QByteArray("  ")})
            for (const QByteArray& depois : {QByteArray(), QByteArray(" ")})
                for (int k = -1; k < n; ++k) {
                    QByteArray digitos(n, '7');
                    for (int i = 0; i < n; ++i)
                        digitos[i] = char('1' + (i * 5 + k + 9) % 9);
                    // k = -1 leaves the number with no zero, and each other k places one zero at
                    // position k.
                    if (k >= 0)
                        digitos[k] = '0';
                    const auto lido = DigitosEntreEspacos(antes + digitos + depois);
                    // Up to 18 digits always fits in a qint64, and a 19-digit number may not, so
                    // 19 digits is refused whatever its value.
                    if (n > 18) {
                        ASSERT_FALSE(lido) << digitos.constData();
                    } else {
                        ASSERT_TRUE(lido) << digitos.constData();
                        // With n = 0 the field is empty or blanks only, and it reads as 0.
                        ASSERT_EQ(*lido, n ? digitos.toLongLong() : 0) << digitos.constData();
                    }
                }
    // The twenty zeros are refused even though their value is 0, so the digit count decides and
    // not the value. "12345678 9" shows that a blank between digits is refused.
    const QList<QByteArray> outros = {"+1",
                                      "-1",
                                      "1 1",
                                      "1.0",
                                      "1,0",
                                      "12345678 9",
                                      "\t1",
                                      "1\t",
                                      "0x10",
                                      "1234567a",
                                      "123456789\xb9",
                                      "\xa0"
                                      "1",
                                      "1e3",
                                      "00000000000000000000"};
    for (const QByteArray& v : outros)
        EXPECT_FALSE(DigitosEntreEspacos(v)) << v.toHex().constData();
    EXPECT_EQ(DigitosEntreEspacos("   "), 0);
    EXPECT_EQ(DigitosEntreEspacos(""), 0);
    // Leading zeros count toward the 18 digits but do not change the value.
    EXPECT_EQ(DigitosEntreEspacos(" 000000000000000001 "), 1);
    EXPECT_EQ(DigitosEntreEspacos("999999999999999999"), Q_INT64_C(999999999999999999));
}

TEST(CamposConta, ComparacoesComoAsDoQt) {
    const QList<QByteArray> campos = {"",
                                      " ",
                                      "0",
                                      "00",
                                      "000",
                                      "0000000000000",
                                      "00000701",
                                      "75",
                                      "76",
                                      "7",
                                      "750",
                                      " 75",
                                      "75 ",
                                      "\xb7"
                                      "5",
                                      "00000702",
                                      "0000070",
                                      "000007011",
                                      QByteArray("7\0", 2),
                                      QByteArray("\0", 1)};
    // Every ordered pair is compared. This includes fields differing only in length, in a leading
    // or trailing blank, in an embedded NUL or in a byte above 127.
    for (const QByteArray& a : campos) {
        for (const QByteArray& b : campos)
            ASSERT_EQ(Igual(a, b), QByteArrayView(a) == QByteArrayView(b))
                << a.toHex().constData() << " " << b.toHex().constData();
        EXPECT_EQ(Eh(a, "00"), a == QByteArrayView("00")) << a.toHex().constData();
        EXPECT_EQ(Eh(a, " "), a == QByteArrayView(" ")) << a.toHex().constData();
        EXPECT_EQ(Eh(a, "75"), a == QByteArrayView("75")) << a.toHex().constData();
        EXPECT_EQ(Eh(a, "00000701"), a == QByteArrayView("00000701")) << a.toHex().constData();
        EXPECT_EQ(Eh(a, "0000000000000"), a == QByteArrayView("0000000000000")) << a.toHex().constData();
    }
    // A view into a longer text compares only its own bytes.
    const QByteArray linha = "0075x";
    // sliced(2, 2) is "75"; the 'x' after it must not take part.
    EXPECT_TRUE(Eh(QByteArrayView(linha).sliced(2, 2), "75"));
    EXPECT_TRUE(Igual(QByteArrayView(linha).sliced(0, 2), QByteArrayView("00")));
}

// Fields of every length up to 20 bytes, one byte changed at each place in turn (the first and
// last eight of a field of eight to sixteen bytes overlap), compared as Qt compares them.
TEST(CamposConta, ComparacaoDeCadaTamanho) {
    for (int n = 0; n <= 20; ++n) {
        QByteArray a(n, '0');
        // Position i holds digit (i*7)%10, so n = 4 gives "0741".
        for (int i = 0; i < n; ++i)
            a[i] = char('0' + (i * 7) % 10);
        // A separate buffer with the same bytes, so a match cannot come from two views sharing one
        // address.
        const QByteArray copia = a.left(n);
        ASSERT_TRUE(Igual(a, copia)) << n;
        // One trailing blank makes the fields differ: the length counts, not only the shared
        // bytes.
        ASSERT_FALSE(Igual(a, a + ' ')) << n;
        for (int i = 0; i < n; ++i)
            for (const char b : {'x', '\xb0', '\0'}) {
                QByteArray outro = a;
                outro[i] = b;
                // Both argument orders are checked so that the comparison must be symmetric.
                ASSERT_FALSE(Igual(a, outro)) << n << " " << i;
                ASSERT_FALSE(Igual(outro, a)) << n << " " << i;
            }
    }
    // Views into a longer text, the bytes around them different.
    const QByteArray linha = "x11222333000181y11222333000181z";
    // sliced(1, 14) and sliced(16, 14) both hold "11222333000181"; taking 15 bytes adds 'y' on one
    // side and 'z' on the other.
    EXPECT_TRUE(Igual(QByteArrayView(linha).sliced(1, 14), QByteArrayView(linha).sliced(16, 14)));
    EXPECT_FALSE(Igual(QByteArrayView(linha).sliced(1, 15), QByteArrayView(linha).sliced(16, 15)));
}

// Digits only, as the amount fields hold them: the number of up to 18 digits, nothing for
// anything else (blanks, signs, bytes above 127, empty, too long).
TEST(CamposConta, SoDigitosComoNumero) {
    // n starts at 1 because an empty field must fail here, unlike DigitosEntreEspacos, which reads
    // it as 0.
    for (int n = 1; n <= 19; ++n)
        for (int k = -1; k < n; ++k) {
            QByteArray digitos(n, '7');
            for (int i = 0; i < n; ++i)
                digitos[i] = char('1' + (i * 5 + k + 9) % 9);
            if (k >= 0)
                digitos[k] = '0';
            const auto lido = SoDigitosValor(digitos);
            if (n > 18) {
                ASSERT_FALSE(lido) << digitos.constData();
            } else {
                ASSERT_TRUE(lido) << digitos.constData();
                ASSERT_EQ(*lido, digitos.toLongLong()) << digitos.constData();
            }
            // Any byte of it changed to a non-digit.
            for (int i = 0; i < n && n <= 18; ++i)
                for (const char b : {' ', '-', '+', '/', ':', '\xb0', '\0'}) {
                    QByteArray outro = digitos;
                    outro[i] = b;
                    ASSERT_FALSE(SoDigitosValor(outro)) << outro.toHex().constData();
                }
        }
    EXPECT_FALSE(SoDigitosValor(""));
    // Eighteen zeros is a valid amount of 0, distinct from the empty field refused just above.
    EXPECT_EQ(SoDigitosValor("000000000000000000"), 0);
    EXPECT_EQ(SoDigitosValor("999999999999999999"), Q_INT64_C(999999999999999999));
}
