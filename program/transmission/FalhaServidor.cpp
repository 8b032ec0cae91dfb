#include "program/transmission/FalhaServidor.h"

#include "program/transmission/PonteNubrixel.h"

namespace zub {

bool FalhaAoAlcancarServidor(int codigo) {
    return !ConselhoConexao(codigo).isEmpty();
}

QString TextoFalhaServidor(int codigo, const QString& textoBiblioteca) {
    return QStringLiteral("Ocorreu o erro Nubrixel: ") + textoBiblioteca.trimmed() + ConselhoConexao(codigo);
}

} // namespace zub
