// The error numbers of the window controls and the errors the controls raise with them.
#pragma once

#include <QString>

namespace zub::controles {

inline constexpr int ErroValorPropriedade = 380;        // a property value the control refuses
inline constexpr int ErroArgumentoObrigatorio = 449;    // a required argument (a picture) missing
inline constexpr int ErroIndiceForaLimites = 35600;     // a position out of range
inline constexpr int ErroElementoNaoEncontrado = 35601; // a key or name not found
inline constexpr int ErroChaveNaoExclusiva = 35602;     // a key already used

// Raise zub::Erro with the number above and `o` naming what was asked for.
[[noreturn]] void ForaDosLimites(const QString& o);
[[noreturn]] void NaoEncontrado(const QString& o);
[[noreturn]] void ValorInvalido(const QString& o);

} // namespace zub::controles
