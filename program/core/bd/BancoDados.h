// The program's thin layer over SQLite: the workspace (one connection) in which the
// configuration database is the main file and the provider database is attached, so that one
// transaction spans both; statements with bound parameters only; recordsets with typed
// getters; transactions that roll back unless confirmed.
//
// Error style: every failure raises zub::Erro with the database engine's old error numbers
// (3024 missing file, 3049 damaged file, 3045/3051 exclusive use, 3078 missing table or
// column, 3022 duplicate key, ...). Every statement the program runs is written into
// `ultimoSQL` before it runs, with its parameters shown in place and secrets masked.
//
// Table and column names never come from outside: callers build SQL text only from names
// fixed in the code and pass every value as a parameter ('?').
#pragma once

#include "plataforma/Erro.h"
#include "plataforma/TravaPresenca.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zub {

// Error numbers of the database work beyond those of Erro.h.
namespace erros {
inline constexpr int UsoInvalidoNulo = 94;
inline constexpr int ErroBanco = 3000;
inline constexpr int SemRegistroAtual = 3021;
inline constexpr int SomenteLeitura = 3027;
inline constexpr int SemTransacao = 3034;
inline constexpr int ErroDisco = 3043;
inline constexpr int BancoBloqueado = 3260;
inline constexpr int ItemNaoEncontrado = 3265;
inline constexpr int CampoNulo = 3314;
inline constexpr int RegraValidacao = 3317;
inline constexpr int ObjetoInvalido = 3420;
} // namespace erros

// A value bound to a '?' of a statement. Texts stay texts (leading zeros survive), Booleans
// are 1/0, dates are ISO-8601 text ("2026-12-12", "2026-12-12T10:30:00"), an invalid date or
// an empty optional is Null. A secret (a password) runs like any text but shows as "*****"
// in the last-SQL record.
class Valor {
public:
    enum class Tipo { Nulo, Inteiro, Real, Texto };

    Valor() = default;
    Valor(std::nullptr_t) {}
    Valor(std::nullopt_t) {}
    Valor(bool b) : m_tipo(Tipo::Inteiro), m_inteiro(b ? 1 : 0) {}
    Valor(int i) : m_tipo(Tipo::Inteiro), m_inteiro(i) {}
    Valor(unsigned i) : m_tipo(Tipo::Inteiro), m_inteiro(i) {}
    Valor(long i) : m_tipo(Tipo::Inteiro), m_inteiro(i) {}
    Valor(long long i) : m_tipo(Tipo::Inteiro), m_inteiro(i) {}
    Valor(double d) : m_tipo(Tipo::Real), m_real(d) {}
    Valor(const QString& s) : m_tipo(Tipo::Texto), m_texto(s) {}
    Valor(const char* s) : m_tipo(Tipo::Texto), m_texto(QString::fromUtf8(s)) {}
    Valor(const QDate& d);
    Valor(const QDateTime& d);
    template <class T> Valor(const std::optional<T>& o) : Valor(o ? Valor(*o) : Valor()) {}

    static Valor Segredo(const QString& s);

    Tipo tipo() const { return m_tipo; }
    qint64 inteiro() const { return m_inteiro; }
    double real() const { return m_real; }
    const QString& texto() const { return m_texto; }
    bool secreto() const { return m_secreto; }
    // As the value appears in the last-SQL record.
    QString comoSql() const;

private:
    Tipo m_tipo = Tipo::Nulo;
    qint64 m_inteiro = 0;
    double m_real = 0;
    QString m_texto;
    bool m_secreto = false;
};

using Parametros = QList<Valor>;

// Date and date-time texts as stored.
QString TextoData(const QDate& d);
QString TextoDataHora(const QDateTime& d);
// Reads either form back; an invalid result for anything else.
QDateTime LeDataHora(const QString& texto);

// The statement as the error window shows it: each '?' outside quotes replaced by its value.
QString TextoSQL(const QString& sql, const Parametros& p);

class Espaco;
class Banco;
class Consulta;

namespace detalhe {
struct Campo {
    Valor::Tipo tipo = Valor::Tipo::Nulo;
    qint64 i = 0;
    double d = 0;
    QString s;
};
struct Cursor;
} // namespace detalhe

// A column by position (from 0) or by name (without regard to case, as the old engine).
class Coluna {
public:
    Coluna(int indice) : m_indice(indice) {}
    Coluna(const char* nome) : m_nome(QString::fromUtf8(nome)) {}
    Coluna(const QString& nome) : m_nome(nome) {}
    int indice() const { return m_indice; }
    const QString& nome() const { return m_nome; }

private:
    int m_indice = -1;
    QString m_nome;
};

// Typed reading of the current row. The getters without a default raise error 94 on Null
// (the old "invalid use of Null"); those with one give it for Null. A text that is not a
// number read as a number raises 13. Reading past the last row raises 3021; reading a closed
// recordset raises 3420.
class Linha {
public:
    bool nulo(const Coluna& c) const;
    QString texto(const Coluna& c) const;
    QString texto(const Coluna& c, const QString& seNulo) const;
    std::optional<QString> textoOuNulo(const Coluna& c) const;
    qint64 inteiro(const Coluna& c) const;
    qint64 inteiro(const Coluna& c, qint64 seNulo) const;
    double real(const Coluna& c) const;
    double real(const Coluna& c, double seNulo) const;
    bool booleano(const Coluna& c) const;
    bool booleano(const Coluna& c, bool seNulo) const;
    QDate data(const Coluna& c) const;
    QDateTime dataHora(const Coluna& c) const;
    // Null as an invalid QVariant; integers as qlonglong, reals as double, texts as QString.
    QVariant valor(const Coluna& c) const;

    int colunas() const;
    QString nomeColuna(int i) const;

protected:
    Linha() = default;
    detalhe::Campo campo(const Coluna& c) const;
    int indice(const Coluna& c) const;
    std::shared_ptr<detalhe::Cursor> m_cursor;
};

// A recordset: opened on its first row (fim() when there is none), moved with proxima(), as
// the old forward-only cursor. A snapshot (Banco::instantaneo) reads every row at opening, so
// the caller may change the same table while it walks the rows. It stays counted as open on
// its database until fecha() or its destruction; FechaRecordSet closes the provider's.
//
//     for (const Linha& l : bdPrestador.consulta("SELECT Nome FROM NotaLan25 WHERE Lote = ?", {lote}))
//         nomes << l.texto("Nome", QString());
class Consulta : public Linha {
public:
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;
    Consulta(Consulta&&) noexcept = default;
    Consulta& operator=(Consulta&&) noexcept = default;
    ~Consulta();

    bool fim() const;
    void proxima();
    void fecha();
    bool aberta() const;

    class Iterador {
    public:
        using value_type = Linha;
        using difference_type = std::ptrdiff_t;
        const Linha& operator*() const { return *m_c; }
        Iterador& operator++() {
            m_c->proxima();
            return *this;
        }
        bool operator==(const Iterador& o) const { return fimAqui() == o.fimAqui(); }

    private:
        friend class Consulta;
        explicit Iterador(Consulta* c) : m_c(c) {}
        bool fimAqui() const { return !m_c || m_c->fim(); }
        Consulta* m_c;
    };
    Iterador begin() { return Iterador(this); }
    Iterador end() { return Iterador(nullptr); }

private:
    friend class Banco;
    explicit Consulta(std::shared_ptr<detalhe::Cursor> c) { m_cursor = std::move(c); }
};

// The workspace: one SQLite connection. Its first database is the main file; the others are
// attached to it. Nested transactions become savepoints.
class Espaco {
public:
    Espaco() = default;
    ~Espaco();
    Espaco(const Espaco&) = delete;
    Espaco& operator=(const Espaco&) = delete;

    bool aberto() const { return m_db != nullptr; }
    // Closes every database of the workspace (an open transaction is rolled back).
    void fecha() noexcept;
    int nivelTransacao() const { return m_nivel; }
    sqlite3* conexao() const { return m_db; }

private:
    friend class Banco;
    friend class Transacao;
    void registra(Banco* b);
    void esquece(Banco* b);
    void executaInterno(const char* sql);
    sqlite3* m_db = nullptr;
    std::vector<Banco*> m_bancos;
    int m_nivel = 0;
    unsigned m_geracao = 0;
};

// One database of a workspace: the main file ("main") or an attached one (its schema name).
class Banco {
public:
    Banco(Espaco& ws, QString esquema);
    ~Banco();
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;

    // Opens an existing file shared, for reading and writing, and takes the presence lock
    // beside it. Missing file: 3024; held exclusively by another program: 3045; not a
    // database or damaged: 3049; no permission: 3051. The main database opens the connection;
    // an attached one needs the main database open.
    void abre(const QString& caminho);
    // Closes the database and every recordset open on it; releases the presence lock.
    void fecha() noexcept;
    bool aberto() const { return m_aberto; }
    const QString& caminho() const { return m_caminho; }
    const QString& esquema() const { return m_esquema; }
    Espaco& espaco() const { return m_ws; }

    // Runs a statement that returns no rows; the number of rows it changed.
    int executa(const QString& sql, const Parametros& p = {});
    // A forward-only recordset, and a snapshot that reads all rows at opening.
    Consulta consulta(const QString& sql, const Parametros& p = {});
    Consulta instantaneo(const QString& sql, const Parametros& p = {});
    // The first column of the first row; an invalid QVariant when there is no row or Null.
    QVariant escalar(const QString& sql, const Parametros& p = {});
    qint64 ultimoId() const;

    // Structure of this database (not recorded as the last SQL).
    bool existeTabela(const QString& tabela);
    // Raises 3265 when the table does not exist, as the old table collection did.
    bool existeCampo(const QString& campo, const QString& tabela);
    QStringList campos(const QString& tabela);
    struct InfoCampo {
        QString nome;
        QString tipo;
        bool naoNulo = false;
        QString padrao; // SQL text of the default, empty for none
        int chave = 0;  // position in the primary key (from 1), 0 outside it
    };
    QList<InfoCampo> infoCampos(const QString& tabela);
    // The CREATE statement of a table, and those of its own indexes, as stored.
    QString definicao(const QString& tabela);
    QStringList definicoesIndices(const QString& tabela);

    int consultasAbertas() const;
    // Closes every recordset still open on this database.
    void fechaConsultas() noexcept;

private:
    friend class Espaco;
    std::shared_ptr<detalhe::Cursor> prepara(const QString& sql, const Parametros& p, bool registra);
    void exigeAberto() const;
    void abreNaConexao();
    void marcaFechado() noexcept;

    Espaco& m_ws;
    QString m_esquema;
    QString m_caminho;
    bool m_aberto = false;
    TravaPresenca m_trava;
    std::vector<std::weak_ptr<detalhe::Cursor>> m_cursores;
};

// A transaction of the workspace, rolled back unless confirmed. Inside another one it is a
// savepoint: its confirmation keeps its work for the outer transaction to commit or undo.
// The outermost one takes the write lock of a file when it first writes to it, waiting a few
// seconds for another workstation's transaction on that file; after that, 3260.
class Transacao {
public:
    explicit Transacao(Espaco& ws);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void confirma();
    void desfaz();
    bool ativa() const { return m_ativa; }
    Espaco& espaco() const { return m_ws; }

private:
    Espaco& m_ws;
    int m_nivel;
    unsigned m_geracao;
    bool m_ativa = true;
};

// The error for a SQLite result code, by the old engine's numbers.
Erro ErroSqlite(int codigo, const QString& mensagem);

// Opens a file as a lone connection outside the workspace: for building, checking and
// copying database files. `cria` allows a new file.
class ConexaoAvulsa {
public:
    ConexaoAvulsa(const QString& caminho, bool cria, bool somenteLeitura = false);
    ~ConexaoAvulsa();
    ConexaoAvulsa(const ConexaoAvulsa&) = delete;
    ConexaoAvulsa& operator=(const ConexaoAvulsa&) = delete;
    void executa(const QString& sql, const Parametros& p = {});
    // Every row of a query, as texts (Null as an empty text).
    QList<QStringList> linhas(const QString& sql, const Parametros& p = {});
    sqlite3* conexao() const { return m_db; }
    void fecha();

private:
    sqlite3* m_db = nullptr;
};

} // namespace zub
