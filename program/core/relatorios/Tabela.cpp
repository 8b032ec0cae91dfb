/*
 * Holds report rows as lists of QVariants in column order, with a lowercase name-to-index map, so
 * lookups by column name ignore case. Rows added from lists are padded or cut to the column count.
 * Rows added from maps place each key by its column and drop unknown keys. The valores functions
 * turn stored values into text, numbers, flags and dates for printing, and read null or unreadable
 * input as empty or zero.
 */
#include "program/core/relatorios/Tabela.h"

#include <QDateTime>
#include <cmath>

namespace zub {

Tabela::Tabela(const QStringList& colunas) : m_colunas(colunas) {
    // If two column names differ only in case, the later index replaces the earlier one in the
    // map.
    for (int i = 0; i < m_colunas.size(); ++i)
        m_indice.insert(m_colunas[i].toLower(), i);
}

Tabela Tabela::DeMapas(const QList<QVariantMap>& linhas) {
    QStringList colunas;
    QHash<QString, bool> vistas;
    for (const auto& l : linhas) {
        for (auto it = l.cbegin(); it != l.cend(); ++it) {
            // Keys are compared lowercased, so "Nome" and "nome" make one column, spelled as first
            // met.
            if (!vistas.contains(it.key().toLower())) {
                vistas.insert(it.key().toLower(), true);
                colunas.append(it.key());
            }
        }
    }
    Tabela t(colunas);
    t.reserva(linhas.size());
    for (const auto& l : linhas)
        t.acrescenta(l);
    return t;
}

int Tabela::coluna(const QString& nome) const {
    return m_indice.value(nome.toLower(), -1);
}

void Tabela::acrescenta(QVariantList valores) {
    // resize fills missing trailing values with Null and drops values past the last column.
    valores.resize(m_colunas.size());
    m_linhas.append(std::move(valores));
}

void Tabela::acrescenta(const QVariantMap& valores) {
    QVariantList l(m_colunas.size());
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        const int c = coluna(it.key());
        // Keys that name no column are ignored; columns with no key stay Null.
        if (c >= 0)
            l[c] = it.value();
    }
    m_linhas.append(std::move(l));
}

QVariant Tabela::valor(qsizetype linha, int coluna) const {
    if (coluna < 0 || linha < 0 || linha >= m_linhas.size())
        return {};
    // QList::value returns an invalid QVariant for a column index past the row's end.
    return m_linhas[linha].value(coluna);
}

namespace valores {

QString Texto(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // Whole numbers stored as reals (codes, CPF/CNPJ) print without a decimal part.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

qint64 Inteiro(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::llround(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        bool ok = false;
        const QString t = v.toString().trimmed();
        // Whole-number text is tried first, so long codes keep every digit. Otherwise the text is
        // read as a real in the C locale: "12.5" gives 13, while "12,5" fails and gives 0.
        const qint64 i = t.toLongLong(&ok);
        if (ok)
            return i;
        const double d = t.toDouble(&ok);
        return ok ? std::llround(d) : 0;
    }
    default: {
        bool ok = false;
        const qint64 i = v.toLongLong(&ok);
        return ok ? i : 0;
    }
    }
}

double Real(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double d =
        v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

bool Booleano(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        // The text is lowercased before comparing, so "Não", "NAO" and "False" all read as false.
        // Any other non-empty text reads as true.
        const QString t = v.toString().trimmed().toLower();
        return !(t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("false") ||
                 t == QStringLiteral("não") || t == QLatin1String("nao"));
    }
    // A non-text value is true if Qt's own conversion says so or if its whole-number reading is
    // not 0.
    return v.toBool() || Inteiro(v) != 0;
}

QDate Data(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        // Only the first 10 characters are read as ISO, so "2026-12-12 10:00:00" still gives the
        // date.
        QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (d.isValid())
            return d;
        d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return d;
        bool ok = false;
        const double serial = t.toDouble(&ok);
        // The fraction of a serial is dropped: "2.75" gives day 2, that is 01/01/1900.
        return ok ? QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(serial))) : QDate();
    }
    default: {
        bool ok = false;
        const double serial = v.toDouble(&ok);
        return ok ? QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(serial))) : QDate();
    }
    }
}

QString Digitos(const QVariant& v, int largura) {
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        bool soDigitos = !t.isEmpty();
        for (QChar c : t)
            soDigitos = soDigitos && c.isDigit();
        // Example: "123" with largura 5 gives "00123". "12-3" is returned as is, and a text longer
        // than largura is not cut.
        return soDigitos ? t.rightJustified(largura, QLatin1Char('0')) : t;
    }
    const qint64 n = Inteiro(v);
    // Negative numbers are not padded: -5 stays "-5".
    return n < 0 ? QString::number(n) : QString::number(n).rightJustified(largura, QLatin1Char('0'));
}

} // namespace valores
} // namespace zub
