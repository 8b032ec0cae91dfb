/*
 * Translates a SQLite result code and its message into one zub::Erro. The extended code is cut to
 * its primary code to choose the error number and the program's text, and SQLite's own message,
 * when there is one, is added in parentheses. Any code not listed below, and a plain SQLITE_ERROR
 * that is not about a missing table or column, becomes the general database error.
 */
#include "program/core/bd/ErrosBanco.h"

#include <sqlite3.h>

namespace zub {

Erro ErroSqlite(int codigo, const QString& mensagem) {
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE (2067) & 0xff
    // gives 19, SQLITE_CONSTRAINT, so every variant of a kind lands in the same case.
    const int primario = codigo & 0xff;
    // An empty SQLite message leaves the program's text alone; otherwise "Erro do banco de dados."
    // with "disk I/O error" becomes "Erro do banco de dados. (disk I/O error)".
    auto erro = [&](int numero, const QString& texto) {
        return Erro(numero,
                    mensagem.isEmpty() ? texto : texto + QStringLiteral(" (") + mensagem + QLatin1Char(')'));
    };
    switch (primario) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return erro(erros::BancoDanificado, TextoErroPadrao(erros::BancoDanificado));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return erro(erros::BancoNaoAbre,
                    QStringLiteral("Não foi possível abrir o arquivo: ele está em uso exclusivo ou "
                                   "não há permissão para lê-lo."));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return erro(
            erros::BancoBloqueado,
            QStringLiteral("Não foi possível atualizar: os dados estão bloqueados por outro usuário."));
    case SQLITE_CONSTRAINT:
        // Here the full extended code is compared, because the primary code alone cannot tell a
        // duplicate key from a null or another check; a caller that passes only the primary code
        // gets the validation-rule error.
        if (codigo == SQLITE_CONSTRAINT_PRIMARYKEY || codigo == SQLITE_CONSTRAINT_UNIQUE)
            return erro(erros::ChaveDuplicada, TextoErroPadrao(erros::ChaveDuplicada));
        if (codigo == SQLITE_CONSTRAINT_NOTNULL)
            return erro(erros::CampoNulo, QStringLiteral("O campo não pode conter um valor nulo."));
        return erro(erros::RegraValidacao,
                    QStringLiteral("Um valor viola uma regra de validação do banco de dados."));
    case SQLITE_FULL:
        return erro(erros::DiscoCheio, TextoErroPadrao(erros::DiscoCheio));
    case SQLITE_READONLY:
        return erro(erros::SomenteLeitura,
                    QStringLiteral("Não é possível atualizar: o banco de dados é somente leitura."));
    case SQLITE_IOERR:
        return erro(erros::ErroDisco, QStringLiteral("Erro de disco ou de rede."));
    case SQLITE_NOMEM:
        return erro(7, QStringLiteral("Memória insuficiente"));
    case SQLITE_MISMATCH:
        return erro(erros::TipoIncompativel, TextoErroPadrao(erros::TipoIncompativel));
    case SQLITE_ERROR:
        // SQLite reports a missing table or column as a plain SQLITE_ERROR, so only its message
        // text tells them apart; any other SQLITE_ERROR breaks out to the general error.
        if (mensagem.startsWith(QLatin1String("no such table")) ||
            mensagem.startsWith(QLatin1String("no such column")) ||
            mensagem.contains(QLatin1String("has no column named")))
            return erro(erros::TabelaInexistente, TextoErroPadrao(erros::TabelaInexistente));
        break;
    default:
        break;
    }
    return erro(erros::ErroBanco, QStringLiteral("Erro do banco de dados."));
}

} // namespace zub
