/*
 * Checks billing periods and typed dates and widens two-digit years. RecusaMesAno runs its checks
 * in a fixed order and answers the first refusal's text, which ValidaMesAno shows through Aviso.
 * TestaData cuts the text at its slashes, converts each part with Inteiro16 inside Tenta, lets
 * EhData judge month and year, then counts the month's days itself. Today comes from relogio() and
 * the century of short years from regional().
 */
#include "program/core/rotinas/FuncoesDatas.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"
#include "program/core/TrataErro.h"
#include "program/core/rotinas/FuncoesNumeros.h"

#include <QDate>
#include <QStringList>
#include <cmath>

namespace zub {

namespace {
void Aviso(const QString& texto) {
    MsgBox(texto, Botoes::OK, Icone::Exclamacao);
}

// A whole number written with digits alone (blanks around allowed).
bool InteiroSimples(const QString& s, int& valor) {
    // At most 9 digits keeps toInt inside int, since 999999999 is below 2^31; signs, points and
    // inner blanks are refused.
    const QString t = s.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return false;
    for (QChar c : t) {
        if (!EhDigito(c))
            return false;
    }
    valor = t.toInt();
    return true;
}

// Whether a day/month/year text of whole numbers names a date the date type holds
// (years 100 to 9999; one- and two-digit years take their century from the settings).
bool EhData(const QString& texto) {
    const QStringList p = texto.split(QLatin1Char('/'));
    int d = 0, m = 0, a = 0;
    if (p.size() != 3 || !InteiroSimples(p[0], d) || !InteiroSimples(p[1], m) || !InteiroSimples(p[2], a))
        return false;
    // Shortness is judged on the text: "24" is widened by regional().anoCompleto, while "0024"
    // stays 24 and is refused below.
    if (p[2].trimmed().size() <= 2)
        a = regional().anoCompleto(a);
    if (a < 100 || a > 9999)
        return false;
    return QDate(a, m, d).isValid();
}

// CInt: a number of the settings, rounded half to even, in 16 bits.
int Inteiro16(const QString& s) {
    const auto n = LeNumero(s);
    if (!n)
        LancaErro(erros::TipoIncompativel);
    // Under the default rounding mode halves go to even: 2.5 gives 2, 3.5 gives 4.
    const double v = std::nearbyint(n->valor);
    if (v < -32768 || v > 32767)
        throw Erro(erros::Estouro, QStringLiteral("Estouro"));
    return static_cast<int>(v);
}
} // namespace

QString RecusaMesAno(const QString& sMesAno, bool bNaoPosterior) {
    if (sMesAno == QLatin1String("__/____")) {
        return QStringLiteral("Informe o Mes/Ano.");
    }
    // Partly typed: a blank place left in the month or the year.
    if (sMesAno.left(2).contains(QLatin1Char('_')) || sMesAno.right(4).contains(QLatin1Char('_'))) {
        return QStringLiteral("Informe o Mes/Ano no formato MM/AAAA.");
    }
    const double mes = Val(sMesAno.left(2));
    if (mes < 1 || mes > 12) {
        return QStringLiteral("Mês inválido.");
    }
    const double ano = Val(sMesAno.right(4));
    if (ano < 1900) {
        return QStringLiteral("Ano deve ser acima de 1900.");
    }
    // Day 13 exists in every month, so "02/2025" is tested as "13/02/2025" and only month and year
    // decide.
    if (!EhData(QStringLiteral("13/") + sMesAno)) {
        return QStringLiteral("Mes/Ano inválido.");
    }
    if (bNaoPosterior) {
        const QDate hoje = relogio().hoje();
        // Periods compared as year*100+month, so a later year, or a later month of the same year,
        // is above today.
        if (ano * 100 + mes > hoje.year() * 100 + hoje.month()) {
            return QStringLiteral("Mes e Ano (") + sMesAno +
                   QStringLiteral(") não pode ser superior ao Mes e Ano atual (") +
                   hoje.toString(QStringLiteral("MM/yyyy")) + QStringLiteral(").");
        }
    }
    return {};
}

bool ValidaMesAno(const QString& sMesAno, bool bNaoPosterior) {
    const QString recusa = RecusaMesAno(sMesAno, bNaoPosterior);
    if (recusa.isEmpty())
        return true;
    Aviso(recusa);
    return false;
}

bool TestaData(const QString& sData) {
    const QString rotina = QStringLiteral("TestaData");
    const qsizetype b1 = sData.indexOf(QLatin1Char('/'));
    if (b1 < 0)
        return false;
    int dia = 0, mes = 0, ano = 0;
    // A part that does not read as a number, or falls outside 16 bits, makes Tenta answer false.
    if (!Tenta(rotina, [&] { dia = Inteiro16(sData.left(b1)); }))
        return false;
    const qsizetype b2 = sData.indexOf(QLatin1Char('/'), b1 + 1);
    if (b2 < 0)
        return false;
    if (!Tenta(rotina, [&] { mes = Inteiro16(sData.mid(b1 + 1, b2 - b1 - 1)); }))
        return false;
    // The year follows the last slash: "1/2/x/99" reads month 2 and year 99, and the "x" is never
    // read.
    if (!Tenta(rotina, [&] { ano = Inteiro16(sData.mid(sData.lastIndexOf(QLatin1Char('/')) + 1)); }))
        return false;
    if (!EhData(QStringLiteral("13/%1/%2").arg(mes).arg(ano)))
        return false;
    int dias = 31;
    if (mes == 2) {
        // 1900 gets 28 days in February, 2000 gets 29.
        const bool bissexto = (ano % 100 != 0 && ano % 4 == 0) || ano % 400 == 0;
        dias = bissexto ? 29 : 28;
    } else if (mes == 4 || mes == 6 || mes == 9 || mes == 11) {
        dias = 30;
    }
    // A negative day is no day of the month either.
    return dia >= 1 && dia <= dias;
}

QString CompletaAno(const QString& sAno) {
    // Two digits, as a billing file writes the year: read in place.
    if (sAno.size() == 2 && EhDigito(sAno.at(0)) && EhDigito(sAno.at(1))) {
        const int valor = ValorDigito(sAno.at(0)) * 10 + ValorDigito(sAno.at(1));
        // Above 30 the century is 19: "31" becomes "1931", "30" becomes "2030".
        const QChar ano[] = {QLatin1Char(valor > 30 ? '1' : '2'), QLatin1Char(valor > 30 ? '9' : '0'),
                             sAno.at(0), sAno.at(1)};
        return QString(ano, 4);
    }
    const auto n = LeNumero(sAno);
    if (!n)
        LancaErro(erros::TipoIncompativel);
    if (n->valor > 30)
        return QStringLiteral("19") + sAno;
    // "5" becomes "20" + "05"; above 30, "19" goes in front of the text as given.
    return QStringLiteral("20") + EscreveComDigitos(sAno, 2);
}

} // namespace zub
