// The transmission counter that every transmission through the document exchange advances (the
// billing files and the audit and appeal documentation alike): `contadorNubrixel`, stored in
// "gerenciador.txt", shown in file names with three digits.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zub {

// The largest counter the reader takes (fifteen digits: ContadorValido).
inline constexpr qint64 MaiorContador = 999'999'999'999'999;

// The value after `contador`: "999" (or any text worth 999) goes back to "001", and so does the
// largest counter (MaiorContador); otherwise the number it begins with (0 when none) plus one, in
// plain digits. Every counter the reader takes steps to one it takes.
QString ProximoContadorNubrixel(const QString& contador);
// Advances contadorNubrixel in memory (gravaGerenciador stores it) and returns it with three
// digits.
QString AvancaContadorNubrixel();

// Where the counter is unsure (ContadorIncerto: a new installation, a restored backup), the names
// the next number would give are asked of the server's history before it is reserved. `nomes` gives
// the names a send carries with a number (three digits at least): its data file and its zip. A
// number one of whose names the history lists is spent (stored stepped through the one writer of
// "gerenciador.txt", and said in `notas`), and the next one asked, as far as a whole turn of the
// counter; the first whose names the history does not list confirms the counter (the mark goes).
// The history out of reach (or the whole turn held): nothing is reserved and `texto` says why and
// which name. Raises zub::Erro when the counter cannot be read or stored.
struct ConferenciaContador {
    bool livre = true; // the next number may be reserved
    QString texto;     // why not, when it may not
    QStringList notas; // the numbers passed over, and why
};
ConferenciaContador
ConfereContadorNoHistorico(const std::function<QStringList(const QString& contador)>& nomes);

} // namespace zub
