// The transmission counter that every transmission through the document exchange advances (the
// billing files and the audit and appeal documentation alike): `contadorNubrixel`, stored in
// "gerenciador.txt", shown in file names with three digits.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zub {

// The base shared by both files of a transmission, on either road: the service's and the
// provider's user codes, the counter (three digits at least) and the date as ddmmyy.
QString BaseTransmissao(const QString& contador, const QDate& hoje);

// The largest counter the reader takes (fifteen digits: ContadorValido).
inline constexpr qint64 MaiorContador = 999'999'999'999'999;

// The value after `contador`: "999" (or any text worth 999) goes back to "001", and so does the
// largest counter (MaiorContador); otherwise the number it begins with (0 when none) plus one, in
// plain digits. Every counter the reader takes steps to one it takes.
QString ProximoContadorNubrixel(const QString& contador);
// Advances contadorNubrixel in memory (gravaGerenciador stores it) and returns it with three
// digits.
QString AvancaContadorNubrixel();

// True when the step of `contador` goes back to the start ("001"): the names of the turn that begins
// may be held already, so the counter is unsure then too.
bool ContadorVoltaAoInicio(const QString& contador);

// The counter a file name of the day `dia` carries: every send's names (both roads' data files and
// zips) hold BaseTransmissao(counter, day), the service's and the provider's codes, the counter (three
// digits at least) and the day; nothing for a name of another day, provider or shape.
std::optional<qint64> ContadorDoNome(const QString& nome, const QDate& dia);

// At every press, before the number is reserved, the server's history of sent files is read once,
// and the counter moves past every number it lists for the day the send's names carry (`nomes` gives
// them for a number: today's, or the next day's when it began during the press), whichever installation
// sent them and on either road, and past any number one of whose names the list holds. Names of other
// days do not count: a name holds its day, so only that day's names can be repeated (another
// computer's later day is checked by the presses made on that day). The counter moved is stored through
// the one writer of "gerenciador.txt" (said in `notas`). Where the counter is unsure (ContadorIncerto:
// a new installation, a restored backup, a counter file the program did not write itself; or a counter
// whose next step goes back to the start), it is stored even when it stays, and then the mark goes.
// The server not reached at all (no connection): nothing is reserved, whatever the counter, `texto`
// says so. The history answered but not whole, or not readable: a sure counter goes on as it is
// (`naoConferido` says why, for the end box to tell which names went unchecked); an unsure one reserves
// nothing, `texto` says why, the counter and the mark stay. The day's last number held: nothing is
// reserved either way. Raises zub::Erro when the counter cannot be read or stored (ContadorRecusado:
// the counter file's or the mark's fault, the clerk's to put right).
struct ConferenciaContador {
    bool livre = true;    // the next number may be reserved
    QString texto;        // why not, when it may not
    QStringList notas;    // the numbers passed over, and why
    QString naoConferido; // why the history could not be checked (the send goes on unchecked)
};
ConferenciaContador
ConfereContadorNoHistorico(const std::function<QStringList(const QString& contador)>& nomes);

} // namespace zub
