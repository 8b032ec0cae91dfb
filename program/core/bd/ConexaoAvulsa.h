// A database file opened on its own, outside the workspace, to build, check or copy it.
#pragma once

#include "program/core/bd/Valor.h"

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace zub {

// Opens a file as a lone connection outside the workspace: for building, checking and
// copying database files. `cria` allows a new file.
class ConexaoAvulsa {
public:
    ConexaoAvulsa(const QString& caminho, bool cria, bool somenteLeitura = false);
    ~ConexaoAvulsa();
    ConexaoAvulsa(const ConexaoAvulsa&) = delete;
    ConexaoAvulsa& operator=(const ConexaoAvulsa&) = delete;
    void executa(const QString& sql, const Parametros& p = {});
    // Every row of a query, as texts read whole (Null as an empty text).
    QList<QStringList> linhas(const QString& sql, const Parametros& p = {});
    sqlite3* conexao() const { return m_db; }
    void fecha();

private:
    sqlite3* m_db = nullptr;
};

} // namespace zub
