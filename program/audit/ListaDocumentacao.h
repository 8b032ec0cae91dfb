// The audit list (notes whose documentation the insurer asks for, table Auditoria) and the
// appeal list (references under electronic appeal, table Reanalise): the reading of the list
// file that the web-gateway query left, its merge into the table and the rows the window shows.
//
// Error style: the reading's refusals (empty file, the service's message, missing tags) are
// shown here and leave the table untouched; file and database failures raise zub::Erro.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zub {

enum class TipoLista { Auditoria, Reanalise };

// The most records the lookup reading merges.
inline constexpr int LimiteRegistrosLista = 500;

// One row of the window's list: its table key and its twelve columns, as shown. Column 0 is the
// associated PDF name, column 1 the sent mark.
struct LinhaLista {
    QString chave;
    QStringList colunas;

    const QString& pdf() const { return colunas.at(0); }
    const QString& enviado() const { return colunas.at(1); }
    // Not sent and with a PDF name: a row the transmission takes.
    bool aEnviar() const { return !pdf().isEmpty() && enviado().isEmpty(); }
};
using LinhasLista = QList<LinhaLista>;

struct FiltrosLista {
    QString nota{};     // note number
    QString mesAno{};   // mmyyyy
    QString terceiro{}; // audit: report number; appeal: matrícula
    bool filtrado = false;
};

struct LeituraLista {
    bool lida = false; // the header checks passed (the table was worked on)
    bool chegouAoFim = false;
    LinhasLista linhas;
    QString pendencias; // the pending label with the list's date and time
    QString total;      // empty when the reading stopped before the fill
    QString totalPDF;
    int contaAssociados = 0;
};

// How the window's query of the list at the web gateway ended.
struct ConsultaLista {
    bool feita = false;     // the gateway was asked (false: the list file as it stands)
    bool completa = false;  // the last page said there is no more
    bool cancelada = false; // the user stopped it
    int paginas = 0;        // pages written into the list file
};

// Why the list could not be brought up to date by query `c`, in words for the pending label;
// empty when it was (or when no query was made).
QString MotivoListaDesatualizada(const ConsultaLista& c);

// Names that differ between the twins.
QString TabelaLista(TipoLista t);
QString ChaveLista(TipoLista t);
QString ArquivoLista(TipoLista t); // the list file of the query
QStringList TitulosColunas(TipoLista t);
QString TextoPendencias(TipoLista t); // design text of the pending label
QString TextoTotalPDF(TipoLista t);   // "Total de notas com PDF associado: "
// A count as the labels write it: one blank for the sign, then the digits.
QString NumeroComSinal(qint64 n);

// Reads the list file, merges its records into the table and returns the table's rows as the
// window shows them. Stored rows the list no longer holds are deleted only by an unfiltered
// reading of a complete download (`listaCompleta`) that reached the end of the list.
LeituraLista LeListaNaTela(TipoLista t, const FiltrosLista& f, bool listaCompleta);
// The same after the window's query `c`. A query that did not bring the whole list is said in
// the pending label with its reason: a list file it left in part is read as above; when it left
// none, the table is not touched and its rows are shown as they stand (those that pass the
// filters), nothing new among them.
LeituraLista LeListaNaTela(TipoLista t, const FiltrosLista& f, const ConsultaLista& c);

// The number a report number stands for (leading digits after blanks); none when it has no
// digit.
bool NumeroRelatorio(const QString& texto, qint64& numero);

} // namespace zub
