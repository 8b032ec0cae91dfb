// The note kinds' field readings: the fee code's check digit on the bytes of a field, the
// strict readings of a number field with the non-zero test, and the period of a designativo.
#include "plataforma/Erro.h"
#include "program/arquivos/ArquivoSMH.h"
#include "program/arquivos/tests/ApoioArquivoSMH.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notefiles/DiscoNota.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <optional>

using namespace zub;
using zub::teste::DigitosAleatorios;

namespace {

// The codes of eight digits the quick readings of a line meet: the edges, random ones and, as
// random ones seldom pass, numbers with each check digit.
TEST(CodigoMod11, OitoDigitosComoAConferenciaGeral) {
    QRandomGenerator g(5);
    const auto digitos = [&g](int n) { return DigitosAleatorios(g, n); };
    QList<QByteArray> codigos = {QByteArray(8, '0'), QByteArray(8, '9'), "00000001", "00000019"};
    for (int i = 0; i < 20000; ++i) {
        codigos << digitos(8);
        const QByteArray m = digitos(7);
        if (i % 50 == 0)
            for (char c = '0'; c <= '9'; ++c)
                codigos << m + c;
    }
    for (const QByteArray& c : codigos)
        EXPECT_EQ(CodigoMod11(c), ConfereDigitoMod11(QString::fromLatin1(c), true)) << c.data();
}

TEST(CodigoMod11, IgualAConfereDigitoMod11) {
    // Codes of every width from 1 to 14 digits, and texts the quick reading leaves to the
    // general check (blanks, letters, signs, too long, empty).
    QList<QByteArray> casos{"",         "0",        "00000000", "00000001", "123456789012345", " 1010101",
                            "1010101 ", "ABCDEFGH", "-0101010", "0101.010", "10101019"};
    quint64 v = 7;
    for (int i = 0; i < 20000; ++i) {
        v = v * 6364136223846793005ULL + 1442695040888963407ULL;
        const int largura = 1 + int((v >> 60) % 14);
        casos << QByteArray::number(qulonglong((v >> 8) % 100000000000000ULL))
                     .rightJustified(14, '0')
                     .right(largura);
    }
    int validos = 0;
    for (const QByteArray& c : casos) {
        const bool esperado = ConfereDigitoMod11(QString::fromLatin1(c), true);
        ASSERT_EQ(CodigoMod11(c), esperado) << c.constData();
        validos += esperado;
    }
    EXPECT_GT(validos, 1000); // about one in eleven passes its check
}

TEST(CodigoMod11, OitoBytesComByteQuaseDigitoEmCadaPosicao) {
    // Eight bytes, the width of the files' codes: a byte next to the digits, or one whose low
    // half is a digit's, at each place of a valid code and of an invalid one.
    const QByteArray valida = "10000003", invalida = "10000004";
    ASSERT_TRUE(ConfereDigitoMod11(QString::fromLatin1(valida), true));
    ASSERT_FALSE(ConfereDigitoMod11(QString::fromLatin1(invalida), true));
    const char quase[] = {'/', ':', '?', '\0', '\x13', 'p', '\xb5', '\xf9', ' ', '\xb0', '-', '+'};
    for (const QByteArray& base : {valida, invalida}) {
        EXPECT_EQ(CodigoMod11(base), base == valida);
        for (qsizetype pos = 0; pos < base.size(); ++pos)
            for (const char b : quase) {
                QByteArray c = base;
                c[pos] = b;
                ASSERT_EQ(CodigoMod11(c), ConfereDigitoMod11(QString::fromLatin1(c), true))
                    << pos << " " << int(quint8(b));
            }
    }
}

// The strict readings of a field: what they give, or that they raise 13.
TEST(LeituraDeCampo, ZeroMaisCampoInteiroEstritoNumeroNaoNulo) {
    const std::optional<qint64> erro;
    const struct {
        QByteArray campo;
        std::optional<qint64> zeroMais, estrito;
        bool naoNulo;
    } casos[] = {
        {"", 0, erro, false},
        {"   ", 0, erro, false},
        {"0", 0, 0, false},
        {"007", 7, 7, true},
        {"42  ", 42, 42, true},
        {"  42", erro, 42, true},
        {"4 2", erro, erro, false},
        {"+5", erro, 5, false},
        {"-5", erro, -5, false},
        {"+", erro, erro, false},
        {"5-", erro, erro, false},
        {"12\xb3", erro, erro, false},
        {"\xb1\xb2", erro, erro, false},
        {"1/", erro, erro, false},
        {"1:", erro, erro, false},
        {"0000000000", 0, 0, false},
        {"0000000001", 1, 1, true},
        {"12345678", 12345678, 12345678, true},
        {"98765432  ", 98765432, 98765432, true},
        {"1234567890", 1234567890, 1234567890, true},
        {"12345678901234567", 12345678901234567, 12345678901234567, true},
        {"1234567 89", erro, erro, false},
        {"12345678 9", erro, erro, false},
        {"1234\xb5"
         "67890",
         erro, erro, false},
        {"123456789012345:78", erro, erro, false},
        {"/2345678", erro, erro, false},
        {"999999999999999999", 999999999999999999, 999999999999999999, true},
        // Nineteen digits: the first eighteen decide whether the last may still be taken.
        {"1000000000000000000", 1000000000000000000, 1000000000000000000, true},
        {"9999999999999999999", erro, erro, true},
        {"-999999999999999999", erro, -999999999999999999, false},
        {"00000000000000000000000005", 5, 5, true},
        {"0000000000000000000000", 0, 0, false},
        {" 000000000000000000000 ", erro, 0, false},
        {" 12 ", erro, 12, true},
    };
    const auto le = [](auto f, const QByteArray& c) -> std::optional<qint64> {
        try {
            return f(QByteArrayView(c));
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), erros::TipoIncompativel);
            return std::nullopt;
        }
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo.constData());
        EXPECT_EQ(le(ZeroMaisCampo, c.campo), c.zeroMais);
        EXPECT_EQ(le([](QByteArrayView v) { return InteiroEstrito(v); }, c.campo), c.estrito);
        EXPECT_EQ(NumeroNaoNulo(c.campo), c.naoNulo);
        // A field cut from a longer line reads the same.
        const QByteArray linha = "9" + c.campo + "9";
        EXPECT_EQ(le(ZeroMaisCampo, linha.mid(1, c.campo.size())), c.zeroMais);
    }
}

// The period of a designativo: the month (0 when it is not one), the year of two digits
// completed, the text; read forwards and backwards so that no period answers for another.
TEST(CortaPeriodo, MesAnoETexto) {
    const struct {
        QByteArray campo;
        int mes, ano;
        QString periodo;
    } casos[] = {
        {"0726", 7, 2026, "072026"},
        {"1230", 12, 2030, "122030"},
        {"1231", 12, 1931, "121931"},
        {"0100", 1, 2000, "012000"},
        {"0000", 0, 2000, "002000"},
        {"1399", 0, 1999, "131999"},
        {"9926", 0, 2026, "992026"},
        {"0826", 8, 2026, "082026"},
        {"1a26", 0, 2026, "1a2026"},
        {" 726", 7, 2026, " 72026"},
        {"\xb5"
         "726",
         0, 2026,
         QString::fromLatin1("\xb5"
                             "7") +
             "2026"},
    };
    for (int volta = 0; volta < 2; ++volta)
        for (qsizetype k = 0; k < qsizetype(std::size(casos)); ++k) {
            const auto& c = casos[volta == 0 ? k : qsizetype(std::size(casos)) - 1 - k];
            SCOPED_TRACE(c.campo.constData());
            DesignativoLido d;
            CortaPeriodo(c.campo, d);
            EXPECT_EQ(d.mes, c.mes);
            EXPECT_EQ(d.anoCompleto, c.ano);
            EXPECT_EQ(d.periodo, c.periodo);
        }
}

} // namespace
