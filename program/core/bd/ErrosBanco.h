// The error numbers of the database work and the translation of SQLite's result codes into
// them, so that every failure of the database layer reaches the program as one zub::Erro.
#pragma once

#include "plataforma/Erro.h"

#include <QString>

namespace zub {

// Error numbers of the database work beyond those of Erro.h.
namespace erros {
inline constexpr int UsoInvalidoNulo = 94;
inline constexpr int ErroBanco = 3000;
inline constexpr int SemRegistroAtual = 3021;
inline constexpr int SomenteLeitura = 3027;
inline constexpr int SemTransacao = 3034;
inline constexpr int ErroDisco = 3043;
inline constexpr int BancoBloqueado = 3260;
inline constexpr int ItemNaoEncontrado = 3265;
inline constexpr int CampoNulo = 3314;
inline constexpr int RegraValidacao = 3317;
inline constexpr int ObjetoInvalido = 3420;
} // namespace erros

// The error for a SQLite result code, by the program's database error numbers.
Erro ErroSqlite(int codigo, const QString& mensagem);

} // namespace zub
