/*
 * Reads and writes the date box's dates against an AmbienteData. The user's short date format
 * comes from the settings store through LeFormatoData and FormatoQt, and OrdemCampos derives from
 * it the day, month and year order that LeCampos, LeData and DataParaTexto follow. LeData tries
 * plain numeric fields first and only then the locale's parser with the full format. LeDiaMes and
 * ChaveData build on both to turn holiday date texts into day-month pairs and "dd/mm" keys, and
 * every locale call uses one Brazilian Portuguese QLocale.
 */
#include "EdicaoDataTextBox/Controle/Datas.h"

#include "plataforma/Configuracoes.h"
#include "plataforma/Relogio.h"

#include <QLocale>
#include <QRegularExpression>
#include <array>

namespace zub::datelva {
namespace {

const QLocale& locale() {
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

// The order of day, month and year in a format ('d', 'M', 'y'). Quoted text and weekday names
// ("ddd", "dddd") carry no field.
std::array<char, 3> OrdemCampos(const QString& formato) {
    std::array<char, 3> ordem{};
    int n = 0;
    // Records each field once and at most three fields, so a repeated run such as the second "dd"
    // in "dd/MM/dd" keeps the first position.
    auto anota = [&](char c) {
        for (int i = 0; i < n; ++i)
            if (ordem[i] == c)
                return;
        if (n < 3)
            ordem[n++] = c;
    };
    bool aspas = false;
    for (int i = 0; i < formato.size();) {
        const QChar c = formato[i];
        if (c == QLatin1Char('\'')) {
            aspas = !aspas;
            ++i;
            continue;
        }
        int fim = i;
        while (fim < formato.size() && formato[fim] == c)
            ++fim;
        if (!aspas) {
            // A run of three or more 'd' is a weekday name, not the day: in "ddd dd/MM/yy" only
            // the second run counts.
            if (c == QLatin1Char('d') && fim - i <= 2)
                anota('d');
            else if (c == QLatin1Char('M'))
                anota('M');
            else if (c == QLatin1Char('y'))
                anota('y');
        }
        i = fim;
    }
    // Fields absent from the format are appended in d, M, y order, so the result always holds all
    // three: "ddd dd/MM" gives d, M, y.
    for (char c : {'d', 'M', 'y'})
        anota(c);
    return ordem;
}

const QRegularExpression& Separadores() {
    static const QRegularExpression sep(QStringLiteral("[/.\\-]"));
    return sep;
}

bool SoDigitos(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

struct Campos {
    int dia = 0;
    int mes = 0;
    std::optional<int> ano; // missing when only day and month were given
};

// Two or three numeric fields in the user's order.
std::optional<Campos> LeCampos(const QString& texto, const AmbienteData& amb) {
    const QStringList partes = texto.trimmed().split(Separadores());
    if (partes.size() < 2 || partes.size() > 3)
        return std::nullopt;
    for (const QString& p : partes)
        if (!SoDigitos(p))
            return std::nullopt;
    const auto ordem = OrdemCampos(amb.sFormatoData);
    Campos c;
    int i = 0;
    for (char campo : ordem) {
        // With only two pieces the year is skipped wherever it sits, so for "yyyy-MM-dd" the text
        // "12-25" reads month 12, day 25.
        if (campo == 'y' && partes.size() == 2)
            continue;
        const QString& p = partes[i++];
        if (campo == 'y') {
            const int v = p.toInt();
            // One or two digits go through the regional window; four digits are taken as they are
            // if at least 100, so "0099" and any three-digit year are refused.
            if (p.size() <= 2)
                c.ano = amb.regional.anoCompleto(v);
            else if (p.size() == 4 && v >= 100)
                c.ano = v;
            else
                return std::nullopt;
        } else {
            if (p.size() > 2)
                return std::nullopt;
            (campo == 'd' ? c.dia : c.mes) = p.toInt();
        }
    }
    return c;
}

} // namespace

QString FormatoQt(const QString& formato) {
    // A date format has no minutes, so a lower-case "m" can only be the month.
    QString r = formato;
    // Quotes toggle literal text, so an 'm' inside quotes stays, while "dd/mm/yyyy" becomes
    // "dd/MM/yyyy".
    bool aspas = false;
    for (QChar& c : r) {
        if (c == QLatin1Char('\''))
            aspas = !aspas;
        else if (!aspas && c == QLatin1Char('m'))
            c = QLatin1Char('M');
    }
    return r;
}

QString LeFormatoData() {
    const auto cfg = AbreConfiguracoes();
    const QVariant v =
        cfg->value(QString::fromLatin1(GrupoFormato) + QLatin1Char('/') + QString::fromLatin1(ChaveFormato));
    QString s;
    if (v.canConvert<QString>())
        s = v.toString();
    // A blank value gives the default, which is already in Qt form and so skips FormatoQt.
    if (s.trimmed().isEmpty())
        return QString::fromLatin1(FormatoPadrao);
    return FormatoQt(s);
}

AmbienteData AmbienteAtual() {
    AmbienteData a;
    a.hoje = relogio().hoje();
    a.sFormatoData = LeFormatoData();
    a.regional = regional();
    return a;
}

QDate LeData(const QString& texto, const AmbienteData& amb) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    // Numeric fields win: a missing year becomes the year of amb.hoje, and an impossible day or
    // month gives an invalid QDate rather than falling through to the locale parser.
    if (const auto c = LeCampos(t, amb))
        return QDate(c->ano.value_or(amb.hoje.year()), c->mes, c->dia);
    // A text written in the user's own format (a month name, another separator).
    QDate d = locale().toDate(t, amb.sFormatoData);
    if (!d.isValid())
        return {};
    // A format with "yy" but not "yyyy" leaves the century to the parser, so it is replaced by the
    // regional window's century for the last two digits.
    if (!amb.sFormatoData.contains(QStringLiteral("yyyy")) && amb.sFormatoData.contains(QStringLiteral("yy")))
        d = QDate(amb.regional.anoCompleto(d.year() % 100), d.month(), d.day());
    return d;
}

QString FormataData(const QDate& data, const QString& padrao) {
    if (!data.isValid())
        return {};
    // Weekday names go in as quoted text, so the locale's period after the abbreviation can go.
    QString p;
    bool aspas = false;
    for (int i = 0; i < padrao.size();) {
        const QChar c = padrao[i];
        if (c == QLatin1Char('\'')) {
            aspas = !aspas;
            p += c;
            ++i;
            continue;
        }
        int fim = i;
        while (fim < padrao.size() && padrao[fim] == c)
            ++fim;
        const int n = fim - i;
        // Only unquoted runs of three or more 'd' become names; "ddd" takes the short form and
        // longer runs the long one.
        if (!aspas && c == QLatin1Char('d') && n >= 3) {
            QString nome =
                locale().dayName(data.dayOfWeek(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            if (nome.endsWith(QLatin1Char('.')))
                nome.chop(1);
            // Quoting turns the name into literal text, so toString prints it as is instead of the
            // locale's own abbreviation.
            p += QLatin1Char('\'') + nome + QLatin1Char('\'');
        } else {
            p += padrao.mid(i, n);
        }
        i = fim;
    }
    return locale().toString(data, p);
}

QString DataParaTexto(const QDate& data, const AmbienteData& amb) {
    if (!data.isValid())
        return {};
    QStringList partes;
    for (char campo : OrdemCampos(amb.sFormatoData)) {
        if (campo == 'd')
            partes << QStringLiteral("%1").arg(data.day(), 2, 10, QLatin1Char('0'));
        else if (campo == 'M')
            partes << QStringLiteral("%1").arg(data.month(), 2, 10, QLatin1Char('0'));
        else
            partes << QStringLiteral("%1").arg(data.year(), 4, 10, QLatin1Char('0'));
    }
    // Always "/" and a four-digit year: 5 January 2024 with "dd/MM/yy" gives "05/01/2024", which
    // LeCampos reads back with its year intact.
    return partes.join(QLatin1Char('/'));
}

std::optional<std::pair<int, int>> LeDiaMes(const QString& texto, const AmbienteData& amb) {
    // Without a year it is the stored form "dd/mm", day first whatever the user's order.
    AmbienteData diaPrimeiro = amb;
    diaPrimeiro.sFormatoData = QStringLiteral("dd/MM/yyyy");
    // Only a two-piece text switches to day-first reading; three pieces still follow the user's
    // order.
    const bool semAno = texto.trimmed().split(Separadores()).size() == 2;
    if (const auto c = LeCampos(texto, semAno ? diaPrimeiro : amb)) {
        // Leap year 2000 stands for "some year": a day and month is valid when it exists at all.
        const QDate d(c->ano.value_or(2000), c->mes, c->dia);
        if (!d.isValid())
            return std::nullopt;
        return std::make_pair(c->dia, c->mes);
    }
    // Reached only when the text is not plain numeric fields, such as a month name written in the
    // user's format.
    const QDate d = LeData(texto, amb);
    if (!d.isValid())
        return std::nullopt;
    return std::make_pair(d.day(), d.month());
}

QString ChaveData(const QString& texto, const AmbienteData& amb) {
    const auto dm = LeDiaMes(texto, amb);
    if (!dm)
        return texto;
    return QStringLiteral("%1/%2")
        .arg(dm->first, 2, 10, QLatin1Char('0'))
        .arg(dm->second, 2, 10, QLatin1Char('0'));
}

} // namespace zub::datelva
