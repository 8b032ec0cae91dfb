/*
 * Answers two questions about the current provider from bdPrestador: whether stored rows (Tmp = 0)
 * remain in any of three tables, and its stored electronic-appeal flag.
 */
#include "program/folders/PrestadorAtual.h"

#include "program/core/bd/Bancos.h"

namespace zub {

bool HaNotasGuardadas() {
    // Fixed table names: nothing from outside reaches the statement.
    static const char* const tabelas[] = {"ContaAmbulatorial", "ContaHospitalar", "NotaDes"};
    // Stops at the first table with a stored row, so later tables are not queried.
    for (const char* tabela : tabelas) {
        Consulta c = bdPrestador.consulta(QStringLiteral("SELECT COUNT (Numero) as Cnt FROM ") +
                                          QString::fromLatin1(tabela) + QStringLiteral(" WHERE Tmp = 0"));
        const qint64 n = c.inteiro(QStringLiteral("Cnt"), 0);
        c.fecha();
        if (n > 0)
            return true;
    }
    return false;
}

QString LeFazRecursoEletronico() {
    QString valor = QStringLiteral("0");
    // With no open database, it answers "0" without running any query.
    if (!bdPrestador.aberto())
        return valor;
    Consulta c = bdPrestador.instantaneo(QStringLiteral("SELECT fazRecursoEletronico FROM Prestador"));
    if (!c.fim() && !c.nulo(0))
        valor = c.texto(0);
    c.fecha();
    return valor;
}

} // namespace zub
