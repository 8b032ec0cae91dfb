/*
 * Implements the SQLite data layer: values are shown as SQL literals in the recorded statement
 * text, parameters are bound by type, and result columns are read into typed fields. Each
 * recordset's prepared statement lives in a shared Cursor that Consulta and Linha reach through
 * shared pointers, while Banco keeps only weak pointers so it can close every open recordset when
 * the database closes. Espaco owns the one connection: the main database opens it and other
 * databases attach to it by schema name. Closing that connection marks every registered Banco
 * closed and bumps a generation counter. Transacao nests through BEGIN and numbered savepoints and
 * checks that generation and the depth before it commits. ConexaoAvulsa is a separate connection
 * that runs whole scripts and returns rows as text.
 */
#include "program/core/bd/BancoDados.h"

#include "program/core/Globais.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace zub {

namespace {
// Milliseconds a connection waits for a lock held elsewhere before a step fails as busy; used both
// for the workspace connection and for lone connections.
constexpr int kEsperaMs = 5000;
// Written in place of a secret value in the recorded SQL text, so a value bound as a secret never
// shows in ultimoSQL while it is still bound in full by Liga.
const QString kSegredoMascara = QStringLiteral("'*****'");

// A null C string from SQLite, such as a missing message or a NULL column, becomes a null QString
// instead of failing.
QString Utf8(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}
} // namespace

// ---------------------------------------------------------------- values and texts

Valor::Valor(const QDate& d) {
    // A valid date is stored as yyyy-MM-dd text, a form LeDataHora reads back; an invalid date
    // leaves the value as it was default-constructed.
    if (d.isValid()) {
        m_tipo = Tipo::Texto;
        m_texto = TextoData(d);
    }
}

Valor::Valor(const QDateTime& d) {
    if (d.isValid()) {
        m_tipo = Tipo::Texto;
        m_texto = TextoDataHora(d);
    }
}

// The value is an ordinary text and Liga binds it normally; only the flag differs, and comoSql
// checks it before anything else.
Valor Valor::Segredo(const QString& s) {
    Valor v(s);
    v.m_secreto = true;
    return v;
}

// Renders the value as an SQL literal for display in the recorded statement text only; execution
// binds parameters through Liga instead.
QString Valor::comoSql() const {
    if (m_secreto)
        return kSegredoMascara;
    switch (m_tipo) {
    case Tipo::Nulo:
        return QStringLiteral("Null");
    case Tipo::Inteiro:
        return QString::number(m_inteiro);
    case Tipo::Real:
        // Fifteen significant digits keep the text short yet faithful, so 0.1 prints as 0.1 and
        // not as a long binary expansion.
        return QString::number(m_real, 'g', 15);
    case Tipo::Texto: {
        // Single quotes are doubled, the SQL escape, so the text it's becomes 'it''s'.
        QString t = m_texto;
        t.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    }
    // Reached only when m_tipo holds a value outside the enumerators.
    return {};
}

QString TextoData(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Milliseconds are written only when non-zero, so a whole-second time has no trailing .000;
// LeDataHora accepts both forms.
QString TextoDataHora(const QDateTime& d) {
    const QTime t = d.time();
    return d.toString(t.msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                               : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Accepts a date alone, taken as midnight, or a date and time with a T or space separator and
// optional seconds and milliseconds; anything else gives an invalid QDateTime, which
// Linha::dataHora turns into a type mismatch.
QDateTime LeDataHora(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    QString norm = t;
    // Index 10 is the separator after the ten characters of yyyy-MM-dd; a space there, as SQLite's
    // datetime() writes, becomes T so one set of formats serves both.
    if (norm.size() > 10 && norm[10] == QLatin1Char(' '))
        norm[10] = QLatin1Char('T');
    // Tried from the most to the least precise; the first that parses wins.
    for (const char* f : {"yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm"}) {
        const QDateTime dt = QDateTime::fromString(norm, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    return {};
}

// Builds the display text of a statement by putting each parameter's literal in place of each ?
// found outside quotes, in order.
QString TextoSQL(const QString& sql, const Parametros& p) {
    if (p.isEmpty())
        return sql;
    QString r;
    // Room for the text plus about 16 characters for each parameter's literal.
    r.reserve(sql.size() + 16 * p.size());
    qsizetype n = 0;
    // Holds the quote character of the literal or quoted name being copied and is null outside
    // one, so a ? inside quotes stays part of the text.
    QChar aspas;
    for (const QChar c : sql) {
        // A doubled quote closes and at once reopens, so in 'a''?' the ? is still inside the
        // literal and is kept.
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            r += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspas = c;
            r += c;
        } else if (c == QLatin1Char('?') && n < p.size()) {
            r += p[n++].comoSql();
        } else {
            r += c;
        }
    }
    return r;
}

// Maps an SQLite result code to the program's error numbers and messages, adding SQLite's own
// message in parentheses when there is one.
Erro ErroSqlite(int codigo, const QString& mensagem) {
    // Extended codes keep the primary code in their low byte, so SQLITE_CONSTRAINT_UNIQUE selects
    // the SQLITE_CONSTRAINT case while the full code still tells which constraint failed.
    const int primario = codigo & 0xff;
    auto erro = [&](int numero, const QString& texto) {
        return Erro(numero,
                    mensagem.isEmpty() ? texto : texto + QStringLiteral(" (") + mensagem + QLatin1Char(')'));
    };
    switch (primario) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return erro(erros::BancoDanificado, TextoErroPadrao(erros::BancoDanificado));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return erro(erros::BancoNaoAbre,
                    QStringLiteral("Não foi possível abrir o arquivo: ele está em uso exclusivo ou "
                                   "não há permissão para lê-lo."));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return erro(
            erros::BancoBloqueado,
            QStringLiteral("Não foi possível atualizar: os dados estão bloqueados por outro usuário."));
    case SQLITE_CONSTRAINT:
        if (codigo == SQLITE_CONSTRAINT_PRIMARYKEY || codigo == SQLITE_CONSTRAINT_UNIQUE)
            return erro(erros::ChaveDuplicada, TextoErroPadrao(erros::ChaveDuplicada));
        if (codigo == SQLITE_CONSTRAINT_NOTNULL)
            return erro(erros::CampoNulo, QStringLiteral("O campo não pode conter um valor nulo."));
        return erro(erros::RegraValidacao,
                    QStringLiteral("Um valor viola uma regra de validação do banco de dados."));
    case SQLITE_FULL:
        return erro(erros::DiscoCheio, TextoErroPadrao(erros::DiscoCheio));
    case SQLITE_READONLY:
        return erro(erros::SomenteLeitura,
                    QStringLiteral("Não é possível atualizar: o banco de dados é somente leitura."));
    case SQLITE_IOERR:
        return erro(erros::ErroDisco, QStringLiteral("Erro de disco ou de rede."));
    case SQLITE_NOMEM:
        return erro(7, QStringLiteral("Memória insuficiente"));
    case SQLITE_MISMATCH:
        return erro(erros::TipoIncompativel, TextoErroPadrao(erros::TipoIncompativel));
    case SQLITE_ERROR:
        // A generic SQLite error is told apart only by its English message: a missing table or
        // column, in a query or an INSERT, maps to TabelaInexistente; any other message falls to
        // the generic database error.
        if (mensagem.startsWith(QLatin1String("no such table")) ||
            mensagem.startsWith(QLatin1String("no such column")) ||
            mensagem.contains(QLatin1String("has no column named")))
            return erro(erros::TabelaInexistente, TextoErroPadrao(erros::TabelaInexistente));
        break;
    default:
        break;
    }
    return erro(erros::ErroBanco, QStringLiteral("Erro do banco de dados."));
}

namespace {
// Prefers the connection's extended code and message; without a connection only the bare code and
// its generic text remain.
[[noreturn]] void Lanca(sqlite3* db, int rc) {
    throw ErroSqlite(db ? sqlite3_extended_errcode(db) : rc,
                     Utf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// Binds the 0-based list to SQLite's 1-based positions; the count must match exactly, so a missing
// or extra parameter fails before anything runs.
void Liga(sqlite3* db, sqlite3_stmt* st, const Parametros& p) {
    const int n = sqlite3_bind_parameter_count(st);
    if (n != p.size())
        throw Erro(erros::ErroBanco,
                   QStringLiteral("A instrução espera %1 parâmetros e recebeu %2.").arg(n).arg(p.size()));
    for (int i = 0; i < n; ++i) {
        const Valor& v = p[i];
        int rc = SQLITE_OK;
        switch (v.tipo()) {
        case Valor::Tipo::Nulo:
            rc = sqlite3_bind_null(st, i + 1);
            break;
        case Valor::Tipo::Inteiro:
            rc = sqlite3_bind_int64(st, i + 1, v.inteiro());
            break;
        case Valor::Tipo::Real:
            rc = sqlite3_bind_double(st, i + 1, v.real());
            break;
        case Valor::Tipo::Texto: {
            const QByteArray u = v.texto().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because u is destroyed
            // when this case ends.
            rc = sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            Lanca(db, rc);
    }
}

// Reads column i of the current row into a typed field; SQLITE_NULL leaves the field as it was
// default-constructed.
detalhe::Campo LeCampo(sqlite3_stmt* st, int i) {
    detalhe::Campo c;
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        c.tipo = Valor::Tipo::Inteiro;
        c.i = sqlite3_column_int64(st, i);
        break;
    case SQLITE_FLOAT:
        c.tipo = Valor::Tipo::Real;
        c.d = sqlite3_column_double(st, i);
        break;
    // Text and BLOB columns both end here and are decoded as UTF-8; the byte count is read after
    // sqlite3_column_text so that it measures the text form.
    default: {
        c.tipo = Valor::Tipo::Texto;
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        c.s = QString::fromUtf8(t, sqlite3_column_bytes(st, i));
        break;
    }
    }
    return c;
}
} // namespace

// ---------------------------------------------------------------- cursor

namespace detalhe {
// Shared state of one recordset: the live prepared statement of a forward-only read, or the rows
// copied at opening for a snapshot, plus the column names and a lower-case name-to-index map.
struct Cursor {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    // Becomes false when the recordset, its database or the workspace is closed; readers check it
    // before touching st or linhas.
    bool aberto = true;
    // True when there is no current row: past the last row, or an empty result from the start.
    bool fim = false;
    bool instantaneo = false;
    QList<QList<Campo>> linhas;
    // Index into linhas of the current row; used only by snapshots.
    qsizetype atual = 0;
    QStringList nomes;
    // Keys are lower-cased in prepara so that lookup by name ignores case.
    QHash<QString, int> indices;

    ~Cursor() { finaliza(); }
    // Clearing st makes repeated calls, and the destructor after fecha, do nothing more.
    void finaliza() noexcept {
        if (st) {
            sqlite3_finalize(st);
            st = nullptr;
        }
    }
    // A closed cursor can still be shared by Consulta and Linha objects; they see aberto false and
    // raise an error instead of touching the freed statement.
    void fecha() noexcept {
        finaliza();
        linhas.clear();
        aberto = false;
    }
    // Advances one row: fim stays false on a row and turns true at the end or on failure.
    void passo() {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            return;
        fim = true;
        if (rc != SQLITE_DONE) {
            // The code and message are captured first; the statement is then finalized so it holds
            // no lock while the error propagates.
            const int ext = sqlite3_extended_errcode(db);
            const QString msg = Utf8(sqlite3_errmsg(db));
            finaliza();
            throw ErroSqlite(ext, msg);
        }
        // The statement has nothing more to give: release its locks at once.
        sqlite3_reset(st);
    }
};
} // namespace detalhe

// ---------------------------------------------------------------- row reading

namespace {
// Raised by the readers that take no default when the column is Null.
[[noreturn]] void LancaNulo(const QString& coluna) {
    throw Erro(erros::UsoInvalidoNulo, QStringLiteral("Uso inválido de Null: ") + coluna);
}
} // namespace

// Resolves a column given by name or by position to its index, after checking that the recordset
// is open and on a row; an empty name means the column was given by position.
int Linha::indice(const Coluna& c) const {
    if (!m_cursor || !m_cursor->aberto)
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O conjunto de registros está fechado."));
    if (m_cursor->fim)
        throw Erro(erros::SemRegistroAtual, QStringLiteral("Não há registro atual."));
    if (c.nome().isEmpty()) {
        if (c.indice() < 0 || c.indice() >= m_cursor->nomes.size())
            throw Erro(erros::ItemNaoEncontrado,
                       QStringLiteral("Item não encontrado nesta coleção: %1").arg(c.indice()));
        return c.indice();
    }
    // Because prepara inserted names from the last column to the first, a duplicate name finds its
    // first column.
    const auto it = m_cursor->indices.constFind(c.nome().toLower());
    if (it == m_cursor->indices.constEnd())
        throw Erro(erros::ItemNaoEncontrado,
                   QStringLiteral("Item não encontrado nesta coleção: ") + c.nome());
    return *it;
}

// A snapshot reads its copied row; a forward-only cursor reads the statement's live row, which is
// valid only until the next step.
detalhe::Campo Linha::campo(const Coluna& c) const {
    const int i = indice(c);
    if (m_cursor->instantaneo)
        return m_cursor->linhas[m_cursor->atual][i];
    return LeCampo(m_cursor->st, i);
}

namespace {
// Name used in error messages: the column name, or its position written as digits.
QString NomeDe(const Coluna& c) {
    return c.nome().isEmpty() ? QString::number(c.indice()) : c.nome();
}

// Numbers become text with the same 15-digit rule as comoSql; text is returned unchanged.
QString ComoTexto(const detalhe::Campo& f) {
    switch (f.tipo) {
    case Valor::Tipo::Inteiro:
        return QString::number(f.i);
    case Valor::Tipo::Real:
        return QString::number(f.d, 'g', 15);
    default:
        return f.s;
    }
}

// Text is trimmed and parsed, so ' 12.5 ' gives 12.5; text that is not a number raises a type
// mismatch naming the column.
double ComoReal(const detalhe::Campo& f, const QString& nome) {
    switch (f.tipo) {
    case Valor::Tipo::Inteiro:
        return double(f.i);
    case Valor::Tipo::Real:
        return f.d;
    default: {
        bool ok = false;
        const double d = f.s.trimmed().toDouble(&ok);
        if (!ok)
            throw Erro(erros::TipoIncompativel,
                       TextoErroPadrao(erros::TipoIncompativel) + QStringLiteral(": ") + nome);
        return d;
    }
    }
}

// Integer text is parsed exactly first, so every digit of a long number is kept; other text and
// reals go through double and are rounded half away from zero, so 2.5 gives 3 and -2.5 gives -3.
qint64 ComoInteiro(const detalhe::Campo& f, const QString& nome) {
    if (f.tipo == Valor::Tipo::Inteiro)
        return f.i;
    if (f.tipo == Valor::Tipo::Texto) {
        bool ok = false;
        const qint64 i = f.s.trimmed().toLongLong(&ok);
        if (ok)
            return i;
    }
    const double d = ComoReal(f, nome);
    // The bound lies just below the qint64 limit of about 9.22e18, so llround only gets values it
    // can represent; NaN and infinities fail as well.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        throw Erro(6, QStringLiteral("Estouro: ") + nome);
    return std::llround(d);
}
} // namespace

bool Linha::nulo(const Coluna& c) const {
    return campo(c).tipo == Valor::Tipo::Nulo;
}

// Raises an error on Null; the overload with seNulo returns that value instead.
QString Linha::texto(const Coluna& c) const {
    const auto f = campo(c);
    if (f.tipo == Valor::Tipo::Nulo)
        LancaNulo(NomeDe(c));
    return ComoTexto(f);
}

QString Linha::texto(const Coluna& c, const QString& seNulo) const {
    const auto f = campo(c);
    return f.tipo == Valor::Tipo::Nulo ? seNulo : ComoTexto(f);
}

std::optional<QString> Linha::textoOuNulo(const Coluna& c) const {
    const auto f = campo(c);
    if (f.tipo == Valor::Tipo::Nulo)
        return std::nullopt;
    return ComoTexto(f);
}

qint64 Linha::inteiro(const Coluna& c) const {
    const auto f = campo(c);
    if (f.tipo == Valor::Tipo::Nulo)
        LancaNulo(NomeDe(c));
    return ComoInteiro(f, NomeDe(c));
}

qint64 Linha::inteiro(const Coluna& c, qint64 seNulo) const {
    const auto f = campo(c);
    return f.tipo == Valor::Tipo::Nulo ? seNulo : ComoInteiro(f, NomeDe(c));
}

double Linha::real(const Coluna& c) const {
    const auto f = campo(c);
    if (f.tipo == Valor::Tipo::Nulo)
        LancaNulo(NomeDe(c));
    return ComoReal(f, NomeDe(c));
}

double Linha::real(const Coluna& c, double seNulo) const {
    const auto f = campo(c);
    return f.tipo == Valor::Tipo::Nulo ? seNulo : ComoReal(f, NomeDe(c));
}

// Any non-zero number is true, so '-1' and '2' are true and '0' is false; text that is not numeric
// raises a type mismatch.
bool Linha::booleano(const Coluna& c) const {
    return real(c) != 0;
}

bool Linha::booleano(const Coluna& c, bool seNulo) const {
    const auto f = campo(c);
    return f.tipo == Valor::Tipo::Nulo ? seNulo : ComoReal(f, NomeDe(c)) != 0;
}

// Null gives a null QDate through an invalid QDateTime, unlike the other readers without a
// default, which raise an error on Null.
QDate Linha::data(const Coluna& c) const {
    return dataHora(c).date();
}

// Numbers are also read as text, so a plain number such as 42 is rejected as a type mismatch.
QDateTime Linha::dataHora(const Coluna& c) const {
    const auto f = campo(c);
    if (f.tipo == Valor::Tipo::Nulo)
        return {};
    const QDateTime d = LeDataHora(ComoTexto(f));
    if (!d.isValid())
        throw Erro(erros::TipoIncompativel,
                   TextoErroPadrao(erros::TipoIncompativel) + QStringLiteral(": ") + NomeDe(c));
    return d;
}

// Null maps to an invalid QVariant; integers become qlonglong so 64-bit values keep their full
// range.
QVariant Linha::valor(const Coluna& c) const {
    const auto f = campo(c);
    switch (f.tipo) {
    case Valor::Tipo::Nulo:
        return {};
    case Valor::Tipo::Inteiro:
        return QVariant(qlonglong(f.i));
    case Valor::Tipo::Real:
        return QVariant(f.d);
    case Valor::Tipo::Texto:
        return QVariant(f.s);
    }
    return {};
}

// Still works after the recordset is closed, because fecha keeps the column names.
int Linha::colunas() const {
    return m_cursor ? int(m_cursor->nomes.size()) : 0;
}

// An index out of range gives an empty name rather than an error.
QString Linha::nomeColuna(int i) const {
    return m_cursor ? m_cursor->nomes.value(i) : QString();
}

// ---------------------------------------------------------------- recordset

Consulta::~Consulta() {
    // Destroying a recordset closes its cursor even if a Linha still shares it; that Linha then
    // reports the recordset closed.
    if (m_cursor)
        m_cursor->fecha();
}

// A closed recordset raises an error instead of reporting the end, so a loop on fim ends with an
// exception after fecha.
bool Consulta::fim() const {
    if (!m_cursor || !m_cursor->aberto)
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O conjunto de registros está fechado."));
    return m_cursor->fim;
}

// Moving past the end is an error; the call to fim also checks that the recordset is open.
void Consulta::proxima() {
    if (fim())
        throw Erro(erros::SemRegistroAtual, QStringLiteral("Não há registro atual."));
    if (m_cursor->instantaneo) {
        // The snapshot's statement is already finalized, so moving only changes the index.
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

// ---------------------------------------------------------------- workspace

Espaco::~Espaco() {
    // Marks every Banco of the workspace closed, then closes the connection.
    fecha();
}

// Each Banco registers at construction and leaves at destruction, so fecha reaches every one still
// alive.
void Espaco::registra(Banco* b) {
    m_bancos.push_back(b);
}

void Espaco::esquece(Banco* b) {
    std::erase(m_bancos, b);
}

void Espaco::executaInterno(const char* sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        // The message buffer belongs to SQLite; it is copied first and then freed with
        // sqlite3_free.
        const QString texto = Utf8(msg);
        sqlite3_free(msg);
        throw ErroSqlite(sqlite3_extended_errcode(m_db), texto);
    }
}

void Espaco::fecha() noexcept {
    // Databases are marked closed first, which closes their recordsets and releases their presence
    // locks; attached databases need no DETACH because they go with the connection.
    for (Banco* b : m_bancos)
        b->marcaFechado();
    if (m_db) {
        // Closing with a transaction open rolls it back, as the old engine did.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    // The depth resets and the generation changes, so any Transacao begun earlier knows its
    // transaction is gone and never commits or rolls back on a later connection.
    m_nivel = 0;
    ++m_geracao;
}

// ---------------------------------------------------------------- database

Banco::Banco(Espaco& ws, QString esquema) : m_ws(ws), m_esquema(std::move(esquema)) {
    // The Banco keeps a reference to its workspace and leaves it in the destructor, so the Espaco
    // must outlive every Banco made on it.
    m_ws.registra(this);
}

Banco::~Banco() {
    // Closed before leaving the workspace so that closing a main database can still reach the
    // connection.
    fecha();
    m_ws.esquece(this);
}

void Banco::exigeAberto() const {
    if (!m_aberto || !m_ws.m_db)
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O banco de dados não está aberto."));
}

// Steps run in order: check the path, take the presence lock, drop the old connection when a main
// file is opened, open, and only on success keep the lock and mark the database open.
void Banco::abre(const QString& caminho) {
    // Reopening closes first; for the main database this also closes every database attached to
    // it.
    if (m_aberto)
        fecha();
    const QFileInfo fi(caminho);
    if (caminho.isEmpty() || !fi.exists() || fi.isDir())
        throw Erro(erros::BancoNaoEncontrado,
                   TextoErroPadrao(erros::BancoNaoEncontrado) + QStringLiteral(" ") + caminho);
    const bool principal = m_esquema == QLatin1String("main");
    // An attached database needs the main connection to run ATTACH on.
    if (!principal && !m_ws.aberto())
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O banco de dados principal não está aberto."));
    TravaPresenca trava = TravaPresenca::Compartilhada(fi.absoluteFilePath());
    if (principal)
        m_ws.fecha(); // a new main file means a new connection
    m_caminho = fi.absoluteFilePath();
    try {
        abreNaConexao();
    } catch (...) {
        // A failed main open leaves no half-open connection; for an attached database the
        // connection stays as it was.
        if (principal)
            m_ws.fecha();
        m_caminho.clear();
        throw;
    }
    // The new lock replaces the held one only after the open succeeded.
    m_trava = std::move(trava);
    m_aberto = true;
}

// Opens or attaches through a URI so the mode option applies in both cases; ATTACH accepts a URI
// filename because the connection was opened with SQLITE_OPEN_URI.
void Banco::abreNaConexao() {
    // The file must not be created by opening it: "mode=rw" refuses a missing one.
    const QString uri =
        QUrl::fromLocalFile(m_caminho).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
    const QByteArray u = uri.toUtf8();
    const QByteArray esquema = m_esquema.toUtf8();
    if (m_esquema == QLatin1String("main")) {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(u.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite can hand back a handle even on failure; the error is read from it, and the
            // handle is closed after.
            const Erro e =
                ErroSqlite(db ? sqlite3_extended_errcode(db) : rc, Utf8(db ? sqlite3_errmsg(db) : nullptr));
            sqlite3_close_v2(db);
            throw e;
        }
        m_ws.m_db = db;
        // Extended codes let ErroSqlite tell a duplicate key from a NOT NULL failure.
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kEsperaMs);
    } else {
        sqlite3_stmt* st = nullptr;
        // The file is bound as a parameter, but the schema name cannot be, so it is quoted into
        // the text.
        const QByteArray sql = "ATTACH DATABASE ? AS \"" + esquema + "\"";
        int rc = sqlite3_prepare_v2(m_ws.m_db, sql.constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        sqlite3_finalize(st);
        // A successful ATTACH steps to SQLITE_DONE; a failure in prepare or bind keeps its own rc
        // here.
        if (rc != SQLITE_DONE)
            Lanca(m_ws.m_db, rc);
    }
    // A rollback journal: the data folder may be shared over the network, where a
    // write-ahead log does not work. Reading the schema also tells a damaged file at once.
    m_ws.executaInterno(("PRAGMA \"" + esquema + "\".journal_mode=DELETE").constData());
    // Makes a file that is not a database fail while opening, not on first use.
    m_ws.executaInterno(("SELECT count(*) FROM \"" + esquema + "\".sqlite_master").constData());
}

// Called by the workspace while it closes the connection, so nothing is sent to SQLite here.
void Banco::marcaFechado() noexcept {
    fechaConsultas();
    m_aberto = false;
    m_caminho.clear();
    m_trava.libera();
}

// Closing the main database closes the whole workspace and every database attached to it.
void Banco::fecha() noexcept {
    if (!m_aberto)
        return;
    if (m_esquema == QLatin1String("main")) {
        m_ws.fecha(); // closes the connection and every database attached to it
        return;
    }
    fechaConsultas();
    if (m_ws.m_db) {
        // DETACH is not allowed while a transaction is open, so any transaction is rolled back
        // first; the generation bump turns every live Transacao into a no-op.
        if (m_ws.m_nivel > 0) {
            sqlite3_exec(m_ws.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_ws.m_nivel = 0;
            ++m_ws.m_geracao;
        }
        const QByteArray sql = "DETACH DATABASE \"" + m_esquema.toUtf8() + "\"";
        // Errors are ignored, since fecha is noexcept; the Banco is marked closed anyway.
        sqlite3_exec(m_ws.m_db, sql.constData(), nullptr, nullptr, nullptr);
    }
    m_aberto = false;
    m_caminho.clear();
    m_trava.libera();
}

// Every statement of a Banco passes here: record the display text, require an open database,
// prepare, reject trailing statements, bind, and gather column names.
std::shared_ptr<detalhe::Cursor> Banco::prepara(const QString& sql, const Parametros& p, bool registra) {
    // Recorded before exigeAberto, so a statement refused on a closed database still shows as the
    // last SQL.
    if (registra)
        ultimoSQL = TextoSQL(sql, p);
    exigeAberto();
    auto c = std::make_shared<detalhe::Cursor>();
    c->db = m_ws.m_db;
    const QByteArray u = sql.toUtf8();
    const char* resto = nullptr;
    const int rc = sqlite3_prepare_v2(c->db, u.constData(), int(u.size()), &c->st, &resto);
    if (rc != SQLITE_OK)
        Lanca(c->db, rc);
    // Text that holds only spaces or comments prepares to no statement.
    if (!c->st)
        throw Erro(erros::ErroBanco, QStringLiteral("Instrução vazia."));
    if (resto && *resto) {
        // One statement per call: text after the first statement is never run.
        for (const char* q = resto; *q; ++q) {
            if (!QChar::isSpace(uchar(*q)) && *q != ';')
                throw Erro(erros::ErroBanco, QStringLiteral("Só uma instrução por vez."));
        }
    }
    Liga(c->db, c->st, p);
    const int n = sqlite3_column_count(c->st);
    for (int i = 0; i < n; ++i)
        c->nomes << Utf8(sqlite3_column_name(c->st, i));
    // From the last to the first, so that of two columns of one name the first is found.
    for (int i = n - 1; i >= 0; --i)
        c->indices.insert(c->nomes[i].toLower(), i);
    return c;
}

// Steps to the end so the whole statement runs; sqlite3_changes then counts the rows changed by
// the last INSERT, UPDATE or DELETE on the connection.
int Banco::executa(const QString& sql, const Parametros& p) {
    auto c = prepara(sql, p, true);
    c->passo();
    while (!c->fim)
        c->passo();
    return sqlite3_changes(c->db);
}

Consulta Banco::consulta(const QString& sql, const Parametros& p) {
    auto c = prepara(sql, p, true);
    // The first step runs at opening, so an error shows at once and an empty result starts at the
    // end.
    c->passo();
    // Expired entries are dropped at each opening, so the list does not grow with destroyed
    // recordsets.
    std::erase_if(m_cursores, [](const auto& w) { return w.expired(); });
    m_cursores.push_back(c);
    return Consulta(c);
}

// Every row is copied and the statement then finalized, so the snapshot holds no lock while it is
// read.
Consulta Banco::instantaneo(const QString& sql, const Parametros& p) {
    auto c = prepara(sql, p, true);
    const int n = int(c->nomes.size());
    for (c->passo(); !c->fim; c->passo()) {
        QList<detalhe::Campo> linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i)
            linha << LeCampo(c->st, i);
        c->linhas << linha;
    }
    c->finaliza();
    c->instantaneo = true;
    // An empty snapshot starts at the end; otherwise atual 0 is the first row.
    c->fim = c->linhas.isEmpty();
    std::erase_if(m_cursores, [](const auto& w) { return w.expired(); });
    m_cursores.push_back(c);
    return Consulta(c);
}

QVariant Banco::escalar(const QString& sql, const Parametros& p) {
    auto c = prepara(sql, p, true);
    c->passo();
    // No row, or a statement that returns no columns, gives an invalid QVariant.
    if (c->fim || sqlite3_column_count(c->st) == 0)
        return {};
    // Wrapped in a Consulta so the value is read by valor; its destructor closes the cursor on
    // return.
    Consulta leitor(c);
    return leitor.valor(0);
}

qint64 Banco::ultimoId() const {
    exigeAberto();
    // The last rowid inserted on the whole connection, so an insert into any attached database
    // counts too.
    return sqlite3_last_insert_rowid(m_ws.m_db);
}

namespace {
// Steps a prepared statement to its end and finalizes it: every row, every column as text.
QList<QStringList> LinhasComoTexto(sqlite3* db, sqlite3_stmt* st) {
    QList<QStringList> r;
    const int n = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << Utf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        r << l;
    }
    // Finalized before any error is raised; the extended code is still read from the connection.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        Lanca(db, rc);
    return r;
}

// Rows of a query on the structure of the database, as texts; not recorded as the last SQL.
QList<QStringList> LeEstrutura(sqlite3* db, const QByteArray& sql, const QList<QByteArray>& args) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc != SQLITE_OK)
        Lanca(db, rc);
    for (int i = 0; i < args.size(); ++i)
        sqlite3_bind_text(st, i + 1, args[i].constData(), int(args[i].size()), SQLITE_TRANSIENT);
    return LinhasComoTexto(db, st);
}
} // namespace

QList<Banco::InfoCampo> Banco::infoCampos(const QString& tabela) {
    exigeAberto();
    QList<InfoCampo> r;
    for (const QStringList& l :
         LeEstrutura(m_ws.m_db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?, ?)",
                     {tabela.toUtf8(), m_esquema.toUtf8()}))
        r << InfoCampo{l[0], l[1], l[2] == QLatin1String("1"), l[3], l[4].toInt()};
    return r;
}

QStringList Banco::campos(const QString& tabela) {
    QStringList r;
    for (const InfoCampo& c : infoCampos(tabela))
        r << c.nome;
    return r;
}

// Matches the stored name ignoring case; a missing table gives an empty string.
QString Banco::definicao(const QString& tabela) {
    exigeAberto();
    const auto l = LeEstrutura(m_ws.m_db,
                               "SELECT sql FROM \"" + m_esquema.toUtf8() +
                                   "\".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                               {tabela.toUtf8()});
    return l.isEmpty() ? QString() : l.first().value(0);
}

// Indexes that SQLite creates for keys and UNIQUE have no stored SQL and are left out.
QStringList Banco::definicoesIndices(const QString& tabela) {
    exigeAberto();
    QStringList r;
    for (const QStringList& l :
         LeEstrutura(m_ws.m_db,
                     "SELECT sql FROM \"" + m_esquema.toUtf8() +
                         "\".sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
                         "tbl_name = ? COLLATE NOCASE",
                     {tabela.toUtf8()}))
        r << l.value(0);
    return r;
}

// Views count as tables here; one step decides, because only whether a row exists matters.
bool Banco::existeTabela(const QString& tabela) {
    exigeAberto();
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT 1 FROM \"" + m_esquema.toUtf8() +
                           "\".sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE";
    int rc = sqlite3_prepare_v2(m_ws.m_db, sql.constData(), -1, &st, nullptr);
    if (rc != SQLITE_OK)
        Lanca(m_ws.m_db, rc);
    const QByteArray t = tabela.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Lanca(m_ws.m_db, rc);
    return rc == SQLITE_ROW;
}

// A table with no columns is taken as missing and raises an error rather than returning false; the
// column name matches ignoring case.
bool Banco::existeCampo(const QString& campo, const QString& tabela) {
    const QStringList c = campos(tabela);
    if (c.isEmpty())
        throw Erro(erros::ItemNaoEncontrado, QStringLiteral("Item não encontrado nesta coleção: ") + tabela);
    return c.contains(campo, Qt::CaseInsensitive);
}

// Counts only cursors still alive and open; recordsets closed or destroyed are skipped.
int Banco::consultasAbertas() const {
    int n = 0;
    for (const auto& w : m_cursores) {
        if (auto c = w.lock(); c && c->aberto)
            ++n;
    }
    return n;
}

// Closes through the weak pointers, so recordsets still held elsewhere see themselves closed.
void Banco::fechaConsultas() noexcept {
    for (const auto& w : m_cursores) {
        if (auto c = w.lock())
            c->fecha();
    }
    m_cursores.clear();
}

// ---------------------------------------------------------------- transactions

Transacao::Transacao(Espaco& ws) : m_ws(ws), m_nivel(ws.m_nivel), m_geracao(ws.m_geracao) {
    // m_nivel is the depth before this transaction: the outermost uses BEGIN and a nested one a
    // savepoint named by that depth, so the second level opens zub1.
    if (!ws.aberto())
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O banco de dados não está aberto."));
    if (m_nivel == 0)
        ws.executaInterno("BEGIN");
    else
        ws.executaInterno(QByteArray("SAVEPOINT zub" + QByteArray::number(m_nivel)).constData());
    // The depth rises only after the statement succeeded.
    ++ws.m_nivel;
}

Transacao::~Transacao() {
    // A transaction not confirmed is undone when it goes out of scope.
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
    // Only the innermost open transaction of the current connection can commit; while a nested one
    // is still open the depth exceeds m_nivel + 1 and the call fails.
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
    // Cleared first so that a failed rollback is not tried again by the destructor.
    m_ativa = false;
    if (m_geracao != m_ws.m_geracao || !m_ws.aberto())
        return; // already undone by the closing of the workspace
    // The depth falls back to this level, dropping any inner levels still marked open, because
    // rolling back to this savepoint undoes them too.
    m_ws.m_nivel = m_nivel;
    if (m_nivel == 0) {
        m_ws.executaInterno("ROLLBACK");
    } else {
        const QByteArray nome = "zub" + QByteArray::number(m_nivel);
        // ROLLBACK TO leaves the savepoint in place, so RELEASE follows to remove it.
        m_ws.executaInterno(QByteArray("ROLLBACK TO " + nome).constData());
        m_ws.executaInterno(QByteArray("RELEASE " + nome).constData());
    }
}

// ---------------------------------------------------------------- lone connection

ConexaoAvulsa::ConexaoAvulsa(const QString& caminho, bool cria, bool somenteLeitura) {
    const QFileInfo fi(caminho);
    // A missing file is refused unless it is to be created.
    if (!cria && (!fi.exists() || fi.isDir()))
        throw Erro(erros::BancoNaoEncontrado,
                   TextoErroPadrao(erros::BancoNaoEncontrado) + QStringLiteral(" ") + caminho);
    int flags = somenteLeitura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (cria)
        flags |= SQLITE_OPEN_CREATE;
    // encodeName converts the absolute path to the file system's encoding.
    const QByteArray u = QFile::encodeName(fi.absoluteFilePath());
    const int rc = sqlite3_open_v2(u.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even on failure; the error is read from it before fecha
        // closes it.
        const Erro e = ErroSqlite(m_db ? sqlite3_extended_errcode(m_db) : rc,
                                  Utf8(m_db ? sqlite3_errmsg(m_db) : nullptr));
        fecha();
        throw e;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kEsperaMs);
}

ConexaoAvulsa::~ConexaoAvulsa() {
    fecha();
}

// Clearing m_db makes a second call, and the destructor after it, do nothing.
void ConexaoAvulsa::fecha() {
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void ConexaoAvulsa::executa(const QString& sql, const Parametros& p) {
    // The rows are read and discarded.
    linhas(sql, p);
}

// Unlike Banco, runs a whole script; the parameters are bound only to the first statement, and
// later statements get none bound.
QList<QStringList> ConexaoAvulsa::linhas(const QString& sql, const Parametros& p) {
    if (!m_db)
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O banco de dados não está aberto."));
    QList<QStringList> r;
    const QByteArray u = sql.toUtf8();
    const char* resto = u.constData();
    const char* fimTexto = u.constData() + u.size();
    bool primeira = true;
    // Runs each statement of the text in turn (schema scripts are written in the code).
    while (resto < fimTexto) {
        sqlite3_stmt* st = nullptr;
        // resto moves past each prepared statement, and the length keeps SQLite inside the buffer.
        int rc = sqlite3_prepare_v2(m_db, resto, int(fimTexto - resto), &st, &resto);
        if (rc != SQLITE_OK)
            Lanca(m_db, rc);
        // Trailing spaces or comments prepare to no statement, which ends the script.
        if (!st)
            break;
        if (primeira) {
            try {
                Liga(m_db, st, p);
            } catch (...) {
                // Finalized here because LinhasComoTexto, which would finalize it, is never
                // reached.
                sqlite3_finalize(st);
                throw;
            }
            primeira = false;
        }
        // Rows from every statement go into one list, in order.
        r += LinhasComoTexto(m_db, st);
    }
    return r;
}

} // namespace zub
