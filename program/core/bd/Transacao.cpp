#include "program/core/bd/Transacao.h"

#include "plataforma/Erro.h"
#include "program/core/bd/ErrosBanco.h"
#include "program/core/bd/Espaco.h"

#include <QByteArray>

namespace zub {

Transacao::Transacao(Espaco& ws) : m_ws(ws), m_nivel(ws.m_nivel), m_geracao(ws.m_geracao) {
    if (!ws.aberto())
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O banco de dados não está aberto."));
    if (m_nivel == 0)
        ws.executaInterno("BEGIN");
    else
        ws.executaInterno(QByteArray("SAVEPOINT zub" + QByteArray::number(m_nivel)).constData());
    ++ws.m_nivel;
}

Transacao::~Transacao() {
    if (m_ativa) {
        try {
            desfaz();
        } catch (...) {
            // The connection is gone or refused the rollback: SQLite undoes an unfinished
            // transaction by itself when the connection closes or the journal is found.
        }
    }
}

void Transacao::confirma() {
    if (!m_ativa || m_geracao != m_ws.m_geracao || m_ws.m_nivel != m_nivel + 1)
        throw Erro(erros::SemTransacao, QStringLiteral("Confirmação sem uma transação aberta."));
    if (m_nivel == 0)
        m_ws.executaInterno("COMMIT");
    else
        m_ws.executaInterno(QByteArray("RELEASE zub" + QByteArray::number(m_nivel)).constData());
    m_ativa = false;
    --m_ws.m_nivel;
}

void Transacao::desfaz() {
    if (!m_ativa)
        return;
    m_ativa = false;
    if (m_geracao != m_ws.m_geracao || !m_ws.aberto())
        return; // already undone by the closing of the workspace
    m_ws.m_nivel = m_nivel;
    if (m_nivel == 0) {
        m_ws.executaInterno("ROLLBACK");
    } else {
        const QByteArray nome = "zub" + QByteArray::number(m_nivel);
        m_ws.executaInterno(QByteArray("ROLLBACK TO " + nome).constData());
        m_ws.executaInterno(QByteArray("RELEASE " + nome).constData());
    }
}

} // namespace zub
