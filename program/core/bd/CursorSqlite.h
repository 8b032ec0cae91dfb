// Inside the database layer only: the open statement behind a recordset and the helpers that
// bind parameters to SQLite statements, read their columns and raise their errors.
#pragma once

#include "program/core/bd/ErrosBanco.h"
#include "program/core/bd/Linha.h"
#include "program/core/bd/Valor.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace zub::detalhe {

// How long a statement waits for another workstation's lock before it fails.
inline constexpr int kEsperaMs = 5000;

QString Utf8(const char* s);
// Raises the error of the connection (or of the result code when there is no connection).
[[noreturn]] void Lanca(sqlite3* db, int rc);
// Binds the parameters to the statement's '?' in order; their number must match.
void Liga(sqlite3* db, sqlite3_stmt* st, const Parametros& p);
// Column i of the statement's current row.
Campo LeCampo(sqlite3_stmt* st, int i);
// Steps a prepared statement to its end and finalizes it: every row, every column as text.
QList<QStringList> LinhasComoTexto(sqlite3* db, sqlite3_stmt* st);

struct Cursor {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    bool aberto = true;
    bool fim = false;
    bool instantaneo = false;
    QList<QList<Campo>> linhas;
    qsizetype atual = 0;
    QStringList nomes;
    QHash<QString, int> indices;

    ~Cursor() { finaliza(); }
    void finaliza() noexcept {
        if (st) {
            sqlite3_finalize(st);
            st = nullptr;
        }
    }
    void fecha() noexcept {
        finaliza();
        linhas.clear();
        aberto = false;
    }
    void passo() {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            return;
        fim = true;
        if (rc != SQLITE_DONE) {
            const int ext = sqlite3_extended_errcode(db);
            const QString msg = Utf8(sqlite3_errmsg(db));
            finaliza();
            throw ErroSqlite(ext, msg);
        }
        // The statement has nothing more to give: release its locks at once.
        sqlite3_reset(st);
    }
};

} // namespace zub::detalhe
