// The application layer of the protocol: the 81-byte application header, the data part of the
// library's own requests and their catalogue, the common request path EnvRecDados (logon check,
// logon token, fixed fields, transport, the server's stop order 680), the logon with its password
// states, the values of a reply's tagged text, and the program's own application requests
// (EnvRecDadosCliAplic). Results are the message table's codes or the transport's.
#pragma once

#include "qnt500/Estado.h"
#include "qnt500/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qnt500 {

inline constexpr int TamDadosPadrao = 10'200;        // logon, authorisation query, key request, receipt
inline constexpr int TamDadosTransferencia = 99'200; // the other requests of a file transfer
inline constexpr std::size_t PosPayload = 200;
inline constexpr const char* TempoRespostaPadrao = "060";
inline constexpr const char* OrganizacaoPadrao = "NUBRIXEL";
inline constexpr const char* EnderecoZerado = "000000000000000";

inline constexpr int CodSenhaInicializada = 7;
inline constexpr int CodNaoLogado = 517;
inline constexpr int CodUsuarioSenhaInvalidos = 532;
inline constexpr int CodSenhaBloqueada = 542;
inline constexpr int CodSenhaExcluida = 543;
inline constexpr int CodSenhaDesconhecida = 544;
inline constexpr int CodTagAusente = 561;
inline constexpr int CodEncerramento = 680;
inline constexpr int CodTagQuebrada = 888;

inline constexpr const char* TextoEncerramento =
    "O Servidor Nubrixel solicitou o encerramento deste processo - Contate o Setor de Atendimento na CALDREV";

// One request of the library's catalogue: its name (data 0-39), program and transaction (header
// 3-10 and 11-18).
struct Requisicao {
    const char* nome;
    const char* programa;
    const char* transacao;
};

inline constexpr Requisicao ReqUsuarioValida{"qnt-usuario-valida", "W0QNT100", "QNT100  "};
inline constexpr Requisicao ReqTransacaoEnv{"qnt-transacao-env", "W0QNT360", "QNT360  "};
inline constexpr Requisicao ReqArquivoConIdent{"qnt-arquivo-con_ident", "W0QNT100", "QNT100  "};
inline constexpr Requisicao ReqObtemChave{"qnt-obtem-chave", "W0QNT100", "QNT100  "};
inline constexpr Requisicao ReqEnvioInicio{"qnt-envio-inicio", "W0QNT100", "QNT101  "};
inline constexpr Requisicao ReqEnvioReinicio{"qnt-envio-reinicio", "W0QNT100", "QNT101  "};
inline constexpr Requisicao ReqEnvioTransm{"qnt-envio-transm", "W0QNT100", "QNT101  "};
inline constexpr Requisicao ReqEnvioFim{"qnt-envio-fim", "W0QNT100", "QNT101  "};
inline constexpr Requisicao ReqRecepcaoInicio{"qnt-recepcao-inicio", "W0QNT100", "QNT102  "};
inline constexpr Requisicao ReqRecepcaoReinicio{"qnt-recepcao-reinicio", "W0QNT100", "QNT102  "};
inline constexpr Requisicao ReqRecepcaoTransm{"qnt-recepcao-transm", "W0QNT100", "QNT102  "};
inline constexpr Requisicao ReqRecepcaoFim{"qnt-recepcao-fim", "W0QNT100", "QNT102  "};
inline constexpr Requisicao ReqDocRecebidoAtu{"qnt-docrecebidocliente-atu", "W0QNT310", "QNT310  "};
inline constexpr Requisicao ReqDocRecebidoErr{"qnt-docrecebidocliente-err", "W0QNT310", "QNT310  "};

// Fills the 81 bytes of an application header. Texts shorter than their field are filled with
// blanks; positions 72-79 (the logon token) are left blank; the time-out is "060"; the
// continuation flag is "1" only when the argument is 1.
void MontaCabecalhoAplicacao(char* cab, const char* sistema, const char* programa, const char* transacao,
                             const char* endereco, const char* organizacao, const char* usuario, int tamDados,
                             int codRetorno, int continuacao);

// A library request: the data area filled with blanks and the name at 0-39, and its header
// ("QNT", the library's user code, data length `tamDados`).
void MontaRequisicao(const Requisicao& requisicao, const EstadoBiblioteca& estado, int tamDados, char* dados,
                     std::size_t tamBuf, char* cab);

// The common request path: 1, the transport's code, the server's return code (with the text of
// data positions 200-329 in the message area), or 517 when the library is not logged on (then
// nothing is sent). The server's stop order 680 is logged, shown and ends the process.
int EnvRecDados(EstadoBiblioteca& estado, Log& log, int localCham, int tipoConex, int funcao, int tamBuf,
                int indCrip, char* dados, char* cab, char* mensagem);

// The logon request: 1 with the reply's payload (at most 200 characters) in `resposta`, or a code.
int ValidaUsuario(EstadoBiblioteca& estado, Log& log, const char* codUsuario, const std::uint8_t* blocoSenha,
                  std::string& resposta);

// The logon with the password states: 1, 7 (password reset: it must be changed), 532, 542, 543,
// 544 (the last three end the process under operating mode 3), or the code of ValidaUsuario.
int EfetuaLogon(EstadoBiblioteca& estado, Log& log, const char* codUsuario, const std::uint8_t* blocoSenha);

// The text between a tag (given with its angle brackets) and its closing tag, and the position
// just past the closing tag: 1, 561 (no tag), 888 (no closing tag, or the tag again before it).
int ObtemDadoXML(std::string_view texto, std::string_view tag, std::string& valor, std::size_t& posicao);
// The same, with the tag and its closing tag included.
int ObtemBlocoXML(std::string_view texto, std::string_view tag, std::string& elemento, std::size_t& posicao);

// The program's own request with the header built from its arguments (the export of the same name).
int EnvRecDadosCliAplic(const EstadoBiblioteca& estado, std::int32_t tamBuf, std::int32_t tempoResposta,
                        std::int32_t& tamDados, std::int32_t& continuacao, const char* sistema,
                        const char* programa, const char* transacao, const char* organizacao,
                        const char* usuario, const char* ticket, char* mensagem, char* dados);

} // namespace qnt500
