// The web-gateway queries: the lists of notes under audit ("A") and of references under appeal
// ("R") that the insurer's web gateway gives, page by page, over HTTPS with the peer's
// certificate and host verified. Each page is appended to the list file that the audit and
// appeal windows read.
//
// Settings: the gateway's address (set in the options window, kept in the user's settings
// store), the certificate authorities to trust and the time limit of a page (the settings store);
// the values of the gateway that the insurer delivers and the program does not carry (the
// ticket's multipliers, the provider served through page files) come from the file
// "servicoweb.conf" in the program folder, beside qnt500.conf, group [ServicoWeb] (a value the
// file lacks is looked for in the settings store under the same key; a file that is there is
// checked whole before any of its values is used, see LeValoresServicoWeb):
//     ServicoWeb/Endereco                 "https://host[:porta]" (only https is accepted)
//     ServicoWeb/CertificadosCA           a file of trusted authorities (empty: the system's)
//     ServicoWeb/TempoLimite              seconds a page may take (30 when unset)
//     ServicoWeb/MultiplicadorSorteio     the ticket's multiplier of the random number
//     ServicoWeb/MultiplicadorPrestador   the ticket's multiplier of the provider key
//     ServicoWeb/PrestadorPaginas         the 8-digit provider key served through page files
//
// Error style: every failure is shown to the user here; the result says whether the list is
// whole.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zub {

inline constexpr const char* ChaveEnderecoServicoWeb = "ServicoWeb/Endereco";
inline constexpr const char* ChaveCertificadosServicoWeb = "ServicoWeb/CertificadosCA";
inline constexpr const char* ChaveTempoServicoWeb = "ServicoWeb/TempoLimite";
inline constexpr const char* ChaveMultiplicadorSorteio = "ServicoWeb/MultiplicadorSorteio";
inline constexpr const char* ChaveMultiplicadorPrestador = "ServicoWeb/MultiplicadorPrestador";
inline constexpr const char* ChavePrestadorPaginas = "ServicoWeb/PrestadorPaginas";

// The gateway's program on its host.
inline constexpr const char* CaminhoServicoWeb = "/cgi-bin/orbisca2.cgi";

// Pages appended by the queries (the audit and appeal windows set it to 0 before a query).
extern int iQtdPaginasLista;
// The random number of the last ticket, five digits.
extern QString sRndTicket;

// The provider key of the queries: provider type "00" and provider code "000000".
QString ChavePrestadorServicoWeb();

inline constexpr const char* NomeConfiguracaoServicoWeb = "servicoweb.conf";
// The file of the gateway's delivered values: the program folder's servicoweb.conf.
QString CaminhoConfiguracaoServicoWeb();
// The gateway's delivered values as the queries use them.
struct ValoresServicoWeb {
    qint64 multiplicadorSorteio = 0; // 0: given nowhere
    qint64 multiplicadorPrestador = 0;
    QString prestadorPaginas; // "": given nowhere
    // Not empty when the file or a stored value cannot be used: the message that names the file
    // and the line (or the stored key) and says what is wrong; the values are then left unset.
    QString erro;
};
// Reads servicoweb.conf when the program folder has one, and takes each value it does not give
// from the settings store. The file gets the checks of the library's settings file: a regular
// file (never a folder, a FIFO or a device) of at most 1 MiB, not empty, with no control
// character in a line; a UTF-8 BOM at its start is skipped. Each of its lines is blank, a comment
// (";" or "#"), the group line [ServicoWeb] or, inside that group, Name=value with one of the
// names above given once and a value of its form: a multiplier a whole number above zero in
// digits only, the page-file provider 8 digits. A stored value gets the same value checks.
ValoresServicoWeb LeValoresServicoWeb();
// What the user is told when values are missing (`faltam`: their names in the file's group):
// which, in which file and group, and how a line looks.
QString AvisoValoresServicoWeb(const QStringList& faltam);

// Draws a new sRndTicket and returns the ticket: twelve digits tying the random number to the
// provider key. Multipliers not configured are told in one message that says where they go, and
// values that cannot be used (LeValoresServicoWeb's erro) in one that says what is wrong; the
// result is then empty.
QString geraTicketReanalise();

// The request text of a page of list `tipo`.
QString TextoPedidoServicoWeb(const QString& tipo, const QString& ticket, const QString& rnd,
                              const QString& continuacao);

struct ResultadoLista {
    // The last page said there is no more: the list file holds the whole list.
    bool completa = false;
    int paginas = 0;
};

// The gateway's address as the options window shows and stores it ("" when unset).
QString EnderecoServicoWeb();
// Empty when `endereco` can be stored: blank (no gateway) or "https://host[:porta]" with at most
// "/" after it; else the message that says the form it must take.
QString ConfereEnderecoServicoWeb(const QString& endereco);
// Stores the address (trimmed; blank removes it). Raises zub::Erro when the settings cannot be
// written.
void GravaEnderecoServicoWeb(const QString& endereco);

// Fetches the whole list `tipo` ("A" audit, anything else appeal) into its list file, deleted
// first. A status other than 200, a time-out, a certificate or connection failure ends the
// query with its message, keeping the pages already written. Callers that replace what they
// store act only on a complete list.
// `continuar`, when given, is asked often while a page is on its way (and may keep a window
// repainted); false stops the query at once, keeping the pages already written, without a
// message. Each page keeps its time limit.
ResultadoLista ListaNotasPDFSolicitadas(const QString& tipo, const std::function<bool()>& continuar = {});

// The Portuguese words for a failure of libcurl (`codigo`, a CURLcode) of the connection, the
// name resolution, the time limit or the certificate; "" for the others.
QString FalhaConexaoWeb(int codigo);

} // namespace zub
