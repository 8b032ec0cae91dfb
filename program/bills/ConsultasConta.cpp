/*
 * Answers the bill screens' lookups against the provider and customization databases: whether a
 * CID or a Brasíndice drug exists, whether the CID table is empty, the codes of a configured list
 * and a record type's sequence. consultasConta returns the object last given to
 * defineConsultasConta, or a built-in SQLite one while none is set; passing nullptr goes back to
 * it.
 */
#include "program/bills/ConsultasConta.h"

#include "plataforma/Texto.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"

#include <cmath>

namespace zub {

// The match ignores case on both sides, so "j18" finds a stored "J18".
bool ConsultasSqlite::ExisteCID(const QString& codigo) {
    return !bdPrestador
                .instantaneo(QStringLiteral("SELECT 1 FROM CodCID WHERE UPPER(CodCID) = UPPER(?)"), {codigo})
                .fim();
}

bool ConsultasSqlite::TabelaCIDVazia() {
    return bdPrestador.consulta(QStringLiteral("SELECT 1 FROM CodCID LIMIT 1")).fim();
}

bool ConsultasSqlite::ExisteBrasindice(const QString& laboratorio, const QString& medicamento,
                                       const QString& apresentacao) {
    // Only the columns are upper-cased in SQL; the three arguments are upper-cased here before
    // binding.
    return !bdPrestador
                .consulta(
                    QStringLiteral("SELECT 1 FROM AbaPrecSol WHERE UPPER(CodLabo) = ? AND UPPER(CodMedi) = ? "
                                   "AND UPPER(CodApre) = ?"),
                    {laboratorio.toUpper(), medicamento.toUpper(), apresentacao.toUpper()})
                .fim();
}

QList<CodigoLista> ConsultasSqlite::Codigos(int tr, const QString& lista) {
    QList<CodigoLista> r;
    auto c = bdCustomiza.consulta(
        QStringLiteral(
            "SELECT Valor, Descricao FROM ConfigDados WHERE TR = ? AND DescrDado = ? ORDER BY Valor"),
        {tr, lista});
    // Only the MotCobr list shows "value - description"; other lists show the value alone.
    const bool motivo = lista == QLatin1String("MotCobr");
    for (const Linha& l : c) {
        const QString valor = l.texto("Valor", QString());
        CodigoLista e;
        // The stored text is read as a number and rounded to the nearest integer.
        e.valor = std::llround(Val(valor));
        e.texto = motivo ? valor + QStringLiteral(" - ") + l.texto("Descricao", QString()) : valor;
        r << e;
    }
    return r;
}

int ConsultasSqlite::Sequencia(int tr) {
    auto c = bdCustomiza.consulta(
        QStringLiteral("SELECT Valor FROM Geral WHERE TR = ? AND Campo = 'Sequencia'"), {tr});
    // A record type with no stored sequence gives 0.
    if (c.fim())
        return 0;
    return int(c.inteiro("Valor", 0));
}

namespace {
ConsultasConta*& Atual() {
    static ConsultasConta* c = nullptr;
    return c;
}
} // namespace

ConsultasConta& consultasConta() {
    static ConsultasSqlite sqlite;
    return Atual() ? *Atual() : sqlite;
}

void defineConsultasConta(ConsultasConta* c) {
    Atual() = c;
}

} // namespace zub
