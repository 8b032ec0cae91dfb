/*
 * Wraps one SQLite connection to a file, opened read-write or read-only and optionally created,
 * with extended result codes and a busy wait set right after opening. linhas prepares and runs
 * each statement of a text in turn, binding the parameters to the first statement only and
 * collecting the rows of all of them as text. executa is linhas with the rows thrown away. After
 * fecha or destruction the handle is null, and linhas or executa raise ObjetoInvalido.
 */
#include "program/core/bd/ConexaoAvulsa.h"

#include "plataforma/Erro.h"
#include "program/core/bd/CursorSqlite.h"
#include "program/core/bd/ErrosBanco.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace zub {

using detalhe::kEsperaMs;
using detalhe::Lanca;
using detalhe::Liga;
using detalhe::LinhasComoTexto;
using detalhe::Utf8;

ConexaoAvulsa::ConexaoAvulsa(const QString& caminho, bool cria, bool somenteLeitura) {
    const QFileInfo fi(caminho);
    // Without cria, a missing path or a folder is refused before SQLite is called, so no empty
    // file is made by mistake.
    if (!cria && (!fi.exists() || fi.isDir()))
        throw Erro(erros::BancoNaoEncontrado,
                   TextoErroPadrao(erros::BancoNaoEncontrado) + QStringLiteral(" ") + caminho);
    int flags = somenteLeitura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (cria)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray u = QFile::encodeName(fi.absoluteFilePath());
    const int rc = sqlite3_open_v2(u.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 may leave a handle even when it fails, so its code and message are read
        // before fecha releases it.
        const Erro e = ErroSqlite(m_db ? sqlite3_extended_errcode(m_db) : rc,
                                  Utf8(m_db ? sqlite3_errmsg(m_db) : nullptr));
        fecha();
        throw e;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kEsperaMs);
}

ConexaoAvulsa::~ConexaoAvulsa() {
    fecha();
}

void ConexaoAvulsa::fecha() {
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void ConexaoAvulsa::executa(const QString& sql, const Parametros& p) {
    linhas(sql, p);
}

QList<QStringList> ConexaoAvulsa::linhas(const QString& sql, const Parametros& p) {
    if (!m_db)
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O banco de dados não está aberto."));
    QList<QStringList> r;
    const QByteArray u = sql.toUtf8();
    const char* resto = u.constData();
    const char* fimTexto = u.constData() + u.size();
    bool primeira = true;
    // Runs each statement of the text in turn (schema scripts are written in the code).
    while (resto < fimTexto) {
        sqlite3_stmt* st = nullptr;
        // resto is moved past the statement just prepared, so the next turn starts at the one that
        // follows.
        int rc = sqlite3_prepare_v2(m_db, resto, int(fimTexto - resto), &st, &resto);
        if (rc != SQLITE_OK)
            Lanca(m_db, rc);
        // OK with no statement means only whitespace or comments were left.
        if (!st)
            break;
        if (primeira) {
            try {
                Liga(m_db, st, p);
            } catch (...) {
                sqlite3_finalize(st);
                throw;
            }
            primeira = false;
        }
        r += LinhasComoTexto(m_db, st);
    }
    return r;
}

} // namespace zub
