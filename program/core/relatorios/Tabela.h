// The rows a report prints: a table of named columns, as read from the database or built in
// memory, and the place the layouts ask for their tables by name. Values are kept as read
// (texts, numbers, dates, Null) and converted only when printed.
#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zub {

class Tabela {
public:
    Tabela() = default;
    explicit Tabela(const QStringList& colunas);
    // Rows given as maps; the columns are the union of their keys, in the order first met.
    static Tabela DeMapas(const QList<QVariantMap>& linhas);

    const QStringList& colunas() const { return m_colunas; }
    // Index of a column, found without regard to case as the database does; -1 when missing.
    int coluna(const QString& nome) const;
    // A row with one value per column, in column order; a missing value is Null.
    void acrescenta(QVariantList valores);
    void acrescenta(const QVariantMap& valores);
    void reserva(qsizetype n) { m_linhas.reserve(n); }

    qsizetype tamanho() const { return m_linhas.size(); }
    bool vazia() const { return m_linhas.isEmpty(); }
    // Null for a column the table does not have.
    QVariant valor(qsizetype linha, int coluna) const;
    QVariant valor(qsizetype linha, const QString& nome) const { return valor(linha, coluna(nome)); }

private:
    QStringList m_colunas;
    QHash<QString, int> m_indice;
    QList<QVariantList> m_linhas;
};

// Where a report gets its tables: the provider database once it is open, or rows in memory.
class FonteDados {
public:
    virtual ~FonteDados() = default;
    // The rows of a table; an empty table when the source has none of that name.
    virtual Tabela tabela(const QString& nome) const = 0;
};

class DadosMemoria : public FonteDados {
public:
    void define(const QString& nome, Tabela t) { m_tabelas.insert(nome.toLower(), std::move(t)); }
    Tabela tabela(const QString& nome) const override { return m_tabelas.value(nome.toLower()); }

private:
    QHash<QString, Tabela> m_tabelas;
};

// Conversions of stored values for printing. Null, empty and unreadable values read as 0 or
// an empty text: a report prints what it can and never stops on one odd value.
namespace valores {
QString Texto(const QVariant& v);
// Whole number of a number or of a text of digits (blanks around allowed); 0 otherwise.
qint64 Inteiro(const QVariant& v);
double Real(const QVariant& v);
// Money: Centavos::DeValor (program/core/Centavos.h), the unit every sum of a report is made in.
bool Booleano(const QVariant& v);
// A date stored as a date, as ISO-8601 text, or as a serial day number (days since
// 30/12/1899).
QDate Data(const QVariant& v);
// A number of up to 13 digits shown with its leading zeros (beneficiary numbers); a text
// that is not a number is shown as it is.
QString Digitos(const QVariant& v, int largura);
} // namespace valores

} // namespace zub
