#include "program/transmission/FalhaServidor.h"

#include "program/transmission/ConfiguracaoQnt500.h"

namespace zub {

namespace {

// Every code the program treats apart, in one table: the words of the library's table of codes for
// the failures of the connection and of the exchange (the file transfers return them), whether trying
// again can make it pass, whether the connection could not be made at all (the library has tried it
// three times already), whether the clerk is told to check the connection, and whether it refuses the
// resume of a send (the server's "finished or unknown", the library's refusal of its kept files).
constexpr CodigoServidor kCodigos[] = {
    // code, words, retry, no connection, advice, refuses a resume
    {2, nullptr, true, false, true, false}, // service not available
    {12, "Tamanho de mensagem invalido", false, false, false, false},
    {15, "Ocorreu erro na inicializacao do TCP/IP", false, false, false, false},
    {16, "Nao foi possivel obter o endereco IP do gerenciador da rede", true, true, true, false},
    {17, "Ocorreu erro na criacao do Socket TCP/IP", false, false, false, false},
    {18, "Nao foi possivel estabelecer conexao", true, true, true, false},
    {19, "Ocorreu um erro de transmissao no envio da mensagem", true, false, false, false},
    {20, "Ocorreu um erro na selecao da mensagem de retorno", true, false, true, false},
    {21, "Ocorreu um erro na recepcao da mensagem de retorno", true, false, true, false},
    {22, "Houve perda de sincronismo na recepcao da mensagem", true, false, false, false},
    {24, "Ocorreu erro na conexao com a proxy", true, true, true, false},
    {34, "Nao foi possivel obter o endereco IP desta maquina", false, false, false, false},
    {100, "Ocorreu time-out na transacao", true, false, true, false},
    {101, "Sistema temporariamente indisponivel, tente mais tarde", true, false, true, false},
    {500, nullptr, true, false, true, false},  // the service has problems at the moment
    {506, nullptr, false, false, false, true}, // the library's sealed file is missing
    {513, nullptr, false, false, false, true}, // the library's restart file is missing
    {515, nullptr, false, false, false, true}, // the library's restart file cannot be read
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
               QLatin1String(c->texto);
    return textoBiblioteca.trimmed();
}

QString TextoFalhaServidor(int codigo, const QString& textoBiblioteca, bool conselho) {
    return QStringLiteral("Ocorreu o erro Nubrixel: ") + TextoCodigoServidor(codigo, textoBiblioteca) +
           (conselho ? ConselhoConexao(codigo) : QString());
}

} // namespace zub
