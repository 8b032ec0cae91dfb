/*
 * Holds the workspace's single SQLite connection, the Banco objects registered on it, the
 * transaction depth and a generation counter; closing first marks every registered Banco closed,
 * then closes the connection and resets the depth.
 */
#include "program/core/bd/Espaco.h"

#include "program/core/bd/Banco.h"
#include "program/core/bd/CursorSqlite.h"
#include "program/core/bd/ErrosBanco.h"

#include <sqlite3.h>

namespace zub {

using detalhe::Utf8;

Espaco::~Espaco() {
    fecha();
}

void Espaco::registra(Banco* b) {
    m_bancos.push_back(b);
}

void Espaco::esquece(Banco* b) {
    std::erase(m_bancos, b);
}

void Espaco::executaInterno(const char* sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        const QString texto = Utf8(msg);
        sqlite3_free(msg);
        // The extended code is passed so that ErroSqlite can tell the kinds of constraint failure
        // apart.
        throw ErroSqlite(sqlite3_extended_errcode(m_db), texto);
    }
}

void Espaco::fecha() noexcept {
    for (Banco* b : m_bancos)
        b->marcaFechado();
    if (m_db) {
        // Closing with a transaction open rolls it back.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_nivel = 0;
    // Bumped on every close, even when no connection was open.
    ++m_geracao;
}

} // namespace zub
