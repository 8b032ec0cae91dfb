// The schema of both databases, in code: every table and column of the configuration
// database and of a provider database, the ones the opening adds to older databases marked
// as such. From it the first start makes the empty databases of the data folder: the
// configuration database "Dados/ZubCustomiza.mdb" and the provider template
// "Dados/ZubWin.Mdb" (which carries the layout before any upgrade, so that the first
// opening of a provider's copy brings it up to date).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zub {

enum class TipoCampo { Texto, Inteiro, Real, Booleano, DataHora };

struct CampoEsquema {
    QString nome;
    TipoCampo tipo;
    int tamanho = 0;          // texts: the most characters
    QString padrao;           // SQL default, empty for none
    bool atualizacao = false; // added by the opening, not in the template
};

struct TabelaEsquema {
    QString nome;
    QList<CampoEsquema> campos;
    QStringList chave;         // primary key, empty for none
    QList<QStringList> unicos; // unique indexes
    bool atualizacao = false;  // created by the opening, not in the template
};

// The declared SQL type of a column kind: TEXT(n) for texts (SQLite keeps leading zeros of
// a TEXT column), INTEGER for whole numbers and Booleans (1/0), REAL, TEXT for ISO dates.
QString DeclaracaoTipo(TipoCampo tipo, int tamanho);

const QList<TabelaEsquema>& EsquemaConfiguracao();
const QList<TabelaEsquema>& EsquemaPrestador();
const TabelaEsquema* AchaTabela(const QList<TabelaEsquema>& esquema, const QString& nome);

// "CREATE TABLE <esquema>.<nome> (...)" with every column of the table (those of the
// upgrades too when `comAtualizacoes`). `esquema` empty: unqualified.
QString SqlCriaTabela(const TabelaEsquema& t, const QString& esquema, bool comAtualizacoes);
QStringList SqlCriaIndices(const TabelaEsquema& t, const QString& esquema);

// Makes a database file from the schema, atomically (built beside it, then renamed into
// place), owner-only, with the insurer's delivered data (Entrega.h): the configuration
// database its provider types, Geral rows and code lists; the provider template the words of
// Preposicoes and the disease codes when the insurer's list is delivered. Raises the database errors; an
// existing file is refused (58).
void CriaModeloConfiguracao(const QString& caminho);
void CriaModeloPrestador(const QString& caminho);

// The data folder of the program folder ("Dados/"), and its two empty databases.
QString PastaDados();
QString ModeloConfiguracao();
QString ModeloPrestador();
// First start: makes the data folder (owner-only) and each of its two databases that is
// missing, with the permissions the data folder gives (it may have been made group-shared).
// True when it made something.
bool CriaBancosIniciais();

} // namespace zub
