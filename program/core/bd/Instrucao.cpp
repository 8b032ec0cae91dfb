#include "program/core/bd/Instrucao.h"

#include "program/core/bd/Banco.h"
#include "program/core/bd/CursorSqlite.h"

#include "comum/Cp1252.h"

#include <sqlite3.h>

namespace zub {

Instrucao::Instrucao(Banco& banco, const QString& sql) : m_sql(sql), m_banco(banco) {
    m_cursor = m_banco.prepara(m_sql, {}, true, false);
}

Instrucao::~Instrucao() = default;

int Instrucao::executa(const Parametros& p) {
    // A failed run finalizes the statement (its locks go with it): prepare it again.
    if (!m_cursor || !m_cursor->st)
        m_cursor = m_banco.prepara(m_sql, {}, false, false);
    sqlite3_reset(m_cursor->st);
    detalhe::Liga(m_cursor->db, m_cursor->st, p);
    return roda();
}

void Instrucao::preparaLigacao(int n) {
    if (!m_cursor || !m_cursor->st)
        m_cursor = m_banco.prepara(m_sql, {}, false, false);
    sqlite3_reset(m_cursor->st);
    const int esperados = sqlite3_bind_parameter_count(m_cursor->st);
    if (esperados != n)
        throw Erro(erros::ErroBanco,
                   QStringLiteral("A instrução espera %1 parâmetros e recebeu %2.").arg(esperados).arg(n));
}

int Instrucao::roda() {
    detalhe::Cursor& c = *m_cursor;
    c.fim = false;
    c.passo();
    while (!c.fim)
        c.passo();
    return sqlite3_changes(c.db);
}

namespace {
void ConfereLigacao(sqlite3* db, int rc) {
    if (rc != SQLITE_OK)
        detalhe::Lanca(db, rc);
}
} // namespace

void Instrucao::ligaInteiro(int i, qint64 v) {
    ConfereLigacao(m_cursor->db, sqlite3_bind_int64(m_cursor->st, i, v));
}

void Instrucao::ligaUm(int i, double v) {
    ConfereLigacao(m_cursor->db, sqlite3_bind_double(m_cursor->st, i, v));
}

void Instrucao::ligaUm(int i, std::nullopt_t) {
    ConfereLigacao(m_cursor->db, sqlite3_bind_null(m_cursor->st, i));
}

void Instrucao::ligaUtf8(int i, std::string_view utf8, bool copia) {
    // Without a copy only for bytes that outlive the run; every run binds every value again,
    // so a later run never meets a stale pointer.
    ConfereLigacao(m_cursor->db, sqlite3_bind_text(m_cursor->st, i, utf8.data(), int(utf8.size()),
                                                   copia ? SQLITE_TRANSIENT : SQLITE_STATIC));
}

void Instrucao::ligaUm(int i, const QString& v) {
    // As Valor binds a text: a null QString is still an (empty) text.
    const QByteArray u = v.toUtf8();
    ligaUtf8(i, std::string_view(u.constData(), std::size_t(u.size())), true);
}

void Instrucao::ligaUm(int i, const QDate& v) {
    if (!v.isValid()) {
        ligaUm(i, std::nullopt);
        return;
    }
    ligaUm(i, TextoData(v));
}

void Instrucao::ligaUm(int i, TextoCp1252 v) {
    // ASCII is the same in both encodings and needs no conversion.
    for (char ch : v.bytes) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            m_utf8 = comum::Cp1252ParaUtf8(v.bytes);
            ligaUtf8(i, m_utf8, true);
            return;
        }
    }
    ligaUtf8(i, v.bytes, false);
}

} // namespace zub
