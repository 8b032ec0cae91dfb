#include "program/transmission/FalhaServidor.h"

#include "program/transmission/ConfiguracaoQnt500.h"

namespace zub {

namespace {

// Every code the program treats apart, in one table: the program's own words, accented, for the codes of
// the failures of the connection and of the exchange (the library's table, which the file transfers and
// the C interface keep as they are, has them without accents) and for a file in use, whether trying
// again can make it pass, whether the connection could not be made at all (the library has tried it
// three times already), whether the clerk is told to check the connection, and whether it refuses the
// resume of a send (the server's "finished or unknown", the library's refusal of its kept files).
constexpr CodigoServidor kCodigos[] = {
    // code, words, retry, no connection, advice, refuses a resume
    {2, nullptr, true, false, true, false}, // service not available
    {12, "Tamanho de mensagem inválido", false, false, false, false},
    {15, "Ocorreu erro na inicialização do TCP/IP", false, false, false, false},
    {16, "Não foi possível obter o endereço IP do gerenciador da rede", true, true, true, false},
    {17, "Ocorreu erro na criação do Socket TCP/IP", false, false, false, false},
    {18, "Não foi possível estabelecer conexão", true, true, true, false},
    {19, "Ocorreu um erro de transmissão no envio da mensagem", true, false, false, false},
    {20, "Ocorreu um erro na seleção da mensagem de retorno", true, false, true, false},
    {21, "Ocorreu um erro na recepção da mensagem de retorno", true, false, true, false},
    {22, "Houve perda de sincronismo na recepção da mensagem", true, false, false, false},
    {24, "Ocorreu erro na conexão com a proxy", true, true, true, false},
    {34, "Não foi possível obter o endereço IP desta máquina", false, false, false, false},
    {100, "Ocorreu time-out na transação", true, false, true, false},
    {101, "Sistema temporariamente indisponível, tente mais tarde", true, false, true, false},
    {500, nullptr, true, false, true, false},  // the service has problems at the moment
    {506, nullptr, false, false, false, true}, // the library's sealed file is missing
    {513, nullptr, false, false, false, true}, // the library's restart file is missing
    {515, nullptr, false, false, false, true}, // the library's restart file cannot be read
    // In use, or written while the library read it to prepare its send (then nothing went).
    {533,
     "O arquivo a ser enviado está em uso ou mudou enquanto era preparado para o envio. Transmita de novo",
     false, false, false, false},
    {557, nullptr, false, false, false, true}, // the restart file is another file's
    {562, nullptr, true, false, false, false}, // a problem in the send or receive
    {652, nullptr, false, false, false, true}, // finished or unknown to the server
    {657, nullptr, true, false, false, false}, // synchronism error in a send
};

} // namespace

const CodigoServidor* DadosCodigoServidor(int codigo) {
    for (const CodigoServidor& c : kCodigos)
        if (c.codigo == codigo)
            return &c;
    return nullptr;
}

QList<int> CodigosServidorConhecidos() {
    QList<int> r;
    for (const CodigoServidor& c : kCodigos)
        r << c.codigo;
    return r;
}

bool CodigoRetentavel(int codigo) {
    const CodigoServidor* c = DadosCodigoServidor(codigo);
    return c && c->retentavel;
}

bool FalhaDeConexao(int codigo) {
    const CodigoServidor* c = DadosCodigoServidor(codigo);
    return c && c->semConexao;
}

bool RecusaDaRetomada(int codigo) {
    const CodigoServidor* c = DadosCodigoServidor(codigo);
    return c && c->recusaRetomada;
}

QString ConselhoConexao(int codigo) {
    const CodigoServidor* c = DadosCodigoServidor(codigo);
    if (!c || !c->conselho)
        return {};
    return QStringLiteral("\n\nVerifique a conexão com a Internet, o proxy em 'Ferramentas' -> 'Opções' e o "
                          "arquivo de configuração da transmissão (") +
           CaminhoConfiguracaoQnt500() + QStringLiteral("), e tente novamente mais tarde.");
}

bool FalhaAoAlcancarServidor(int codigo) {
    const CodigoServidor* c = DadosCodigoServidor(codigo);
    return c && c->conselho;
}

QString TextoCodigoServidor(int codigo, const QString& textoBiblioteca) {
    const CodigoServidor* c = DadosCodigoServidor(codigo);
    if (c && c->texto)
        return QString::number(codigo).rightJustified(3, QLatin1Char('0')) + QLatin1Char(' ') +
               QString::fromUtf8(c->texto);
    return textoBiblioteca.trimmed();
}

QString TextoFalhaServidor(int codigo, const QString& textoBiblioteca, bool conselho) {
    return QStringLiteral("Ocorreu o erro Nubrixel: ") + TextoCodigoServidor(codigo, textoBiblioteca) +
           (conselho ? ConselhoConexao(codigo) : QString());
}

} // namespace zub
