// The upgrades that every opening runs on the provider database: each step looks for a
// column or a table and adds it when it is missing, so that a database made from any older
// template ends up with the layout the program uses. The stored version is never raised.
// The steps trap no errors (the opening answers them), except the laboratory-code widening,
// which stops silently at its first failure.
#pragma once

#include <QString>

namespace zub {

class Banco;

bool ExisteTabela(Banco& bd, const QString& tabela);
// Raises 3265 when the table does not exist.
bool ExisteCampo(Banco& bd, const QString& campo, const QString& tabela);

// Steps on bdPrestador, in the order of the opening (the last one makes the table of the
// committed archivings).
void AtualizaCampoCodigoNubrixel();
void AtualizaCampoSenhaNubrixel();
void AtualizaCampoFazRecursoEletronico();
void AtualizaCampoUnidadeMedida();
void AlteraCodigoLaboratorio();
void AtualizaCampoArquivoPDF();
void AtualizaTabelaReanalise();
void AtualizaTabelaUnidadeMedida();
void AtualizaTabelaAuditoria();
void AtualizaTabelaArquivamentos();

// The relation that older templates had between TempRelacaoConta and AbaPrecSol.
inline const QString RelacaoLaboratorio = QStringLiteral("TempRelacaoContaAbaPrecSol1");

} // namespace zub
