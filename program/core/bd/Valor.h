// The values bound to the '?' of a statement, their text in the last-SQL record, and the
// text form in which dates are stored.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstddef>
#include <optional>

namespace zub {

// A value bound to a '?' of a statement. Texts stay texts (leading zeros survive), Booleans
// are 1/0, dates are ISO-8601 text ("2026-12-12", "2026-12-12T10:30:00"), an invalid date or
// an empty optional is Null. A secret (a password) runs like any text but shows as "*****"
// in the last-SQL record.
class Valor {
public:
    enum class Tipo { Nulo, Inteiro, Real, Texto };

    Valor() = default;
    Valor(std::nullptr_t) {}
    Valor(std::nullopt_t) {}
    Valor(bool b) : m_tipo(Tipo::Inteiro), m_inteiro(b ? 1 : 0) {}
    Valor(int i) : m_tipo(Tipo::Inteiro), m_inteiro(i) {}
    Valor(unsigned i) : m_tipo(Tipo::Inteiro), m_inteiro(i) {}
    Valor(long i) : m_tipo(Tipo::Inteiro), m_inteiro(i) {}
    Valor(long long i) : m_tipo(Tipo::Inteiro), m_inteiro(i) {}
    Valor(double d) : m_tipo(Tipo::Real), m_real(d) {}
    Valor(const QString& s) : m_tipo(Tipo::Texto), m_texto(s) {}
    Valor(const char* s) : m_tipo(Tipo::Texto), m_texto(QString::fromUtf8(s)) {}
    Valor(const QDate& d);
    Valor(const QDateTime& d);
    template <class T> Valor(const std::optional<T>& o) : Valor(o ? Valor(*o) : Valor()) {}

    static Valor Segredo(const QString& s);

    Tipo tipo() const { return m_tipo; }
    qint64 inteiro() const { return m_inteiro; }
    double real() const { return m_real; }
    const QString& texto() const { return m_texto; }
    bool secreto() const { return m_secreto; }
    // As the value appears in the last-SQL record.
    QString comoSql() const;

private:
    Tipo m_tipo = Tipo::Nulo;
    qint64 m_inteiro = 0;
    double m_real = 0;
    QString m_texto;
    bool m_secreto = false;
};

using Parametros = QList<Valor>;

// Date and date-time texts as stored.
QString TextoData(const QDate& d);
QString TextoDataHora(const QDateTime& d);
// Reads a stored date or date-time back: "yyyy-MM-dd", optionally followed by "T" or a blank and
// "HH:mm", "HH:mm:ss" or "HH:mm:ss.zzz" (blanks around the whole are ignored). The result holds
// the calendar date and clock time as written, in UTC: no time zone is consulted, so a day whose
// midnight the local zone skips (the night a summer time begins) reads as any other, and
// TextoDataHora writes the same date and time back. An invalid result for anything else.
QDateTime LeDataHora(const QString& texto);

// The statement as the error window shows it: each '?' outside quotes replaced by its value.
QString TextoSQL(const QString& sql, const Parametros& p);

} // namespace zub
