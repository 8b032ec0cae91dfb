/*
 * Each helper throws zub::Erro with its number and a message naming what was asked for, and never
 * returns.
 */
#include "Dlls/MDIdll/controles/ErrosControles.h"

#include "plataforma/Erro.h"

namespace zub::controles {

void ForaDosLimites(const QString& o) {
    throw Erro(ErroIndiceForaLimites, QStringLiteral("Índice fora dos limites: %1").arg(o));
}

void NaoEncontrado(const QString& o) {
    throw Erro(ErroElementoNaoEncontrado, QStringLiteral("Elemento não encontrado: %1").arg(o));
}

void ValorInvalido(const QString& o) {
    throw Erro(ErroValorPropriedade, QStringLiteral("Valor de propriedade inválido: %1").arg(o));
}

} // namespace zub::controles
