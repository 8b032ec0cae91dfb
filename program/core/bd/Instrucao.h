// A statement prepared once and run many times with new values: the row-by-row writes of a
// long load (a billing file read into the database), where preparing the same text for every
// row would cost more than the write itself.
//
// Error style: raises zub::Erro with the database's error numbers, as Banco::executa does.
// The text is written into `ultimoSQL` once, when it is prepared; the runs are not recorded
// there, so a caller that wants the failing values shown records them itself (TextoSQL).
#pragma once

#include "program/core/bd/Valor.h"

#include <QString>
#include <memory>

namespace zub {

class Banco;
namespace detalhe {
struct Cursor;
} // namespace detalhe

class Instrucao {
public:
    Instrucao(Banco& banco, const QString& sql);
    ~Instrucao();
    Instrucao(const Instrucao&) = delete;
    Instrucao& operator=(const Instrucao&) = delete;

    // Binds the values to the '?' in order, runs the statement to its end and makes it ready
    // for the next run; the number of rows it changed.
    int executa(const Parametros& p);
    const QString& sql() const { return m_sql; }

private:
    QString m_sql;
    Banco& m_banco;
    std::shared_ptr<detalhe::Cursor> m_cursor;
};

} // namespace zub
