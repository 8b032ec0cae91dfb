// The upgrades that every opening runs on the provider database: each step looks for a
// column or a table and adds it when it is missing, so that a database made from any older
// template ends up with the layout the program uses. The stored version is never raised.
// The steps trap no errors (the opening answers them), except the laboratory-code widening,
// which stops silently at its first failure.
//
// The list of steps lives here alone: the opening, the inclusion of a provider and the
// restore's check of a database all run it through AtualizaBancoPrestador, each on the
// database it is given.
#pragma once

#include <QString>
#include <functional>

namespace zub {

class Banco;

bool ExisteTabela(Banco& bd, const QString& tabela);
// Raises 3265 when the table does not exist.
bool ExisteCampo(Banco& bd, const QString& campo, const QString& tabela);

// The points between the upgrades where the opening does work of its own.
enum class EntreAtualizacoes {
    LeituraDoPrestador, // after the columns of the provider's row and the laboratory code:
                        // the words and the provider's row are read, its user code completed
    TrocaDeDocumentos,  // after the notes' attachment column: the provider is registered with
                        // the document exchange
    ListasEntregues,    // after the units of measure: the delivered disease codes are loaded
};

struct RoteiroAtualizacoes {
    // Runs one step; false stops the upgrades there. Empty: the step runs and its errors
    // reach the caller.
    std::function<bool(const std::function<void()>& passo)> executa;
    // The caller's work at a point between the steps; false stops the upgrades there.
    std::function<bool(EntreAtualizacoes)> entre;
};

// Brings the provider database `bd` up to date: every upgrade step in the opening's order,
// on `bd` and its workspace only (not on the program's open databases unless `bd` is one of
// them). True when every step ran; false when `roteiro` stopped them.
bool AtualizaBancoPrestador(Banco& bd, const RoteiroAtualizacoes& roteiro = {});

// The relation that older templates had between TempRelacaoConta and AbaPrecSol.
inline const QString RelacaoLaboratorio = QStringLiteral("TempRelacaoContaAbaPrecSol1");

} // namespace zub
