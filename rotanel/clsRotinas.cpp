// The check-digit and formatting members of clsRotinas. The value list store is in
// ListaValores.cpp.
#include "rotanel/Rotanel.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Regional.h"
#include "plataforma/Texto.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace Rotanel {

_clsRotinas::~_clsRotinas() = default;

namespace {
// Any character other than an ASCII digit weighs 0, so a letter counts as a zero in the
// check-digit sums.
int ValorDigito(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') ? u - u'0' : 0;
}
bool EhDigito(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

QString Apara(const QString& s) { // blanks only, as Trim
    qsizetype i = 0, f = s.size();
    while (i < f && s.at(i) == QLatin1Char(' '))
        ++i;
    while (f > i && s.at(f - 1) == QLatin1Char(' '))
        --f;
    return s.mid(i, f - i);
}

} // namespace

QString TextoDoValor(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        throw zub::Erro(94, QStringLiteral("Uso inválido de Nulo"));
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // A whole double whose size is below 1e15 is written as an integer, so 3.0 gives "3" and
        // the cast cannot overflow. Any other double keeps 15 significant digits with the
        // settings' decimal symbol, so 2.5 gives "2,5" under a comma.
        if (std::trunc(d) == d && std::fabs(d) < 1e15)
            return QString::number(static_cast<long long>(d));
        QString t = QString::number(d, 'g', 15);
        t.replace(QLatin1Char('.'), zub::regional().decimal);
        return t;
    }
    case QMetaType::QDate:
        return zub::regional().formataData(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return zub::regional().formataData(dt.date()) + QLatin1Char(' ') +
               dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    default:
        break;
    }
    if (v.canConvert<QString>())
        return v.toString();
    zub::LancaErro(zub::erros::TipoIncompativel);
}

// --- check digits -------------------------------------------------------------------------

QString clsRotinas::CalculaDigitosCPF(QString& numero) {
    numero = Apara(numero);
    // Weights run from 2 at position ultima up to ultima+1 at position 1, and positions past the
    // text weigh 0; a remainder below 2 gives 0. For "111444777" the first sum is 162, remainder
    // 8, digit 3.
    const auto digito = [&](int ultima) {
        int soma = 0;
        for (int i = ultima, peso = 2; i >= 1; --i, ++peso)
            soma += (i <= numero.size() ? ValorDigito(numero.at(i - 1)) : 0) * peso;
        const int r = soma % 11;
        return QChar(u'0' + (r < 2 ? 0 : 11 - r));
    };
    const QChar d1 = digito(9);
    // The first digit must be in place before the second is computed, because position 10 is part
    // of the second sum. With 3 there, the sum for "1114447773" is 204, remainder 6, digit 5.
    numero = numero.left(9) + d1;
    const QChar d2 = digito(10);
    numero = numero.left(10) + d2;
    return QString(d1) + d2;
}

QString clsRotinas::CalculaDigitoMod11(const QString& numero, en_DGVERODvMD11 variante) {
    int soma = 0;
    int peso = 2;
    // The last character is the check position and is not weighed, so a one-character or empty
    // text sums to 0 and gives digit 0. For "2615338" the weighed digits 261533 sum to 90,
    // remainder 2, digit 9.
    for (qsizetype i = numero.size() - 1; i >= 1; --i) {
        soma += ValorDigito(numero.at(i - 1)) * peso;
        // The sum was a 16-bit integer.
        if (soma > 32767)
            throw zub::Erro(zub::erros::Estouro, QStringLiteral("Estouro"));
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    const int dv = r == 0 ? 0 : 11 - r;
    if (dv == 10)
        return variante == DGVER_MD11_TOTAL ? QStringLiteral("X") : QStringLiteral("0");
    return QString::number(dv);
}

short clsRotinas::CalculaConfereDigVerCPF(QVariant& vntNumero, en_DGVEROper dgOperacao) {
    QString numero = Apara(TextoDoValor(vntNumero));
    if (numero.size() != 11) {
        zub::MsgBox(QStringLiteral("Quantidade de Caracteres Informada para o CPF está Incorreta!"));
        return Falso;
    }
    if (dgOperacao == DGVER_GERAR) {
        const QString dv = CalculaDigitosCPF(numero);
        vntNumero = numero.left(9) + dv;
        return Verdadeiro;
    }
    // The informed digits are taken before CalculaDigitosCPF rewrites positions 10 and 11 of
    // numero.
    const QString informado = numero.mid(9, 2);
    if (CalculaDigitosCPF(numero) == informado)
        return Verdadeiro;
    zub::MsgBox(QStringLiteral("CPF inexistente."), zub::Botoes::OK, zub::Icone::Critico,
                QStringLiteral("   Atenção"));
    return Falso;
}

short clsRotinas::CalculaDigVerMod11(QVariant& vntNumero, en_DGVEROper dgOperacao, en_DGVERODvMD11 variante,
                                     const QString& sApurado) {
    const QString numero = Apara(TextoDoValor(vntNumero));
    if (dgOperacao == DGVER_GERAR) {
        if (numero.isEmpty())
            zub::LancaErro(zub::erros::ArgumentoInvalido, QStringLiteral("número vazio"));
        // The last character is replaced by the computed one, and the trimmed blanks are not put
        // back.
        vntNumero = numero.left(numero.size() - 1) + CalculaDigitoMod11(numero, variante);
        return Verdadeiro;
    }
    // The comparison keeps case, so "x" never equals the "X" of the total variant.
    const QString informado = numero.right(1);
    const QString apurado = CalculaDigitoMod11(numero, variante);
    if (informado == apurado)
        return Verdadeiro;
    zub::MsgBox(QStringLiteral("Dígito Verificador Não Confere: DV Informado=") + informado + sApurado +
                apurado);
    return Falso;
}

short clsRotinas::CalculaDigVerMod11AP(QVariant& vntNumero, en_DGVEROper dgOperacao) {
    return CalculaDigVerMod11(vntNumero, dgOperacao, DGVER_MD11_PARCIAL, QStringLiteral(", DV Apurado="));
}

short clsRotinas::CalculaDigVerMod11AT(QVariant& vntNumero, en_DGVEROper dgOperacao) {
    return CalculaDigVerMod11(vntNumero, dgOperacao, DGVER_MD11_TOTAL, QStringLiteral(", DV apurado="));
}

QString clsRotinas::VerificaDigitos(const QString& sValorCampo) {
    // Only the first n characters of the untrimmed text are scanned, where n is its trimmed
    // length. Trailing blanks are never reached, but a leading blank counts as a forbidden
    // character, so " 123" gives the empty text and "123 " gives "123".
    const qsizetype n = Apara(sValorCampo).size();
    QString digitos;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sValorCampo.at(i);
        if (EhDigito(c))
            digitos.append(c);
        else if (c != QLatin1Char('/') && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return {};
    }
    return digitos;
}

// --- numbers and text ---------------------------------------------------------------------

QString clsRotinas::FormataValorParaPonto(QString sValor) {
    const QString s = Apara(sValor);
    if (s.isEmpty() || s == QLatin1String("0"))
        return QStringLiteral("0");
    QString t;
    // Leading zeros are dropped, blanks are skipped, and every other non-digit becomes ".". A text
    // of zeros only, such as "00", ends up empty.
    for (QChar c : s) {
        if (EhDigito(c)) {
            if (!(c == QLatin1Char('0') && t.isEmpty()))
                t.append(c);
        } else if (c != QLatin1Char(' ')) {
            t.append(QLatin1Char('.'));
        }
    }
    // Only when there is a "." are trailing zeros chopped and a 0 put before a leading ".": "0,50"
    // gives "0.5".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.startsWith(QLatin1Char('.')))
            t.prepend(QLatin1Char('0'));
    }
    return t;
}

double clsRotinas::FormataValor(QString sValor) {
    const QString s = Apara(sValor);
    if (s.isEmpty() || s == QLatin1String("0"))
        return 0;
    const QString t = FormataValorParaPonto(s);
    const zub::Regional& r = zub::regional();
    if (!r.leNumero(t))
        zub::LancaErro(zub::erros::TipoIncompativel, t);
    const QString d(r.decimal);
    QString u;
    // Going from the right, digits are kept, the last separator becomes the settings' decimal
    // symbol, and every separator to its left is dropped. With "," as the decimal symbol,
    // "1.234,5" and "1,234.5" both give "1234,5".
    for (qsizetype i = s.size(); i-- > 0;) {
        const QChar c = s.at(i);
        if (EhDigito(c))
            u.prepend(c);
        else if (c != QLatin1Char(' ') && !u.contains(d))
            u.prepend(d);
    }
    if (u.startsWith(d))
        u.prepend(QLatin1Char('0'));
    return ConvDbl(u, d);
}

double clsRotinas::ConvDbl(QString& txt, const QString& simb) {
    const bool virgula = simb == QLatin1String(",");
    const QChar decimal = virgula ? QLatin1Char(',') : QLatin1Char('.');
    const QChar milhar = virgula ? QLatin1Char('.') : QLatin1Char(',');
    // The thousands symbol is whichever of "," and "." is not the decimal one, and it is removed
    // from the caller's text too.
    txt.remove(milhar);
    QString i = txt;
    QString f = QStringLiteral("0");
    const qsizetype p = txt.indexOf(decimal);
    if (p >= 0) {
        i = txt.left(p);
        f = txt.mid(p + 1);
    }
    // Trailing zeros are dropped so that the divisor matches the fraction digits left: "1234,50"
    // gives 1234 + 5/10.
    while (f.endsWith(QLatin1Char('0')))
        f.chop(1);
    return zub::Val(i) + zub::Val(f) / std::pow(10.0, static_cast<double>(f.size()));
}

QString clsRotinas::PriMaiuscula(const QVariant& msTexto) {
    QString s = TextoDoValor(msTexto);
    if (s.isEmpty())
        return s;
    s[0] = s.at(0).toUpper();
    // p is -1 when there is no blank, so the first letter is upper-cased again. A trailing blank
    // leaves nothing after it to change.
    const qsizetype p = s.lastIndexOf(QLatin1Char(' '));
    if (p + 1 < s.size())
        s[p + 1] = s.at(p + 1).toUpper();
    return s;
}

} // namespace Rotanel
