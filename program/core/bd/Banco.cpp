/*
 * Each Banco is one database file on the shared SQLite connection of an Espaco. The schema "main"
 * opens that connection itself, and every other schema is attached to it under its own name.
 * Opening takes a shared TravaPresenca on the file, which is kept in m_trava while the file is
 * open and released on closing. Statements go through prepara, which allows a single statement,
 * binds parameters and maps column names to positions. executa, consulta, instantaneo and escalar
 * differ in how far they step the cursor. Open cursors are tracked by weak pointers so that
 * fechaConsultas can close them before a close or detach.
 */
#include "program/core/bd/Banco.h"

#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/core/bd/CursorSqlite.h"
#include "program/core/bd/ErrosBanco.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace zub {

using detalhe::kEsperaMs;
using detalhe::Lanca;
using detalhe::LeCampo;
using detalhe::Liga;
using detalhe::LinhasComoTexto;
using detalhe::Utf8;

// Registers itself with the workspace, and the destructor closes and then unregisters it, so the
// Espaco must outlive every Banco that refers to it.
Banco::Banco(Espaco& ws, QString esquema) : m_ws(ws), m_esquema(std::move(esquema)) {
    m_ws.registra(this);
}

Banco::~Banco() {
    fecha();
    m_ws.esquece(this);
}

// Open means both that this object was marked open and that the workspace still has a connection.
// Closing main clears the connection under every attached database.
void Banco::exigeAberto() const {
    if (!m_aberto || !m_ws.m_db)
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O banco de dados não está aberto."));
}

// Reopening an open Banco closes it first.
void Banco::abre(const QString& caminho) {
    if (m_aberto)
        fecha();
    const QFileInfo fi(caminho);
    if (caminho.isEmpty() || !fi.exists() || fi.isDir())
        throw Erro(erros::BancoNaoEncontrado,
                   TextoErroPadrao(erros::BancoNaoEncontrado) + QStringLiteral(" ") + caminho);
    const bool principal = m_esquema == QLatin1String("main");
    // An attached database needs the main connection to be open already.
    if (!principal && !m_ws.aberto())
        throw Erro(erros::ObjetoInvalido, QStringLiteral("O banco de dados principal não está aberto."));
    // The shared lock is taken before the main connection is dropped, and it is held in a local
    // until success, so a failed open never stores it.
    TravaPresenca trava = TravaPresenca::Compartilhada(fi.absoluteFilePath());
    if (principal)
        m_ws.fecha(); // a new main file means a new connection
    m_caminho = fi.absoluteFilePath();
    try {
        abreNaConexao();
    } catch (...) {
        if (principal)
            m_ws.fecha();
        m_caminho.clear();
        throw;
    }
    m_trava = std::move(trava);
    m_aberto = true;
}

void Banco::abreNaConexao() {
    // The file must not be created by opening it: "mode=rw" refuses a missing one.
    const QString uri =
        QUrl::fromLocalFile(m_caminho).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
    const QByteArray u = uri.toUtf8();
    const QByteArray esquema = m_esquema.toUtf8();
    if (m_esquema == QLatin1String("main")) {
        sqlite3* db = nullptr;
        // The workspace is the main thread's alone: without the connection's own lock, reading a
        // value costs no lock and unlock (a folder of 50,000 rows reads half a million).
        const int rc = sqlite3_open_v2(
            u.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        // A failed open may still return a handle: its extended code and message are read before
        // it is closed. With a null handle, the return code alone is used.
        if (rc != SQLITE_OK) {
            const Erro e =
                ErroSqlite(db ? sqlite3_extended_errcode(db) : rc, Utf8(db ? sqlite3_errmsg(db) : nullptr));
            sqlite3_close_v2(db);
            throw e;
        }
        m_ws.m_db = db;
        // Extended result codes give ErroSqlite the detailed code. The busy timeout waits
        // kEsperaMs for another program's lock instead of failing at once.
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kEsperaMs);
    } else {
        sqlite3_stmt* st = nullptr;
        // ATTACH cannot bind the alias, so the schema name is quoted into the text, while the file
        // URI is bound.
        const QByteArray sql = "ATTACH DATABASE ? AS \"" + esquema + "\"";
        int rc = sqlite3_prepare_v2(m_ws.m_db, sql.constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        sqlite3_finalize(st);
        // Any result other than SQLITE_DONE, whether from prepare, bind or step, raises with the
        // connection's error.
        if (rc != SQLITE_DONE)
            Lanca(m_ws.m_db, rc);
    }
    // A rollback journal: the data folder may be shared over the network, where a
    // write-ahead log does not work. Reading the schema also tells a damaged file at once.
    m_ws.executaInterno(("PRAGMA \"" + esquema + "\".journal_mode=DELETE").constData());
    m_ws.executaInterno(("SELECT count(*) FROM \"" + esquema + "\".sqlite_master").constData());
}

// Marks this database closed without touching the connection: its queries are closed, the path
// cleared and the lock released.
void Banco::marcaFechado() noexcept {
    fechaConsultas();
    m_aberto = false;
    m_caminho.clear();
    m_trava.libera();
}

void Banco::fecha() noexcept {
    if (!m_aberto)
        return;
    // Closing main goes through the workspace and drops the whole connection; any other schema is
    // detached alone.
    if (m_esquema == QLatin1String("main")) {
        m_ws.fecha(); // closes the connection and every database attached to it
        return;
    }
    fechaConsultas();
    if (m_ws.m_db) {
        // A transaction still open is rolled back first, since SQLite refuses to detach a database
        // inside a transaction. The nesting level goes back to 0 and the generation counter is
        // raised.
        if (m_ws.m_nivel > 0) {
            sqlite3_exec(m_ws.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_ws.m_nivel = 0;
            ++m_ws.m_geracao;
        }
        const QByteArray sql = "DETACH DATABASE \"" + m_esquema.toUtf8() + "\"";
        // Errors from the rollback and the detach are ignored, as fecha is noexcept.
        sqlite3_exec(m_ws.m_db, sql.constData(), nullptr, nullptr, nullptr);
    }
    m_aberto = false;
    m_caminho.clear();
    m_trava.libera();
}

std::shared_ptr<detalhe::Cursor> Banco::prepara(const QString& sql, const Parametros& p, bool registra,
                                                bool liga) {
    // The text is recorded before the open check, so even a refused call leaves it. With liga, the
    // parameters are written into it through TextoSQL.
    if (registra)
        ultimoSQL = liga ? TextoSQL(sql, p) : sql;
    exigeAberto();
    auto c = std::make_shared<detalhe::Cursor>();
    c->db = m_ws.m_db;
    const QByteArray u = sql.toUtf8();
    const char* resto = nullptr;
    // resto ends up pointing just past the first statement.
    const int rc = sqlite3_prepare_v2(c->db, u.constData(), int(u.size()), &c->st, &resto);
    if (rc != SQLITE_OK)
        Lanca(c->db, rc);
    // Text holding only blanks or comments compiles to no statement.
    if (!c->st)
        throw Erro(erros::ErroBanco, QStringLiteral("Instrução vazia."));
    if (resto && *resto) {
        // One statement per call: text after the first statement is never run.
        for (const char* q = resto; *q; ++q) {
            // Only blanks and semicolons may follow: "SELECT 1; " passes, while "SELECT 1; SELECT
            // 2" is refused.
            if (!QChar::isSpace(uchar(*q)) && *q != ';')
                throw Erro(erros::ErroBanco, QStringLiteral("Só uma instrução por vez."));
        }
    }
    if (liga)
        Liga(c->db, c->st, p);
    // For columns Id, id and Nome the keys become id→0 and nome→2, then the spellings Id→0 and
    // Nome→2. The second column, id, is reachable only by its position.
    const int n = sqlite3_column_count(c->st);
    for (int i = 0; i < n; ++i)
        c->nomes << Utf8(sqlite3_column_name(c->st, i));
    // From the last to the first, so that of two columns of one name the first is found.
    for (int i = n - 1; i >= 0; --i)
        c->indices.insert(c->nomes[i].toLower(), i);
    // The names as spelt, each for the first column of its name: found without lower-casing.
    for (int i = 0; i < n; ++i)
        if (c->indices.value(c->nomes[i].toLower()) == i && !c->indices.contains(c->nomes[i]))
            c->indices.insert(c->nomes[i], i);
    return c;
}

int Banco::executa(const QString& sql, const Parametros& p) {
    auto c = prepara(sql, p, true);
    // Steps until the cursor reports its end. The count returned is sqlite3_changes, the rows
    // changed by the connection's most recent INSERT, UPDATE or DELETE.
    c->passo();
    while (!c->fim)
        c->passo();
    return sqlite3_changes(c->db);
}

Consulta Banco::consulta(const QString& sql, const Parametros& p) {
    auto c = prepara(sql, p, true);
    // The first row is read at once, and the cursor stays open. It is kept as a weak pointer, with
    // expired ones pruned on each new query, so that closing the database closes it too.
    c->passo();
    std::erase_if(m_cursores, [](const auto& w) { return w.expired(); });
    m_cursores.push_back(c);
    return Consulta(c);
}

Consulta Banco::instantaneo(const QString& sql, const Parametros& p) {
    auto c = prepara(sql, p, true);
    const int n = int(c->nomes.size());
    // Every row is copied into memory and the statement finalized at once, so the result outlives
    // the statement. fim is true from the start when no row came back.
    for (c->passo(); !c->fim; c->passo()) {
        QList<detalhe::Campo> linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i)
            linha << LeCampo(c->st, i);
        c->linhas << linha;
    }
    c->finaliza();
    c->instantaneo = true;
    c->fim = c->linhas.isEmpty();
    std::erase_if(m_cursores, [](const auto& w) { return w.expired(); });
    m_cursores.push_back(c);
    return Consulta(c);
}

QVariant Banco::escalar(const QString& sql, const Parametros& p) {
    auto c = prepara(sql, p, true);
    c->passo();
    // No row, or a statement with no columns, gives a null QVariant; otherwise the value is the
    // first column of the first row, read through Consulta.
    if (c->fim || sqlite3_column_count(c->st) == 0)
        return {};
    Consulta leitor(c);
    return leitor.valor(0);
}

qint64 Banco::ultimoId() const {
    exigeAberto();
    // The rowid of the connection's last insert, whichever attached database it went to.
    return sqlite3_last_insert_rowid(m_ws.m_db);
}

namespace {
// Rows of a query on the structure of the database, as texts; not recorded as the last SQL.
QList<QStringList> LeEstrutura(sqlite3* db, const QByteArray& sql, const QList<QByteArray>& args) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc != SQLITE_OK)
        Lanca(db, rc);
    // Arguments are bound as text in order, starting at parameter 1.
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

QString Banco::definicao(const QString& tabela) {
    exigeAberto();
    // Names are compared without regard to case, as SQLite itself compares them.
    const auto l = LeEstrutura(m_ws.m_db,
                               "SELECT sql FROM \"" + m_esquema.toUtf8() +
                                   "\".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                               {tabela.toUtf8()});
    // An unknown table gives an empty string.
    return l.isEmpty() ? QString() : l.first().value(0);
}

QStringList Banco::definicoesIndices(const QString& tabela) {
    exigeAberto();
    QStringList r;
    // sql IS NOT NULL leaves out the automatic indexes SQLite makes for UNIQUE and PRIMARY KEY
    // constraints.
    for (const QStringList& l :
         LeEstrutura(m_ws.m_db,
                     "SELECT sql FROM \"" + m_esquema.toUtf8() +
                         "\".sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
                         "tbl_name = ? COLLATE NOCASE",
                     {tabela.toUtf8()}))
        r << l.value(0);
    return r;
}

bool Banco::existeTabela(const QString& tabela) {
    exigeAberto();
    sqlite3_stmt* st = nullptr;
    // Views count as tables here.
    const QByteArray sql = "SELECT 1 FROM \"" + m_esquema.toUtf8() +
                           "\".sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE";
    int rc = sqlite3_prepare_v2(m_ws.m_db, sql.constData(), -1, &st, nullptr);
    if (rc != SQLITE_OK)
        Lanca(m_ws.m_db, rc);
    const QByteArray t = tabela.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    // SQLITE_ROW means a match and SQLITE_DONE none; any other code raises.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Lanca(m_ws.m_db, rc);
    return rc == SQLITE_ROW;
}

bool Banco::existeCampo(const QString& campo, const QString& tabela) {
    const QStringList c = campos(tabela);
    // A table with no columns is a missing table, so it raises item not found instead of returning
    // false.
    if (c.isEmpty())
        throw Erro(erros::ItemNaoEncontrado, QStringLiteral("Item não encontrado nesta coleção: ") + tabela);
    return c.contains(campo, Qt::CaseInsensitive);
}

int Banco::consultasAbertas() const {
    int n = 0;
    for (const auto& w : m_cursores) {
        // Counts only cursors that are still alive and still open.
        if (auto c = w.lock(); c && c->aberto)
            ++n;
    }
    return n;
}

void Banco::fechaConsultas() noexcept {
    for (const auto& w : m_cursores) {
        if (auto c = w.lock())
            c->fecha();
    }
    // The weak list is emptied once every live cursor has been closed.
    m_cursores.clear();
}

} // namespace zub
