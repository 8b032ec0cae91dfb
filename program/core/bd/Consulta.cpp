/*
 * Moves a recordset over its shared cursor: a snapshot advances an index over rows read at
 * opening, and any other cursor steps its live statement. fim and proxima on a closed or absent
 * cursor raise ObjetoInvalido, and proxima past the end raises SemRegistroAtual.
 */
#include "program/core/bd/Consulta.h"

#include "plataforma/Erro.h"
#include "program/core/bd/CursorSqlite.h"
#include "program/core/bd/ErrosBanco.h"

namespace zub {

Consulta::~Consulta() {
    if (m_cursor)
        m_cursor->fecha();
}

bool Consulta::fim() const {
    if (!m_cursor || !m_cursor->aberto)
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O conjunto de registros está fechado."));
    return m_cursor->fim;
}

void Consulta::proxima() {
    if (fim())
        throw Erro(erros::SemRegistroAtual, QStringLiteral("Não há registro atual."));
    if (m_cursor->instantaneo) {
        // With 3 rows, the third proxima makes atual 3 and sets fim.
        if (++m_cursor->atual >= m_cursor->linhas.size())
            m_cursor->fim = true;
        return;
    }
    m_cursor->passo();
}

void Consulta::fecha() {
    if (m_cursor)
        m_cursor->fecha();
}

bool Consulta::aberta() const {
    return m_cursor && m_cursor->aberto;
}

} // namespace zub
