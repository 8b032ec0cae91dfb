/*
 * Reads and writes the local provider rows of table ZUBPrestadores in bdCustomiza, where the code
 * is stored as a number built from its digits by NumeroLista, so "000123" and "123" name the same
 * row. LeListaLocal and LeFichaLocal turn rows back into display text, CodigoNaListaLocal tests
 * for a row, and GravaFichaLocal inserts or updates one and then makes it the run's current
 * provider through DefinePrestadorAtual. The removal question compares the code with the global
 * lNumeroPrestador, and the removal itself leaves those globals as they are.
 */
#include "program/providers/ListaLocal.h"

#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/providers/CadastroPrestadores.h"

#include <cmath>

namespace zub {

namespace {

// A code as the table holds it: a number.
Valor NumeroLista(const QString& numero) {
    // The digits SoNumeros keeps are read as a number, e.g. "00-0123" gives 123; text whose
    // conversion fails gives 0 through toLongLong.
    return Valor(qint64(SoNumeros(numero).toLongLong()));
}

} // namespace

QList<ItemListaLocal> LeListaLocal() {
    QList<ItemListaLocal> r;
    for (const Linha& l :
         bdCustomiza.instantaneo(QStringLiteral("SELECT * FROM ZUBPrestadores ORDER BY Nome")))
        r << ItemListaLocal{l.texto("Nome", QString()), QString::number(l.inteiro("Numero", 0))};
    return r;
}

FichaPrestador LeFichaLocal(const QString& numero) {
    FichaPrestador f;
    Consulta c = bdCustomiza.consulta(QStringLiteral("SELECT * FROM ZUBPrestadores WHERE Numero = ?"),
                                      {NumeroLista(numero)});
    // Only the first matching row is read; with no row the form stays as default-constructed.
    if (!c.fim()) {
        f.nome = c.texto("Nome", QString());
        // CGC is read as a real and rounded, and 0 or null becomes empty text before
        // FormataCPFCGC.
        const qint64 cgc = std::llround(c.real("CGC", 0));
        f.cgc = FormataCPFCGC(cgc == 0 ? QString() : QString::number(cgc));
        const qint64 n = c.inteiro("Numero", 0);
        // Zero-filled to at least six digits (123 gives "000123"); a code of 0 shows as empty.
        f.numero = n == 0 ? QString() : QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        // A null Tipo leaves f.tipo unset rather than 0.
        if (!c.nulo("Tipo"))
            f.tipo = int(c.inteiro("Tipo"));
        f.respInfo = c.texto("RespInfo", QString());
        f.endereco = c.texto("Endereco", QString());
        f.telefone = c.texto("Telefone", QString());
        f.cidade = c.texto("Cidade", QString());
    }
    c.fecha();
    return f;
}

bool CodigoNaListaLocal(const QString& numero) {
    // Blank text answers false without a query; other text without digits would still be looked up
    // as code 0.
    if (numero.trimmed().isEmpty())
        return false;
    Consulta c = bdCustomiza.consulta(QStringLiteral("SELECT 1 FROM ZUBPrestadores WHERE Numero = ?"),
                                      {NumeroLista(numero)});
    const bool achou = !c.fim();
    c.fecha();
    return achou;
}

void GravaFichaLocal(const FichaPrestador& f, const QString& numeroAlterado) {
    const QString nome = f.nome.trimmed();
    // The order must match the column lists of both statements; TipoRelat comes from the global
    // iTipoRelat, not from the form, and an unset type is stored as 0.
    Parametros p = {nome,
                    ValorDocumento(f.cgc),
                    NumeroLista(f.numero),
                    f.tipo.value_or(0),
                    iTipoRelat,
                    f.respInfo,
                    f.endereco,
                    f.telefone,
                    f.cidade};
    if (numeroAlterado.isEmpty()) {
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO ZUBPrestadores (Nome, CGC, Numero, Tipo, TipoRelat, "
                           "RespInfo, Endereco, Telefone, Cidade) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            p);
    } else {
        // The old code is the tenth parameter, for WHERE, so the row's Numero itself can change to
        // f.numero.
        p << NumeroLista(numeroAlterado);
        bdCustomiza.executa(
            QStringLiteral("UPDATE ZUBPrestadores SET Nome = ?, CGC = ?, Numero = ?, Tipo = ?, "
                           "TipoRelat = ?, RespInfo = ?, Endereco = ?, Telefone = ?, Cidade = ? "
                           "WHERE Numero = ?"),
            p);
    }
    // Reached only when executa did not raise, so a failed write leaves the current-provider
    // globals untouched.
    DefinePrestadorAtual(f);
}

QString PerguntaExclusaoListaLocal(const QString& nome, const QString& numero) {
    QString t = QStringLiteral("Deseja excluir o prestador <") + nome + QStringLiteral("> ?");
    const QString digitos = SoNumeros(numero);
    // The comparison is numeric: "000123" matches lNumeroPrestador 123, and text without digits
    // never adds the note.
    if (!digitos.isEmpty() && digitos.toLongLong() == lNumeroPrestador)
        t += QStringLiteral("\n\nEle é o prestador em uso: excluí-lo da lista não muda isso. Até que o "
                            "ZubWin seja aberto de novo, o título, as pastas e os arquivos gerados continuam "
                            "sendo os desse prestador.");
    return t;
}

void ExcluiDaListaLocal(const QString& numero) {
    // Every row with that code goes; the current-provider globals are not touched.
    bdCustomiza.executa(QStringLiteral("DELETE FROM ZUBPrestadores WHERE Numero = ?"), {NumeroLista(numero)});
}

} // namespace zub
