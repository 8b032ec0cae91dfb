/*
 * Bridges Valor parameters and SQLite statements: Liga binds a list to the '?' slots, LeCampo
 * turns a column of the current row into a typed Campo, LinhasComoTexto drains a statement into
 * text rows, and Lanca turns a failure into an ErroSqlite. In this file every failing SQLite call
 * goes through Lanca, so its errors carry the extended code when a connection exists.
 */
#include "program/core/bd/CursorSqlite.h"

namespace zub::detalhe {

QString Utf8(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

[[noreturn]] void Lanca(sqlite3* db, int rc) {
    // With a connection, its extended code and message take precedence over rc; without one, only
    // rc's generic text is available.
    throw ErroSqlite(db ? sqlite3_extended_errcode(db) : rc,
                     Utf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

void Liga(sqlite3* db, sqlite3_stmt* st, const Parametros& p) {
    const int n = sqlite3_bind_parameter_count(st);
    if (n != p.size())
        throw Erro(erros::ErroBanco,
                   QStringLiteral("A instrução espera %1 parâmetros e recebeu %2.").arg(n).arg(p.size()));
    // SQLite numbers parameters from 1, so p[0] binds to slot 1.
    for (int i = 0; i < n; ++i) {
        const Valor& v = p[i];
        int rc = SQLITE_OK;
        switch (v.tipo()) {
        case Valor::Tipo::Nulo:
            rc = sqlite3_bind_null(st, i + 1);
            break;
        case Valor::Tipo::Inteiro:
            rc = sqlite3_bind_int64(st, i + 1, v.inteiro());
            break;
        case Valor::Tipo::Real:
            rc = sqlite3_bind_double(st, i + 1, v.real());
            break;
        case Valor::Tipo::Texto: {
            const QByteArray u = v.texto().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because u is destroyed
            // at the end of this case.
            rc = sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            Lanca(db, rc);
    }
}

detalhe::Campo LeCampo(sqlite3_stmt* st, int i) {
    detalhe::Campo c;
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        c.tipo = Valor::Tipo::Inteiro;
        c.i = sqlite3_column_int64(st, i);
        break;
    case SQLITE_FLOAT:
        c.tipo = Valor::Tipo::Real;
        c.d = sqlite3_column_double(st, i);
        break;
    // Text and blob columns both land here, read with their byte count so an embedded NUL does not
    // cut the value short.
    default: {
        c.tipo = Valor::Tipo::Texto;
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        c.s = QString::fromUtf8(t, sqlite3_column_bytes(st, i));
        break;
    }
    }
    return c;
}

QList<QStringList> LinhasComoTexto(sqlite3* db, sqlite3_stmt* st) {
    QList<QStringList> r;
    const int n = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList l;
        // Whole, as the program's recordsets read them: a text may hold a NUL.
        for (int i = 0; i < n; ++i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            l << (t ? QString::fromUtf8(t, sqlite3_column_bytes(st, i)) : QString());
        }
        r << l;
    }
    // The statement is finalized before the result is checked, so an error still leaves no open
    // statement behind.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        Lanca(db, rc);
    return r;
}

} // namespace zub::detalhe
