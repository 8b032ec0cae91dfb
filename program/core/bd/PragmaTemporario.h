// A setting of one database for the length of a long piece of work: while a PragmaTemporario
// lives, the PRAGMA holds the value given; then it returns to what it was. Only settings that
// leave the data as safe on a crash belong here (page cache, how deleted rows are erased);
// the names come from the code, never from outside.
//
// Error style: never raises; a database that refuses the setting keeps its own, and the
// last-SQL record keeps the work's own statement.
#pragma once

#include <QString>

namespace zub {

class Banco;

class PragmaTemporario {
public:
    PragmaTemporario(Banco& banco, const char* nome, const QString& valor);
    ~PragmaTemporario();
    PragmaTemporario(const PragmaTemporario&) = delete;
    PragmaTemporario& operator=(const PragmaTemporario&) = delete;

private:
    Banco& m_banco;
    QString m_pragma;
    QString m_anterior;
    bool m_ativo = false;
};

} // namespace zub
