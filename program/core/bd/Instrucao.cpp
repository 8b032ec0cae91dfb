#include "program/core/bd/Instrucao.h"

#include "program/core/bd/Banco.h"
#include "program/core/bd/CursorSqlite.h"

#include <sqlite3.h>

namespace zub {

Instrucao::Instrucao(Banco& banco, const QString& sql) : m_sql(sql), m_banco(banco) {
    m_cursor = m_banco.prepara(m_sql, {}, true, false);
}

Instrucao::~Instrucao() = default;

int Instrucao::executa(const Parametros& p) {
    // A failed run finalizes the statement (its locks go with it): prepare it again.
    if (!m_cursor || !m_cursor->st)
        m_cursor = m_banco.prepara(m_sql, {}, false, false);
    detalhe::Cursor& c = *m_cursor;
    sqlite3_reset(c.st);
    detalhe::Liga(c.db, c.st, p);
    c.fim = false;
    c.passo();
    while (!c.fim)
        c.passo();
    return sqlite3_changes(c.db);
}

} // namespace zub
