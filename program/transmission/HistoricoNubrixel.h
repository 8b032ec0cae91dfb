// The transmission history and the return reception: the service's lists of sent, received and
// pending files, asked through the application requests of the transmission library and
// written, page after page, into the return file "qntretorno.xml"; the history list with its
// filters and sort keys; the reception of the pending files into DirDest.
//
// Error style: library results are shown to the user here; a file that cannot be written or
// read raises zub::Erro to the caller (the windows run these through Tenta).
#pragma once

#include <QList>
#include <QString>

namespace zub {

// The three queries.
inline constexpr const char* ConsultaEnviados = "qnt-arquivos-con_env";
inline constexpr const char* ConsultaRecebidos = "qnt-arquivos-con_rec";
inline constexpr const char* ConsultaPendentes = "qnt-arquivos-con_pend";

// The history list never holds more rows than this after a load.
inline constexpr int LimiteHistorico = 100;

// Sort state of the history (kept for the whole run; each query resets it to "D" and 0).
// "C" ascending, anything else descending; the column 0 "Data - Hora" ... 4 "Tipo".
extern QString sOrdemHistorico;
extern int iColunaHistorico;

// The return file in the client folder as it is now ("qntretorno.xml").
QString ArquivoRetornoAtual();

// The 10,200 characters of a query's request data, and in `tamanho` the length of its
// meaningful part (up to the last closing tag).
QString MontaDadosConsultaNubrixel(const QString& nome, int& tamanho);

// The most pages one query asks for. The service keeps sixty days of history, at most the
// hundred last files; a page carries some ten thousand characters, some fifty records as the
// service writes them. Two hundred pages hold those hundred records even at one record a page,
// and some ten thousand records at the usual size; past them the service is taken to be stuck in
// its continuation, and the return file never holds more than two million characters.
inline constexpr int LimitePaginasConsulta = 200;

// The seconds each page of a query is waited for; tests shorten it.
extern int TempoRespostaConsulta;

// How a run of a query ended.
struct ResultadoConsulta {
    int respondidos = 0; // requests answered with 1 (pages written)
    int codigo = 1;      // the library's result of the last request
    QString mensagem;    // its message buffer when it failed
    bool limite = false; // the service still had more after LimitePaginasConsulta pages
};

// Runs the query `nome` into the return file, asking page after page while the service says there
// is more, LimitePaginasConsulta pages at most; a failed request ends the run. The return file is the
// client folder's, emptied (the user's own regular file of one name, narrowed to owner-only) or made
// anew owner-only. Whenever that one cannot be made, used or written (another user's file, FIFO or
// link, a folder at its name; a client folder the user may not write in, missing, on a read-only or a
// full disk, before or during the query), what stands there stays exactly as it was (the user's own
// file written in part is left empty), the pages go to the program folder's return file instead, and
// once the query has run a plain box says why, what the query brought ("O histórico foi lido no
// arquivo ..." only when the whole list came) and a way out that exists: take the clerk's own entry
// away, free room on the disk, ask for a writable disk or for write permission. Where that is the
// installation's own road (a client folder the user may not write in, as a system-wide installation's;
// another user's entry at the name) nothing waits on the clerk: the box says so, once in the run for
// that folder and cause (told again once the folder has been used); anything else is told once in the
// clerk's work, each time it is met.
// arquivoRetornoNubrixel names the file written. Raises RecusaExplicada, worded for the clerk, when
// neither return file can be used or written; shows nothing else.
ResultadoConsulta ConsultaNubrixel(const QString& nome);
// Forgets which of the installation's roads were told in this run (a new run; tests).
void ReiniciaAvisosRetorno();

// One record of the history: its elements as they came, without surrounding blanks;
// NaoEncontradoXML for an element the record does not have.
struct RegistroHistorico {
    QString rot, data, hora, arquivo, modo, tamanho, tipo;
    // The file's name without the folders a path in "ArqDest" may carry ("/" or "\\").
    QString nomeArquivo() const;
};

// The records of a history (the return file's content), read record by record: a record opens
// with its "Rot" element and holds the elements of its tags that follow, up to the next "Rot",
// each tag once at most; an element is opened and closed on one line, with no tag inside; blanks,
// line breaks, tags of no record and elements of no record with their text (`<Status>OK</Status>`,
// closed on the same line) between elements are passed over. Anything else (text out of
// an element, a tag or an element cut, a record's element before the first "Rot" or twice in one
// record, text with no record at all) cannot be read as records: `porque` says where, and no
// record is given. The content is read in one pass: what the reading costs grows with its length,
// whatever tags it holds (an element left open any number of times on one line included).
struct LeituraHistorico {
    QList<RegistroHistorico> registros;
    QString porque;
    bool legivel() const { return porque.isEmpty(); }
};
LeituraHistorico LeHistorico(const QByteArray& conteudo);

// A history query run and read back from the return file with LeHistorico: the window and the
// send see the same records. `falta` is empty when the whole list came and was read (a first
// page answered 510 is a whole list with nothing in it); otherwise it says, for the clerk, why
// the list is not whole: the query failed, the service lost the continuation (510 after the first
// page), did not end within LimitePaginasConsulta pages, or sent what cannot be read as records.
// Raises zub::Erro when the return file cannot be written or read.
struct HistoricoServidor {
    ResultadoConsulta consulta;
    QList<RegistroHistorico> registros;
    QString falta;
};
HistoricoServidor ConsultaHistorico(const QString& nome);
// The reading of ConsultaHistorico: how the query `nome` ran, and what the return file holds.
HistoricoServidor LeConsultaHistorico(const ResultadoConsulta& consulta, const QString& nome,
                                      const QByteArray& conteudo);

// Why a history query run cannot say what the server holds (its list is not whole), for the clerk:
// the server's failure in its words, or what `falta` says; empty when the whole list came and was read.
QString HistoricoIncompleto(const HistoricoServidor& historico);
// The server could not be reached at all: the first page's request found no connection (refused,
// timed out, a name not resolved, the proxy's) after the library's own attempts, or found one that
// never answered within the request's time-out (a server that accepts and stays silent). Anything
// else that keeps the list from being whole (the server answered with a failure, lost the
// continuation, stopped answering or lost the connection after a page, sent what cannot be read) is
// not this: the server was there.
bool ServidorInalcancavel(const HistoricoServidor& historico);

// Whether the server's history of sent files lists the file `nome` (compared whole, any case,
// without the folders of the listed path): the insurer holds it (Listado: a record names it sent,
// "E" in any case), it does not (NaoListado: the whole list came, every record names its file, and
// those that name `nome` say "R"), or that cannot be known (ForaDeAlcance: the list is not whole,
// or a record that could be `nome` does not say its name or its way; `mensagem` says why). Shows
// nothing.
struct PresencaHistorico {
    enum Caso { Listado, NaoListado, ForaDeAlcance } caso = ForaDeAlcance;
    QString mensagem;
    bool semConexao = false; // out of reach because the server could not be reached (ServidorInalcancavel)
};
PresencaHistorico ArquivoNoHistorico(const QString& nome);
// What a history query run says of the file `nome`, as ArquivoNoHistorico tells it.
PresencaHistorico PresencaNoHistorico(const HistoricoServidor& historico, const QString& nome);

// One row of the history: the cells of the columns "Data - Hora", "Arquivo", "Modo",
// "Tamanho" and "Tipo".
struct LinhaHistorico {
    QString dataHora, arquivo, modo, tamanho, tipo;
    const QString& coluna(int c) const;
    bool operator==(const LinhaHistorico&) const = default;
};
using LinhasHistorico = QList<LinhaHistorico>;

// The row the window shows for a record.
LinhaHistorico LinhaDoRegistro(const RegistroHistorico& registro);

// The sort key of a cell of column `coluna`.
QString ChaveOrdenacaoHistorico(const QString& texto, int coluna);
// Sorts by `coluna`, ascending when `ordem` is "C" (any case), else descending; rows of equal
// keys keep their order.
void OrdenaLinhasHistorico(LinhasHistorico& linhas, int coluna, const QString& ordem);

// The filters of the history window: the file name contains `nome` (any case); the row's date
// is on or after `dataInicial` and on or before `dataFinal` when these are given. A date box
// that does not hold a valid date lets no row pass.
struct FiltroHistorico {
    QString nome, dataInicial, dataFinal;
    bool passa(const LinhaHistorico& linha) const;
};

// The history window without the window: its visible list (lvwArquivos), the rows of the last
// query before filtering (lvwMirror) and the filters.
class HistoricoNubrixel {
public:
    // Queries the sent files ("E", any case) or the received files (anything else) into the
    // return file and loads them (the list emptied first when `limpa`), then sorts newest
    // first and filters. The library's failures are shown, except 510 (nothing listed).
    void ConsultaHistoricoNubrixel(const QString& tipo, bool limpa);
    // Appends the records of the return file, stopping once the list holds 100 rows; a file
    // that cannot be read as records adds none, and the window says so.
    void CarregaHistorico(bool limpa);
    void CopiaHistoricoEspelho();
    // Rebuilds the list from the mirror through the filters, then sorts.
    void FiltraHistorico();
    void OrdenaHistorico();
    // A click on the title of column `coluna`: reverses the direction and sorts by it.
    void ClicaColuna(int coluna);

    FiltroHistorico filtro;
    const LinhasHistorico& arquivos() const { return m_arquivos; }
    const LinhasHistorico& espelho() const { return m_espelho; }
    // What lblNroArquivos shows.
    QString contagem() const;
    // Empty when the last queries brought their lists; otherwise that the history is not up to
    // date, and which list the server did not give, gave only in part, or gave unreadable.
    QString aviso() const;

private:
    void acrescenta(const QList<RegistroHistorico>& registros);
    LinhasHistorico m_arquivos;
    LinhasHistorico m_espelho;
    QStringList m_faltas;         // why the lists of the last queries are not whole
    bool m_mensagemFalha = false; // one of those failures was shown in a message
};

// How a reception ended: everything listed arrived, there was nothing to receive (said
// already), or the query or a file failed (shown already).
struct FimRecepcao {
    enum Como { Recebidos, Nada, Falhou } como = Nada;
    int listados = 0;
    int recebidos = 0;
};

// Queries the pending files into the return file and, when an answer arrived, receives them.
// Every failure of the query is shown with its code; nothing waiting is said once.
FimRecepcao RecebeArquivosPendentes();
// Receives into DirDest every file listed by a "Rot" element of the return file, in order; a
// failed reception (shown by the transfer) does not stop the next.
FimRecepcao RecebeArquivosListados();
// The main window's return tool: explains, checks the client folder and its parameter file,
// receives the pending files and opens the reception folder.
void RecebeRelatoriosRetorno();
// Explain and open DirBackup (sent files) or DirDest (received files).
void AbrePastaEnviados();
void AbrePastaRecebidos();

} // namespace zub
