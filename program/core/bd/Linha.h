// The typed reading of a recordset's current row, shared by every recordset.
#pragma once

#include "program/core/bd/Coluna.h"
#include "program/core/bd/Valor.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace zub {

namespace detalhe {
// One column of a row as read from the database.
struct Campo {
    Valor::Tipo tipo = Valor::Tipo::Nulo;
    qint64 i = 0;
    double d = 0;
    QString s;
};
struct Cursor;
} // namespace detalhe

// Typed reading of the current row. The getters without a default raise error 94 on Null
// ("invalid use of Null", 94); those with one give it for Null. A text that is not a
// number read as a number raises 13. Reading past the last row raises 3021; reading a closed
// recordset raises 3420.
class Linha {
public:
    bool nulo(const Coluna& c) const;
    QString texto(const Coluna& c) const;
    QString texto(const Coluna& c, const QString& seNulo) const;
    std::optional<QString> textoOuNulo(const Coluna& c) const;
    qint64 inteiro(const Coluna& c) const;
    qint64 inteiro(const Coluna& c, qint64 seNulo) const;
    double real(const Coluna& c) const;
    double real(const Coluna& c, double seNulo) const;
    bool booleano(const Coluna& c) const;
    bool booleano(const Coluna& c, bool seNulo) const;
    // A stored date or date-time as LeDataHora reads it (the date and time as written, with no
    // time zone); invalid for Null, error 13 for a text that is neither.
    QDate data(const Coluna& c) const;
    QDateTime dataHora(const Coluna& c) const;
    // The bytes of a text column as the database holds them (UTF-8), without a copy, valid
    // until the recordset moves or closes; nothing for Null, a number or a snapshot's row, which
    // texto() reads. For the writers of large files.
    std::optional<QByteArrayView> textoUtf8(const Coluna& c) const;
    // A column's value as the row holds it, read without a copy: valid until the recordset
    // moves or closes. Its kind is Null, a whole number, a real or a text (a blob counts as a
    // text, as texto() reads it); a text is its UTF-8 bytes (`utf8`) on an open statement, and
    // the text already read (`texto`) on a snapshot's row. For readers of many rows that keep
    // or write the values as they are.
    struct Lido {
        Valor::Tipo tipo = Valor::Tipo::Nulo;
        qint64 inteiro = 0;
        double real = 0;
        QByteArrayView utf8;
        const QString* texto = nullptr;
    };
    Lido lido(const Coluna& c) const;
    // Null as an invalid QVariant; integers as qlonglong, reals as double, texts as QString.
    QVariant valor(const Coluna& c) const;
    // The text that texto(c, QString()) gives for the value that valor(c) gave: a value kept
    // as read and shown later costs its text only when shown.
    static QString textoDe(const QVariant& v);

    int colunas() const;
    QString nomeColuna(int i) const;

protected:
    Linha() = default;
    detalhe::Campo campo(const Coluna& c) const;
    int indice(const Coluna& c) const;
    std::shared_ptr<detalhe::Cursor> m_cursor;
};

} // namespace zub
