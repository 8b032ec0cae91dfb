// The error numbers of the window controls, those of the old common controls.
#pragma once

namespace zub::controles {

inline constexpr int ErroValorPropriedade = 380;        // a property value the control refuses
inline constexpr int ErroArgumentoObrigatorio = 449;    // a required argument (a picture) missing
inline constexpr int ErroIndiceForaLimites = 35600;     // a position out of range
inline constexpr int ErroElementoNaoEncontrado = 35601; // a key or name not found
inline constexpr int ErroChaveNaoExclusiva = 35602;     // a key already used

} // namespace zub::controles
