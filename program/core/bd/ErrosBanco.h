// The error numbers of the database work and the translation of SQLite's result codes into
// them, so that every failure of the database layer reaches the program as one zub::Erro.
#pragma once

#include "plataforma/Erro.h"

#include <QString>

namespace zub {

// The error for a SQLite result code, by the program's database error numbers.
Erro ErroSqlite(int codigo, const QString& mensagem);

} // namespace zub
