// The HTTP proxy's tunnel to the document-exchange server: the CONNECT request, the proxy's 407
// answer and the authentication it asks for, NTLM version 1 (preferred) or Basic, on a new
// connection to the proxy. Once the tunnel stands the connection carries the transport unchanged.
// Every failure ends with 0024 and a closed socket, except a socket that cannot be created (0017)
// and a failed read of the answer to the first request (the read's own code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sockaddr_in;

namespace qnt500 {

inline constexpr int EsquemaNtlm = 1;
inline constexpr int EsquemaBasic = 2;
inline constexpr int TempoRespostaProxy = 20; // seconds
inline constexpr std::size_t TamRespostaProxy = 2'000;
inline constexpr std::size_t TamBuscaProxy = 500; // bytes of the answer searched for headers
inline constexpr int Base64TamanhoInvalido = 350;
inline constexpr std::size_t TamMaximoDesafio = 500; // characters of the challenge token taken
inline constexpr std::size_t TamMinimoDesafio = 32;  // bytes of a challenge message that is used
inline constexpr const char* AgenteProxy = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows 98)\n";

// The end of the connection to a proxy (`soquete` is connected to `proxy`): asks for the tunnel to
// the server and authenticates when the proxy asks for it. 1 with estConex = 1, or a code.
int TunelProxy(int& soquete, int& estConex, const sockaddr_in& proxy, const std::string& hostServidor,
               int portaServidor, const std::string& domUsuarRede, const std::string& senha);

// Authentication on a freshly connected socket with the scheme the proxy named: 1 with
// estConex = 1, or 0024 after closing the socket.
int AutenticaProxy(int& soquete, int& estConex, int esquema, int portaServidor,
                   const std::string& hostServidor, const std::string& domUsuarRede, const std::string& senha,
                   const std::string& estacao);

// Reading the proxy's answers (what one read brought). The status: the three characters at 9-11
// ("HTTP/1.x" and a blank before them), empty when the answer is shorter.
std::string SituacaoProxy(const std::string& resposta);
// The scheme a 407 asks for: NTLM when a "Proxy-Authenticate" offers it, else Basic, else 0.
int EsquemaPedido(const std::string& resposta);
// The server challenge of an NTLM 407 (the 8 bytes at 24-31 of the decoded token): false when the
// answer is not a 407, names no NTLM challenge, or its token is not valid base64 of at least 32
// bytes.
bool DesafioNtlm(const std::string& resposta, std::uint8_t* desafio);

// The request texts ("\n" line ends, no carriage returns).
std::string PedidoConnect(const std::string& host, int porta);
std::string PedidoBasic(const std::string& host, int porta, const std::string& credencial);
std::string PedidoNtlm(const std::string& host, int porta, const std::string& mensagem);

// Base64 of RFC 4648. The decoder refuses a length that is not a multiple of 4 (350), reads a
// blank as "+", stops at the first "=", and refuses a character outside the alphabet (-1).
std::string CodificaBase64(const std::uint8_t* bytes, std::size_t tamanho);
int DecodificaBase64(std::string_view texto, std::vector<std::uint8_t>& bytes);

// NTLM version 1.
// "domain\user" split at the first "\"; without one, all of it is the domain.
void SeparaDominioUsuario(const std::string& domUsuarRede, std::string& dominio, std::string& usuario);
// Each byte of the text followed by a zero byte.
std::string ExpandeUnicode(std::string_view texto);
// The 56 bits of 7 bytes in the upper seven bits of 8 key bytes, each with odd parity.
void ChaveDesDe7(const std::uint8_t* sete, std::uint8_t* chave);
void HashLm(const std::string& senha, std::uint8_t* hash);
void HashNt(const std::string& senha, std::uint8_t* hash);
// A 21-byte hash (16 and five zero bytes) and the 8-byte challenge give the 24-byte response.
void RespostaNtlm(const std::uint8_t* hash21, const std::uint8_t* desafio, std::uint8_t* resposta);
void CalculaRespostasNtlm(const std::string& senha, const std::uint8_t* desafio, std::uint8_t* lm,
                          std::uint8_t* nt);
// Type 1 (negotiation) and type 3 (authentication) messages.
std::string MensagemNegociacao(const std::string& estacao, const std::string& dominio);
std::string MensagemAutenticacao(const std::string& dominio, const std::string& usuario,
                                 const std::string& estacao, const std::uint8_t* lm, const std::uint8_t* nt);

} // namespace qnt500
