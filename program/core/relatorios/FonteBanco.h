// The rows of a report read from a provider database: the critique findings (`Ocorrencia`),
// the staged note and bill lines (`TempRelacao`, `TempRelacaoConta`) and the bill headers
// (`ContaHospitalar`, `ContaAmbulatorial`). Only these tables are ever read; their names are
// fixed here, never taken from a caller's text.
//
// Error style: a failing read raises zub::Erro with the database's error numbers.
#pragma once

#include "program/core/relatorios/Tabela.h"

namespace zub {

class Banco;

class FonteBanco : public FonteDados {
public:
    explicit FonteBanco(Banco& banco) : m_banco(banco) {}
    // The table's rows in the order they were written; an empty table for a name that no
    // report reads.
    Tabela tabela(const QString& nome) const override;

    // The tables a report may read.
    static const QStringList& TabelasRelatorio();

private:
    Banco& m_banco;
};

} // namespace zub
