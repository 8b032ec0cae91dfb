// The transport: one request of the document-exchange protocol carried to the server over TCP
// (directly or through the HTTP proxy's tunnel) and the one reply brought back. A message is the
// 36-byte transport header, the 81-byte application header and the data part; the data is
// shortened by its fill character, the headers and data are encrypted (table XOR, then AES single
// blocks), and the reply is read with resynchronisation on the marker. Two connection slots keep
// their own socket, sequence number (NSU) and buffer. Every failure is a four-digit transport code
// whose text goes to data positions 200-329 of the caller's buffer. Every length the peer sends is
// checked before use; a reply that would not fit is refused with 0012.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

struct sockaddr_in;
struct in_addr;

namespace qnt500 {

inline constexpr std::size_t TamCabTransporte = 36;
inline constexpr std::size_t TamCabAplicacao = 81;
inline constexpr std::size_t InicioDados = TamCabTransporte + TamCabAplicacao; // 117
inline constexpr int TamMsgMaximo = 99'200;
inline constexpr std::size_t TamBufferMensagem = 101'200;
inline constexpr std::size_t PosTextoErro = 200;
inline constexpr std::size_t TamTextoErro = 130;
inline constexpr int LimiteOcioso = 170; // seconds between exchanges on one connection
inline constexpr int TentativasConexao = 3;
inline constexpr int PausaReconexao = 10; // seconds
inline constexpr std::size_t PedacoEnvio = 99'317;
inline constexpr int TamBufSoquete = 102'000;
inline constexpr std::size_t LimiteCifraParcial = 208; // IndCrip 1 encrypts only this much data
inline constexpr int FatiaEspera = 2;                  // seconds of one wait for data
inline constexpr int FatiaEsperaMs = 250; // the slices of a wait, between which a window repaints
inline constexpr const char* Marcador = "%@$&!#";

// Transport codes (TextoErroTransporte gives their texts).
inline constexpr int TransporteOk = 1;
inline constexpr int CodTamanhoInvalido = 12;
inline constexpr int CodEnderecoServidor = 16;
inline constexpr int CodCriacaoSoquete = 17;
inline constexpr int CodErroConexao = 18;
inline constexpr int CodErroEnvio = 19;
inline constexpr int CodErroSelecao = 20;
inline constexpr int CodErroRecepcao = 21;
inline constexpr int CodPerdaSincronismo = 22;
inline constexpr int CodFuncaoInvalida = 23;
inline constexpr int CodErroProxy = 24;
inline constexpr int CodErroAlocacao = 25;
inline constexpr int CodEnderecoMaquina = 34;
inline constexpr int CodTempoExcedido = 100;
inline constexpr int CodServicoIndisponivel = 101;
// Not a code of the protocol and never returned by an export: a request that continues an exchange
// (a transfer's requests after its logon) found the exchange's connection gone and was not sent;
// the exchange must begin again with a logon on a new connection.
inline constexpr int CodTrocaSemConexao = 26;

// One connection slot. Closing leaves the buffer, the NSU counter and the time of the last
// exchange as they are.
struct SlotConexao {
    int soquete = -1;
    int estConex = 0;                       // 1 once the connection (and the proxy's tunnel) stands
    std::uint32_t nsu = 0;                  // last NSU used; 999,999 is followed by 1
    std::time_t ultimaTroca = 0;            // 0 until the first exchange
    std::unique_ptr<std::uint8_t[]> buffer; // TamBufferMensagem bytes (and a block of slack)
};

// The slots of this process (1 or 2).
SlotConexao& Slot(int numero);
// Closes both connections and starts the counters again (as a new process would have them).
void ReiniciaTransporte();

// The wait for data on a socket, one slice (at most FatiaEsperaMs) at a time: > 0 readable (or
// closed, or in error: the read tells), 0 nothing came within the slice, < 0 the wait itself
// failed. The default waits `milissegundos` for real; tests replace it so that a slice passes at once.
using FuncEspera = std::function<int(int soquete, int milissegundos)>;
void DefineEsperaDados(FuncEspera espera);
int EsperaDadosReal(int soquete, int milissegundos);

// Proxy values of an exchange (as registered): port 0 or less = connect directly.
struct DadosProxy {
    int porta = 0;
    const char* maquina = "";
    const char* domUsuarRede = "";
    const char* senha = "";
};

// One exchange on the first / second slot. funcao 4 closes the slot's connection; any other value
// exchanges the request in `cabecalho` (81 bytes) and `dados` (tamBuf bytes). Returns 1, a
// transport code, or the reply's non-zero return code (header positions 31-34). A kept connection
// that the server has closed meanwhile is replaced by a new one within the exchange, as long as
// nothing of the request went on it (a request already sent is never sent again) and the request
// begins an exchange. One that continues an exchange (`continuaTroca`: it relies on the logon made
// on the kept connection) goes only on that connection: when it is not there any more (closed by
// the server, by the idle limit or by an earlier failure), nothing is sent and the result is
// CodTrocaSemConexao.
int EnvRecDadosCliProxy(int tipoConex, int funcao, const DadosProxy& proxy, int tamBuf, int indCrip,
                        char versaoTabela, char* dados, char* cabecalho, bool continuaTroca = false);
int EnvRecDadosCliProxy2(int tipoConex, int funcao, const DadosProxy& proxy, int tamBuf, int indCrip,
                         char versaoTabela, char* dados, char* cabecalho, bool continuaTroca = false);

// The workstation's address text of the last connection attempt (15 characters, blank-filled).
const std::string& EnderecoEstacao();

// The message cipher, with the key and tables of the settings. Encrypting appends blanks up to
// whole 16-byte blocks and gives the new length; the running table index starts at `deslocamento`
// modulo 256 and advances by one for every byte. Decrypting leaves the length as it is.
void CifraParteMensagem(std::uint32_t deslocamento, std::size_t& tamanho, std::uint8_t* parte);
void DecifraParteMensagem(std::uint32_t deslocamento, std::size_t tamanho, std::uint8_t* parte);

// ---- Services shared with the proxy tunnel ----

// Closes the socket when one is open and sets both to "none".
void FecharSocket(int& soquete, int& estConex);

// The time-out of one reply, carried across its reads: the count of 2-second waits (it grows by 2
// for each, whether data came or not) and the moment by which the whole reply must be in, so that
// a peer that sends a byte now and then cannot hold the call past its time-out. `avisaEspera`
// makes the wait told to an open progress window ("Aguardando a resposta do servidor: N s") at
// every slice without data and, while the reply comes in pieces, whenever FatiaEsperaMs of the
// library's clock have passed since it was last told, so that the window repaints whatever the
// flow of data; N is the longer of the slices waited without data (`esperadoMs`) and the time
// passed on the library's clock since the wait began. Without `avisaEspera` (the proxy's answer)
// the window only repaints its step, as often. `avisou` tells that its step text changed.
struct PrazoResposta {
    explicit PrazoResposta(int segundos, bool avisaEspera = false);
    int tempo;
    int decorrido = 0;
    std::chrono::steady_clock::time_point limite;
    bool avisaEspera;
    long long esperadoMs = 0;
    bool avisou = false;
    std::int64_t inicioMs = 0; // the library's clock when the wait began
    std::int64_t avisoMs = 0;  // and when the window was last told
};

// What an open progress window says while the reply is waited for.
std::string TextoAguardaResposta(long long esperadoMs);

// Waits for data in 2-second waits, each made of slices of at most FatiaEsperaMs between which an
// open progress window repaints (and, when asked, is told the wait), and reads at most `tamanho`
// bytes once. Returns 1, 0018 (the peer closed), 0020 (the wait failed), 0021 (the read failed) or
// 0100 (a wait without data took the count above the time-out, or the reply's time is up).
int RecebeMensagem(PrazoResposta& prazo, std::size_t& lidos, std::size_t tamanho, int soquete,
                   std::uint8_t* destino);

// Sends every byte; while the socket takes no more, waits in slices of at most FatiaEsperaMs
// between which an open progress window repaints (without a time limit, as a blocking send).
// False when a send call fails (errno tells why), with the count of bytes that went before it in
// `enviados` when given. Never raises SIGPIPE.
bool EnviaTudo(int soquete, const void* dados, std::size_t tamanho, std::size_t* enviados = nullptr);

// A new TCP socket with the transport's options, connected to an IPv4 address within the connect
// time-out: 1, 0017 (no socket) or 0018 (the connect failed or did not complete in time; the socket
// is closed).
int AbreConexao(const sockaddr_in& destino, int& soquete);

// Time limits of opening a connection: one connect attempt, and the resolution of one name (a
// dotted address is taken as it is, without waiting). Tests shorten them.
struct TemposConexao {
    int conexaoMs = 21'000;
    int resolucaoMs = 15'000;
};
void DefineTemposConexao(const TemposConexao& tempos);
const TemposConexao& TemposConexaoAtuais();

// The resolution of a host name to an IPv4 address, run in a helper thread so that the caller
// waits at most the resolution time-out. The default asks the system (getaddrinfo); tests replace it.
using FuncResolve = std::function<bool(const std::string& nome, in_addr& endereco)>;
void DefineResolucao(FuncResolve resolve);
bool ResolveSistema(const std::string& nome, in_addr& endereco);

// The host name of this workstation as the system reports it (at most 99 characters).
std::string NomeEstacao();

// Reads a header number as the C library's atoi would (blanks, sign, digits; anything else: 0).
long LeNumero(const char* campo, std::size_t largura);

} // namespace qnt500
