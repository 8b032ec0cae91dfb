// The transmission counter that every transmission through the document exchange advances (the
// billing files and the audit and appeal documentation alike): `contadorNubrixel`, stored in
// "gerenciador.txt", shown in file names with three digits.
#pragma once

#include <QString>

namespace zub {

// The value after `contador`: "999" (or any text worth 999) goes back to "001"; otherwise the
// number it begins with (0 when none) plus one, in plain digits.
QString ProximoContadorNubrixel(const QString& contador);
// Advances contadorNubrixel in memory (gravaGerenciador stores it) and returns it with three
// digits.
QString AvancaContadorNubrixel();

} // namespace zub
