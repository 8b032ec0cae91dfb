// A statement prepared once and run many times with new values: the row-by-row writes of a
// long load (a billing file read into the database), where preparing the same text for every
// row would cost more than the write itself.
//
// Error style: raises zub::Erro with the database's error numbers, as Banco::executa does.
// The text is written into `ultimoSQL` once, when it is prepared; the runs are not recorded
// there, so a caller that wants the failing values shown records them itself (TextoSQL).
#pragma once

#include "program/core/bd/Valor.h"

#include <QDate>
#include <QString>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace zub {

class Banco;
namespace detalhe {
struct Cursor;
} // namespace detalhe

// Bytes of an exchanged file (Windows-1252), stored as text without a QString in between;
// they must stay where they are until the run ends.
struct TextoCp1252 {
    std::string_view bytes;
};
// The same for the bytes of a file in UTF-8, stored as they stand.
struct TextoUtf8 {
    std::string_view bytes;
};

class Instrucao {
public:
    Instrucao(Banco& banco, const QString& sql);
    ~Instrucao();
    Instrucao(const Instrucao&) = delete;
    Instrucao& operator=(const Instrucao&) = delete;

    // Binds the values to the '?' in order, runs the statement to its end and makes it ready
    // for the next run; the number of rows it changed.
    int executa(const Parametros& p);
    // The same with the values bound one by one as they stand (whole numbers, reals, texts,
    // dates, Windows-1252 bytes, std::nullopt for Null): a row of a long load then costs no
    // list of values and no text conversion that the database does not need. A tuple, so
    // that the values are worked out in order (`executaCom(std::tuple{a, b})`): a field that
    // fails to convert is the first one of the row that does.
    template <class... V> int executaCom(const std::tuple<V...>& valores) {
        preparaLigacao(int(sizeof...(V)));
        std::apply(
            [this](const auto&... v) {
                int i = 0;
                (ligaUm(++i, v), ...);
            },
            valores);
        return roda();
    }
    const QString& sql() const { return m_sql; }

private:
    void preparaLigacao(int n);
    void ligaUm(int i, std::integral auto v) { ligaInteiro(i, qint64(v)); }
    void ligaUm(int i, double v);
    void ligaUm(int i, const QString& v);
    void ligaUm(int i, const QDate& v);
    void ligaUm(int i, TextoCp1252 v);
    void ligaUm(int i, TextoUtf8 v) { ligaUtf8(i, v.bytes, false); }
    void ligaUm(int i, std::nullopt_t);
    template <class T> void ligaUm(int i, const std::optional<T>& v) {
        if (v)
            ligaUm(i, *v);
        else
            ligaUm(i, std::nullopt);
    }
    void ligaInteiro(int i, qint64 v);
    void ligaUtf8(int i, std::string_view utf8, bool copia);
    int roda();

    QString m_sql;
    std::string m_utf8; // scratch for the conversions of one value
    Banco& m_banco;
    std::shared_ptr<detalhe::Cursor> m_cursor;
};

} // namespace zub
