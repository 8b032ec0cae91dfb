#include "program/transmission/FalhaServidor.h"

#include "program/transmission/PonteNubrixel.h"

namespace zub {

namespace {

// The failures of the connection and of the exchange, in the words of the library's table of
// codes (the codes that the file transfers return).
struct PalavrasCodigo {
    int codigo;
    const char* texto;
};
constexpr PalavrasCodigo kPalavrasConexao[] = {
    {12, "Tamanho de mensagem invalido"},
    {15, "Ocorreu erro na inicializacao do TCP/IP"},
    {16, "Nao foi possivel obter o endereco IP do gerenciador da rede"},
    {17, "Ocorreu erro na criacao do Socket TCP/IP"},
    {18, "Nao foi possivel estabelecer conexao"},
    {19, "Ocorreu um erro de transmissao no envio da mensagem"},
    {20, "Ocorreu um erro na selecao da mensagem de retorno"},
    {21, "Ocorreu um erro na recepcao da mensagem de retorno"},
    {22, "Houve perda de sincronismo na recepcao da mensagem"},
    {24, "Ocorreu erro na conexao com a proxy"},
    {34, "Nao foi possivel obter o endereco IP desta maquina"},
    {100, "Ocorreu time-out na transacao"},
    {101, "Sistema temporariamente indisponivel, tente mais tarde"},
};

} // namespace

bool FalhaAoAlcancarServidor(int codigo) {
    return !ConselhoConexao(codigo).isEmpty();
}

QString TextoCodigoServidor(int codigo, const QString& textoBiblioteca) {
    for (const PalavrasCodigo& p : kPalavrasConexao)
        if (p.codigo == codigo)
            return QString::number(codigo).rightJustified(3, QLatin1Char('0')) + QLatin1Char(' ') +
                   QLatin1String(p.texto);
    return textoBiblioteca.trimmed();
}

QString TextoFalhaServidor(int codigo, const QString& textoBiblioteca, bool conselho) {
    return QStringLiteral("Ocorreu o erro Nubrixel: ") + TextoCodigoServidor(codigo, textoBiblioteca) +
           (conselho ? ConselhoConexao(codigo) : QString());
}

} // namespace zub
