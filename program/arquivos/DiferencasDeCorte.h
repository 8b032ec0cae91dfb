// The fields in which two cuts of one record differ, named with both values: what the tests and
// the fuzz targets of a kind with two cuts (the general one and the usual line's quick one) look
// at, field by field, to hold the two together.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace zub {

class DiferencasDeCorte {
public:
    // `linhaA` and `linhaB`: the records the views of each cut point into.
    DiferencasDeCorte(QByteArrayView linhaA, QByteArrayView linhaB) : m_linhaA(linhaA), m_linhaB(linhaB) {}

    void numero(const char* nome, qint64 a, qint64 b) {
        if (a != b)
            poe(nome, QString::number(a), QString::number(b));
    }
    void numero(const char* nome, const std::optional<int>& a, const std::optional<int>& b) {
        if (a != b)
            poe(nome, a ? QString::number(*a) : QStringLiteral("nenhum"),
                b ? QString::number(*b) : QStringLiteral("nenhum"));
    }
    void marca(const char* nome, bool a, bool b) {
        if (a != b)
            poe(nome, Sim(a), Sim(b));
    }
    // A view of each cut: the same bytes of the record, at the same place and of the same width.
    void vista(const char* nome, QByteArrayView a, QByteArrayView b) {
        if (a.data() != b.data() || a.size() != b.size())
            poe(nome, Texto(m_linhaA, a), Texto(m_linhaB, b));
    }
    // Two texts of a few bytes, compared by their bytes.
    void bytes(const char* nome, QByteArrayView a, QByteArrayView b) {
        if (a != b)
            poe(nome, Aspas(a), Aspas(b));
    }

    // "campo: valor de um e valor do outro", one per field, in the order they were compared.
    const QStringList& lista() const { return m_lista; }

private:
    static QString Sim(bool b) { return b ? QStringLiteral("sim") : QStringLiteral("não"); }
    static QString Aspas(QByteArrayView v) { return u'"' + QString::fromLatin1(v) + u'"'; }
    static QString Texto(QByteArrayView linha, QByteArrayView v) {
        if (v.isNull())
            return QStringLiteral("nada");
        const bool naLinha = v.data() >= linha.data() && v.data() + v.size() <= linha.data() + linha.size();
        const QString onde =
            naLinha ? QString::number(v.data() - linha.data() + 1) : QStringLiteral("fora da linha");
        return QStringLiteral("%1 bytes em %2 %3").arg(v.size()).arg(onde, Aspas(v));
    }
    void poe(const char* nome, const QString& a, const QString& b) {
        m_lista << QStringLiteral("%1: %2 e %3").arg(QLatin1String(nome), a, b);
    }

    QByteArrayView m_linhaA, m_linhaB;
    QStringList m_lista;
};

} // namespace zub
