/*
 * Answers parametrisation questions from the configuration database, each by a snapshot query:
 * whether a provider type has both its record-type flag and its document flag set in
 * TipoPrestador, a record type's numeric setting from Geral, and its code list from ConfigDados
 * joined into one text. fValidade and ListaDado pass their errors through Tenta and end in 0 or an
 * empty text; ValidaTipo lets errors through.
 */
#include "program/core/bd/Parametrizacao.h"

#include "plataforma/Texto.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"

namespace zub {
namespace {
// The record-type columns of TipoPrestador: the only names the lookup puts into its text.
QString ColunaTR(int tr) {
    // Only these fixed names are pasted into the SQL text, so the caller's number never becomes
    // part of it.
    switch (tr) {
    case 25:
        return QStringLiteral("TR25");
    case 35:
        return QStringLiteral("TR35");
    case 55:
        return QStringLiteral("TR55");
    case 75:
        return QStringLiteral("TR75");
    case 85:
        return QStringLiteral("TR85");
    default:
        throw Erro(erros::TabelaInexistente,
                   TextoErroPadrao(erros::TabelaInexistente) + QStringLiteral(": TR") + QString::number(tr));
    }
}

bool TipoPermite(int tr, const QString& colunaDocumento, const QString& codigo) {
    const Consulta c = bdCustomiza.instantaneo(
        QStringLiteral("SELECT * FROM TipoPrestador WHERE Codigo = ? and ") + ColunaTR(tr) +
            QStringLiteral(" <> 0 and ") + colunaDocumento + QStringLiteral(" <> 0"),
        {codigo});
    return !c.fim();
}
} // namespace

bool ValidaTipo(int tr, const QString& documento, const QString& codigo) {
    // An 11-character CPF such as "12345678901" selects CPF; a 14-digit CNPJ selects CGC.
    const QString coluna = documento.trimmed().size() > 11 ? QStringLiteral("CGC") : QStringLiteral("CPF");
    if (tr != 0)
        return TipoPermite(tr, coluna, codigo);
    // Record type 0 tries each type in turn and stops at the first that allows the document.
    for (const int t : {25, 35, 55, 75, 85}) {
        if (TipoPermite(t, coluna, codigo))
            return true;
    }
    return false;
}

int fValidade(int tr, const QString& campo) {
    int resultado = 0;
    std::optional<Consulta> c;
    // A failed query the user gave up on leaves resultado at 0.
    if (!Tenta(QStringLiteral("fValidade"), [&] {
            c.emplace(bdCustomiza.instantaneo(
                QStringLiteral("SELECT Valor FROM Geral WHERE TR = ? and Campo = ?"), {tr, campo}));
        }))
        return resultado;
    if (c->fim())
        return 0;
    Tenta(QStringLiteral("fValidade"), [&] {
        const qint64 v = c->inteiro("Valor");
        // A value outside the 16-bit range raises Estouro inside Tenta, so the result stays 0 when
        // the user gives up.
        if (v < -32768 || v > 32767)
            throw Erro(erros::Estouro, QStringLiteral("Estouro: Valor"));
        resultado = int(v);
    });
    return resultado;
}

QString ListaDado(int tr, const QString& descrDado, int soAtivos) {
    QString r;
    const bool ok = Tenta(QStringLiteral("ListaDado"), [&] {
        // Cleared on each attempt, so a repeated run does not append to the text of a failed one.
        r.clear();
        QString sql =
            QStringLiteral("SELECT Valor, Descricao FROM ConfigDados WHERE TR = ? and DescrDado = ?");
        if (soAtivos != 0)
            sql += QStringLiteral(" AND Flag <> 0");
        Consulta c = bdCustomiza.instantaneo(sql, {tr, descrDado});
        while (!c.fim()) {
            r += c.texto("Valor", QString()).trimmed();
            const QString descricao = c.texto("Descricao", QString());
            if (!descricao.isEmpty())
                r += QStringLiteral(" - ") + descricao;
            c.proxima();
            // The separator goes only between entries, never after the last.
            if (!c.fim())
                r += Chr128();
        }
    });
    return ok ? r : QString();
}

bool CodigoNaLista(const QString& lista, const QString& codigo) {
    if (codigo.trimmed().isEmpty())
        return false;
    // A plain substring test: code "12" is found in a list holding "112 - X".
    return lista.contains(codigo, Qt::CaseSensitive);
}

} // namespace zub
