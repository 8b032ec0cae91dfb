/*
 * Takes the write lock of one attached database inside a transaction that is already open. It does
 * so by running, on one of that database's tables, a delete whose condition is always false. A
 * failure of that statement becomes an ErroSqlite carrying the connection's extended error code.
 */
#include "program/core/bd/ReservaEscrita.h"

#include <sqlite3.h>

namespace zub {

void ReservaEscrita(Transacao& t, Banco& banco, const QString& tabela) {
    // All three must hold: the transaction is still active, it was made on this database's own
    // workspace, and that workspace is inside some transaction level.
    if (!t.ativa() || &t.espaco() != &banco.espaco() || banco.espaco().nivelTransacao() == 0)
        throw Erro(erros::SemTransacao, QStringLiteral("A reserva de escrita exige uma transação aberta."));
    if (!banco.aberto())
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O banco de dados não está aberto."));
    auto aspas = [](QString nome) {
        // Embedded double quotes are doubled inside the quoted name, so a"b becomes "a""b".
        nome.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + nome + QLatin1Char('"');
    };
    // A delete that matches no row still opens the write transaction of its database, and of
    // that database only.
    const QByteArray sql = (QStringLiteral("DELETE FROM ") + aspas(banco.esquema()) + QLatin1Char('.') +
                            aspas(tabela) + QStringLiteral(" WHERE 0"))
                               .toUtf8();
    char* msg = nullptr;
    const int rc = sqlite3_exec(banco.espaco().conexao(), sql.constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        const QString texto = QString::fromUtf8(msg ? msg : "");
        sqlite3_free(msg);
        throw ErroSqlite(sqlite3_extended_errcode(banco.espaco().conexao()), texto);
    }
}

} // namespace zub
