#include "program/core/bd/PragmaTemporario.h"

#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/core/bd/Banco.h"

namespace zub {

namespace pragma_temporario {
// Runs the PRAGMA without leaving it in the last-SQL record.
QVariant Executa(Banco& banco, const QString& sql) {
    const QString ultimo = ultimoSQL;
    QVariant v;
    try {
        v = banco.escalar(sql);
    } catch (const Erro&) {
        ultimoSQL = ultimo;
        throw;
    }
    ultimoSQL = ultimo;
    return v;
}
} // namespace pragma_temporario

PragmaTemporario::PragmaTemporario(Banco& banco, const char* nome, const QString& valor)
    : m_banco(banco), m_pragma(QStringLiteral("PRAGMA \"%1\".%2").arg(banco.esquema(), QLatin1String(nome))) {
    try {
        m_anterior = pragma_temporario::Executa(m_banco, m_pragma).toString();
        pragma_temporario::Executa(m_banco, m_pragma + QStringLiteral(" = ") + valor);
        // Set only after both statements ran, so a refused setting is never written back by the
        // destructor.
        m_ativo = true;
    } catch (const Erro&) {
    }
}

PragmaTemporario::~PragmaTemporario() {
    if (!m_ativo)
        return;
    try {
        pragma_temporario::Executa(m_banco, m_pragma + QStringLiteral(" = ") + m_anterior);
    } catch (const Erro&) {
    }
}

} // namespace zub
