// The transmission counter that every transmission through the document exchange advances (the
// billing files and the audit and appeal documentation alike): `contadorNubrixel`, stored in
// "gerenciador.txt", shown in file names with three digits.
#pragma once

#include "program/core/Caminhos.h"
#include "program/transmission/HistoricoNubrixel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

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

// The counter on disk (ContadorGravado) and whether it is sure, decided here alone: the first cause
// that holds, in this order (what the file went through first, then what its value is). `Marcado`: the
// program left its mark (it made "gerenciador.txt" afresh, a backup was restored, it rewrote a file it
// found changed outside it, or a history listed numbers above a send's), kept until the history
// confirms the counter; `marca` says which, as the mark recorded it (MarcaContador::causa), and the box
// names that one, or all three when the mark does not tell. `DeFora`: the file on disk is not the one
// the program's writer wrote last (changed, replaced or put back from outside the program), or its
// counter line holds no number (ContadorIncerto). `VoltaAoInicio`: a file the program left as it wrote
// it whose next step goes back to "001" (the names of the turn may be held already).
// The mark counts by the day a send's names carry, as MarcaContador says (ContadorGerenciador.h): read,
// the state is the counter for any day; paraODia gives it as a send whose names carry a given day finds
// it, where a mark that keeps only other days' numbers counts for nothing, and the counter is as sure as
// it is without it (`semMarca`).
struct EstadoContador {
    enum class Causa { Nenhuma, VoltaAoInicio, Marcado, DeFora };
    QString gravado;
    Causa causa = Causa::Nenhuma;
    // With `Marcado`: the mark's cause of every day, or NumerosAcima when it keeps only days' numbers.
    CausaMarca marca = CausaMarca::Desconhecida;
    QStringList diasMarca;           // with `Marcado`: the days whose numbers above the mark keeps (ddmmyy)
    Causa semMarca = Causa::Nenhuma; // the cause that holds without the mark (DeFora, VoltaAoInicio)
    bool incerto() const { return causa != Causa::Nenhuma; }
    // The counter as a send whose names carry `dia` finds it: a mark that counts on every day stands; one
    // that keeps `dia`'s numbers stands for that day alone (`diasMarca` is then `dia`); one that keeps only
    // other days' is left out. With no day (not known), the state as it is.
    EstadoContador paraODia(const QString& dia) const;
    // The file is not as the program's writer left it (marked, or changed from outside): a counter at
    // the turn alone is the program's own.
    bool foraDoPrograma() const { return causa == Causa::Marcado || causa == Causa::DeFora; }
    // For the clerk: why the counter must be checked before the next send, that cause alone; empty
    // when it is sure.
    QString porque() const;
};
// Raises zub::Erro as ContadorGravado does.
EstadoContador LeEstadoContador();

// The counter and the day a file name carries: every send's names (both roads' data files and zips)
// hold BaseTransmissao(counter, day), the service's and the provider's codes, the counter (three digits
// at least) and the day as the names write it (ddmmyy, never read back as a date); nothing for a name
// of another provider or shape. The one reader of the names the history lists.
struct ContadorNoNome {
    qint64 contador = 0;
    QString dia;
};
std::optional<ContadorNoNome> LeContadorDoNome(const QString& nome);

// The number a press decided, handed to the reservation as it is (never read again from the file): the
// counter the file held when the press read it (`lido`), the one it holds once the decision was stored
// (`gravado`: `lido`, or where the history moved it), and the number the send goes under as the file
// stores it (`numero`, the step of `gravado`). `incerto`: the decision left the counter unsure (the
// history lists a number above `numero` for the send's day), its own mark (CausaMarca::NumerosAcima) on
// the file whose stamp is `selo` (SeloGerenciadorAgora once the decision was stored). `dia`: the day the
// send's names carry (ddmmyy), by which the mark counts; empty when not known (any mark counts then).
struct NumeroDecidido {
    NumeroDecidido(QString lido_, QString gravado_, QString numero_, bool incerto_ = false,
                   QByteArray selo_ = {}, QString dia_ = {})
        : lido(std::move(lido_)), gravado(std::move(gravado_)), numero(std::move(numero_)), incerto(incerto_),
          selo(std::move(selo_)), dia(std::move(dia_)) {}
    QString lido;
    QString gravado;
    QString numero;
    bool incerto = false;
    QByteArray selo;
    QString dia;
};

// The counter file as the press's decision left it (`decidido`): raises zub::Erro (ContadorRecusado) when it
// holds another counter or is no longer as the program left it (marked for the send's day, or changed,
// replaced or put back from outside the program while the history was read), saying what it holds now. A
// mark that keeps only other days' numbers is none of this send's (EstadoContador::paraODia). The mark the
// decision itself left (`decidido.incerto`: numbers above, of the send's day, and no cause of every day)
// is taken, on the very file the decision left. A counter at 999 (or
// the largest) whose file is the one the decision stored is taken: its turn to "001" was decided over the
// history. Raises as ContadorGravado does.
void ConfereContadorDecidido(const NumeroDecidido& decidido);

// What the clerk is told of the check of the counter against the history (ConferenciaDaDecisao).
struct ConferenciaContador {
    bool livre = true;                      // the next number may be reserved
    std::optional<NumeroDecidido> decidido; // when it may: the number decided
    QString texto;                          // why not, when it may not
    QStringList notas;                      // the numbers passed over, and why
    QString naoConferido;                   // why the history could not be checked whole (the send goes on)
    QString lido;    // what of it was read and passed over; empty when nothing could be
    QString naoLido; // what of it went unchecked, when something was read ("das páginas…")
};

// What a press read before its number is decided: the counter on disk and why it is unsure; the
// service's and the provider's user codes that begin every name of this provider (BaseTransmissao: the
// names of other codes are none of its own); the names the send would carry under the counter's next
// number, made when the press began, and the clock's day then (for names that carry none); the names it
// would carry under any number, made when asked (the day may have turned since); and the history of sent
// files as its query read it, or why the query raised (the reply file could not be written or read), in
// which case nothing of it was read.
struct LidoParaDecidir {
    EstadoContador estado;
    QString codigoUsuario;
    QString codigoPrestador;
    QStringList proximos;
    QDate hoje;
    std::function<QStringList(const QString& contador)> nomes;
    HistoricoServidor historico;
    std::optional<QString> erroConsulta;
};

// What the press does with what it read, and what the clerk is told of it (ConferenciaDaDecisao).
struct DecisaoContador {
    enum class Saida {
        Envia,          // the send goes under `numero`
        ForaDeAlcance,  // the server could not be reached: nothing goes, nothing changes
        SemConferencia, // unsure, and the history not read whole: nothing goes, nothing changes
        UltimoDoDia,    // the day's last number is held (`maior`) and the history not whole: nothing goes
        TodosOsNumeros, // every number after the counter is held under the send's names: nothing goes
    };
    // A number of the day held by the insurer, with the name it holds it under.
    struct Detido {
        QString numero; // three digits at least
        QString nome;
    };
    Saida saida = Saida::Envia;
    QString numero;                // Envia: the number the send goes under (three digits at least)
    std::optional<QString> guarda; // the counter stored before the send; none: the file stays
    // The history was read whole over an unsure counter: after `guarda` is stored, what the mark holds for
    // `dia` goes (its cause of every day and that day's numbers: ConfirmaContadorDoDia); its other days stay.
    bool confirma = false;

    // For the words.
    EstadoContador estado;
    QString dia;          // the day the send's names carry (ddmmyy)
    QString primeiro;     // the first name under the counter's next number
    QString falta;        // why the history is not whole; empty when it is
    bool emParte = false; // the list itself not whole (not only a record without its name)
    int paginas = 0;      // pages of the history read
    qsizetype registros = 0;
    ResultadoConsulta consulta;  // ForaDeAlcance: the first page's failure
    std::optional<Detido> maior; // the day's highest number held (passed over, or the day's last)
    QList<Detido> detidos;       // numbers passed over because the list holds one of their names
    bool volta = false;          // the day's last number held: the counter went back to the start
    QStringList passados;        // with `volta`: the numbers from 001 on that the history lists for the day
    // Envia: the highest number the history lists, for the day the send's names carry, above `numero`
    // (the turn back to the start went under it): the counter is kept unsure (`tiraMarca` false), so
    // that no press sends on from it before a history read whole.
    std::optional<Detido> acima;
    QString diaAcima; // with `acima`: the day the send's names carry, which the mark names
};

// The number a send goes under, decided from what the press read (the names read as LeContadorDoNome
// reads them; `nomes` asked for the numbers it passes over) and nothing else: it stores nothing and
// shows nothing.
// The counter moves past every number the history lists for the day the send's names carry (today's,
// or the next day's when it began during the press), whichever installation sent them and on either
// road, and past any number one of whose names the list holds (in any letter case). Names of other days
// do not count: a name holds its day, so only that day's names can be repeated (another computer's
// later day is checked by the presses made on that day). When the day's highest number held is the
// counter's last (999, or the largest), the counter goes back to the start: the send takes, from 001 on,
// the first number the history lists for that day under none of its names (a counter at its last with
// none of the day's numbers held steps to 001 as ever). A moved counter is stored; an unsure one
// (EstadoContador says why) is stored even when it stays, and then its mark goes, unless the history lists,
// for the day the send's names carry, a number above the one decided (after a turn back to the start, or
// names of a day that began during the press): the counter is then marked unsure whatever it was, so that
// the next press whose names carry that day sends nothing before the history is read whole (a sure counter
// would send on past a part of it, into numbers seen held). A press whose names carry another day finds
// the counter as sure as it is without that mark (EstadoContador::paraODia), sends that day's names as if
// it were not there, and leaves it as it is. The server out of reach (no
// connection, or a connection that never answered the first page): nothing goes, whatever the counter. The
// history answered but not whole (a page after the first failed or the connection was lost, a record without
// its name, a reply not readable), or its query raised: a sure counter still moves past every number the part
// read lists, and goes on, told unchecked; an unsure one sends nothing, and the counter and the mark stay; so
// does a counter at its last number. The day's last number held with the history not whole (the turn cannot
// tell which of the day's numbers are free), or every number after the counter held under the send's names:
// nothing goes either way.
DecisaoContador DecideContador(const LidoParaDecidir& lido);
// The decision in the clerk's words: the refusal, the numbers passed over, why the history went
// unchecked, what of it was read (`lido`) and what not (`naoLido`), for the end box.
ConferenciaContador ConferenciaDaDecisao(const DecisaoContador& decisao);

// At every press, before the number is reserved: the counter's state read (its mark checked), the
// history of sent files read once (what its query raises kept as the reason it went unread), the
// decision taken (DecideContador), the day of numbers above added to the mark where it keeps the counter
// unsure, the counter stored through the one writer of "gerenciador.txt" and then what the mark holds for
// the send's day taken away as it says (any other day's stays), and the decision worded. A decision to send
// is taken from the file the press read: when that file changed while the history was read (another file put
// in its place, or the same one written), nothing is stored, and zub::Erro (ContadorRecusado) says so.
// `nomes` gives the names the send would carry under a number. Raises zub::Erro when the counter cannot be
// read or stored (ContadorRecusado: the counter file's or the mark's fault, the clerk's to put right).
ConferenciaContador
ConfereContadorNoHistorico(const std::function<QStringList(const QString& contador)>& nomes);

} // namespace zub
