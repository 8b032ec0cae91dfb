/*
 * Gives bound values their text forms: dates as ISO-8601 text, each value as an SQL literal for
 * the last-SQL record, and a statement with its '?' filled in. LeDataHora reads the stored date
 * texts back.
 */
#include "program/core/bd/Valor.h"

namespace zub {

namespace {
// Shown in place of the literal of any value marked secret, whatever its type.
const QString kSegredoMascara = QStringLiteral("'*****'");
} // namespace

Valor::Valor(const QDate& d) {
    // An invalid date leaves the member defaults, so the value stays Null.
    if (d.isValid()) {
        m_tipo = Tipo::Texto;
        m_texto = TextoData(d);
    }
}

Valor::Valor(const QDateTime& d) {
    if (d.isValid()) {
        m_tipo = Tipo::Texto;
        m_texto = TextoDataHora(d);
    }
}

Valor Valor::Segredo(const QString& s) {
    Valor v(s);
    v.m_secreto = true;
    return v;
}

QString Valor::comoSql() const {
    if (m_secreto)
        return kSegredoMascara;
    switch (m_tipo) {
    case Tipo::Nulo:
        return QStringLiteral("Null");
    case Tipo::Inteiro:
        return QString::number(m_inteiro);
    case Tipo::Real:
        // Fifteen significant digits, so 0.1 shows as 0.1 rather than its longer binary expansion.
        return QString::number(m_real, 'g', 15);
    case Tipo::Texto: {
        QString t = m_texto;
        // Single quotes are doubled, so O'Neil becomes 'O''Neil'.
        t.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    }
    return {};
}

QString TextoData(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString TextoDataHora(const QDateTime& d) {
    const QTime t = d.time();
    // Milliseconds are written only when nonzero: 10:30:00.000 gives ...T10:30:00, while
    // 10:30:00.250 gives ...T10:30:00.250.
    return d.toString(t.msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                               : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime LeDataHora(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.size() < 10)
        return {};
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return {};
    if (t.size() == 10)
        return QDateTime(d, QTime(0, 0), Qt::UTC);
    if (t[10] != QLatin1Char('T') && t[10] != QLatin1Char(' '))
        return {};
    const QString h = t.mid(11);
    // Formats are tried longest first; "10:30" fails the first two and matches HH:mm.
    for (const char* f : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
        const QTime hora = QTime::fromString(h, QLatin1String(f));
        if (hora.isValid())
            return QDateTime(d, hora, Qt::UTC);
    }
    return {};
}

QString TextoSQL(const QString& sql, const Parametros& p) {
    if (p.isEmpty())
        return sql;
    QString r;
    r.reserve(sql.size() + 16 * p.size());
    qsizetype n = 0;
    QChar aspas;
    // A quote opens a run that only the same quote closes, so the '?' in 'a?b' stays as written. A
    // '?' beyond the number of values also stays.
    for (const QChar c : sql) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            r += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspas = c;
            r += c;
        } else if (c == QLatin1Char('?') && n < p.size()) {
            r += p[n++].comoSql();
        } else {
            r += c;
        }
    }
    return r;
}

} // namespace zub
