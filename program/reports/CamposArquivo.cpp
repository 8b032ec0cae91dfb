/*
 * Reads fields out of fixed-width text lines. Trecho cuts a column range, Texto turns its bytes
 * into a QString, and the readers parse numbers, amounts and dates from it. The strict readers
 * (Numero, Montante, DataDe) throw Erro with TipoIncompativel or Estouro naming the field. The
 * lenient ones fall back to 0. Amounts are whole hundredths divided by 100.
 */
#include "program/reports/CamposArquivo.h"

#include "comum/Numeros.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace zub::relatorios {
namespace {

bool Branco(char c) {
    return c == ' ' || c == '\t';
}

[[noreturn]] void NaoNumerico(std::string_view campo, const char* nome) {
    throw Erro(erros::TipoIncompativel,
               QStringLiteral("Tipo incompatível: o campo %1 (\"%2\") não é um número")
                   .arg(QLatin1String(nome), Texto(campo)));
}

} // namespace

// Columns are 1-based and inclusive: Trecho(l, 3, 5) returns the bytes at indexes 2 to 4. A start
// past the end, or fim below ini, gives an empty view, and a range running past the end is cut
// short by substr.
std::string_view Trecho(std::string_view linha, int ini, int fim) {
    const std::size_t i = std::size_t(ini - 1);
    if (i >= linha.size() || fim < ini)
        return {};
    return linha.substr(i, std::size_t(fim - ini + 1));
}

QString Texto(std::string_view bytes) {
    // Pure ASCII takes the Latin-1 path; any byte of 0x80 or more makes the whole field decode as
    // CP1252.
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return DeCp1252(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
}

qint64 Numero(std::string_view campo, const char* nome) {
    // Spaces and tabs are trimmed at both ends and one sign is allowed. An empty field, or a sign
    // alone, is not a number.
    std::size_t i = 0, f = campo.size();
    while (i < f && Branco(campo[i]))
        ++i;
    while (f > i && Branco(campo[f - 1]))
        --f;
    bool negativo = false;
    if (i < f && (campo[i] == '-' || campo[i] == '+')) {
        negativo = campo[i] == '-';
        ++i;
    }
    if (i == f)
        NaoNumerico(campo, nome);
    qint64 v = 0;
    for (; i < f; ++i) {
        const char c = campo[i];
        if (c < '0' || c > '9')
            NaoNumerico(campo, nome);
        // The check comes before the multiplication, so v * 10 + 9 can never exceed the qint64
        // maximum.
        if (v > (std::numeric_limits<qint64>::max() - 9) / 10)
            throw Erro(erros::Estouro,
                       QStringLiteral("Estouro: o campo %1 (\"%2\")").arg(QLatin1String(nome), Texto(campo)));
        v = v * 10 + (c - '0');
    }
    return negativo ? -v : v;
}

qint64 NumeroLeniente(std::string_view campo) {
    // Val parses leniently and the result is truncated toward zero; a value that is not finite, or
    // is beyond ±9e18, gives 0.
    const double v = std::trunc(comum::Val(campo));
    if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
        return 0;
    return qint64(v);
}

QString DigitosLenientes(std::string_view campo) {
    return QString::number(NumeroLeniente(campo));
}

double Montante(std::string_view campo, const char* nome, bool limite32) {
    const qint64 c = Numero(campo, nome);
    if (limite32 && (c > std::numeric_limits<qint32>::max() || c < std::numeric_limits<qint32>::min()))
        throw Erro(erros::Estouro,
                   QStringLiteral("Estouro: o campo %1 (\"%2\")").arg(QLatin1String(nome), Texto(campo)));
    // "1234" gives 12.34. With limite32, the whole number must fit in 32 bits before it is
    // divided.
    return double(c) / 100.0;
}

double MontanteLeniente(std::string_view campo) {
    return double(NumeroLeniente(campo)) / 100.0;
}

int AnoDeDoisDigitos(qint64 digitos) {
    // Years pivot at 30: 30 gives 2030 and 31 gives 1931.
    return int(digitos > 30 ? 1900 + digitos : 2000 + digitos);
}

QDate DataDe(qint64 dia, qint64 mes, qint64 ano, const char* nome) {
    const QDate d{int(ano), int(mes), int(dia)};
    // A day or month below 1 is refused as well as an invalid date; the message shows the day,
    // month and year as they were received.
    if (!d.isValid() || dia < 1 || mes < 1)
        throw Erro(erros::TipoIncompativel, QStringLiteral("Tipo incompatível: %1 não é uma data (%2/%3/%4)")
                                                .arg(QLatin1String(nome))
                                                .arg(dia)
                                                .arg(mes)
                                                .arg(ano));
    return d;
}

} // namespace zub::relatorios
