// What the bill entry looks up: the diagnosis codes, the Brasíndice codes, the code lists and
// the fee-line maximum of the configuration. One interface, so that the checks can be run
// on a table of cases; the program uses the SQLite one over the open databases.
#pragma once

#include "program/bills/Conta.h"

#include <QList>
#include <QString>

namespace zub {

class ConsultasConta {
public:
    virtual ~ConsultasConta() = default;
    // The diagnosis code exists in CodCID, compared without regard to case; the code is
    // looked up as given (not trimmed).
    virtual bool ExisteCID(const QString& codigo) = 0;
    // CodCID holds no code at all: the disease-code list was never imported.
    virtual bool TabelaCIDVazia() { return false; }
    // A row of AbaPrecSol holds the three parts, compared without regard to case.
    virtual bool ExisteBrasindice(const QString& laboratorio, const QString& medicamento,
                                  const QString& apresentacao) = 0;
    // The entries of a code list of ConfigDados for a record type, in the order of their code
    // ("MotCobr": "Valor - Descricao"; the others: the code text as stored).
    virtual QList<CodigoLista> Codigos(int tr, const QString& lista) = 0;
    // The "Sequencia" setting of Geral for a record type: the most fee lines of a bill (0
    // when none).
    virtual int Sequencia(int tr) = 0;
};

class ConsultasSqlite : public ConsultasConta {
public:
    bool ExisteCID(const QString& codigo) override;
    bool TabelaCIDVazia() override;
    bool ExisteBrasindice(const QString& laboratorio, const QString& medicamento,
                          const QString& apresentacao) override;
    QList<CodigoLista> Codigos(int tr, const QString& lista) override;
    int Sequencia(int tr) override;
};

// The lookups the program uses (the SQLite ones unless a test put others in place).
ConsultasConta& consultasConta();
// Puts `c` in place (nullptr: back to the SQLite ones); the caller keeps it alive.
void defineConsultasConta(ConsultasConta* c);

} // namespace zub
