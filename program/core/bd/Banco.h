// One database of the workspace: opening it with its presence lock, running statements with
// bound parameters, opening recordsets and reading its structure.
#pragma once

#include "plataforma/TravaPresenca.h"
#include "program/core/bd/Consulta.h"
#include "program/core/bd/Espaco.h"
#include "program/core/bd/Valor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace zub {

namespace detalhe {
struct Cursor;
} // namespace detalhe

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
    // Raises 3265 when the table does not exist.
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

} // namespace zub
