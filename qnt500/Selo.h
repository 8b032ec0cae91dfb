// The sealed form in which every file travels: the compressed stream filled with blanks to whole
// 16-byte blocks and encrypted (AES-128, each block on its own) under a key of its own, followed by
// a 512-byte trailer, encrypted the same way, that describes the file and carries two SHA-1
// digests. Also the measuring of a file (kind, lines) whose results go into the trailer. Files
// are worked in pieces of 512 KB; sizes are 64-bit. Results are the message table's codes.
#pragma once

#include "qnt500/Estado.h"
#include "qnt500/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qnt500 {

inline constexpr std::size_t TamTrailer = 512;
inline constexpr std::size_t TamMaterialChave = 512;
inline constexpr std::size_t PedacoSelo = 524'288;
// A stream (or sealed data) up to this length is worked in the caller's memory buffer.
inline constexpr std::int64_t LimiteMemoriaSelo = 10'000'000;
inline constexpr std::size_t TamMemoriaTransferencia = 10'526'288;

inline constexpr int CodArquivoNaoEncontrado = 505;
inline constexpr int CodSeladoNaoCriado = 507;
inline constexpr int CodGravacaoSelado = 508;
inline constexpr int CodTrabalhoNaoCriado = 509;
inline constexpr int CodTrabalhoNaoEncontrado = 510;
inline constexpr int CodGravacaoTrabalho = 511;
inline constexpr int CodLeituraTrabalho = 512;
inline constexpr int CodSemMemoria = 516;
inline constexpr int CodRecebidoCorrompido = 523;
inline constexpr int CodRecebidoRemovido = 524;
inline constexpr int CodNaoPertence = 560;
inline constexpr int CodFalhaSha1 = 580;

// Fields of the trailer (current layout): first position and width.
struct CampoTrailer {
    std::size_t pos;
    std::size_t tam;
};
namespace trailer {
inline constexpr CampoTrailer Versao{0, 4};          // "3006"
inline constexpr CampoTrailer DoServidor{4, 4};      // record positions 9-12
inline constexpr CampoTrailer TamOrigem{8, 14};      // size of the source file
inline constexpr CampoTrailer Brancos{22, 2};        // blanks added to the stream
inline constexpr CampoTrailer TamPreenchido{24, 14}; // length of the padded stream
inline constexpr CampoTrailer Data{38, 10};          // "%d/%m/%Y" of the source's last change
inline constexpr CampoTrailer Hora{48, 8};           // "%H:%M:%S"
inline constexpr CampoTrailer Nome{56, 150};         // the source file's path as sent
inline constexpr CampoTrailer Identificador{206, 8};
inline constexpr CampoTrailer Transacao{264, 15};
inline constexpr CampoTrailer Usuario{279, 12};      // user code of the sender
inline constexpr CampoTrailer Destino{291, 12};      // "CodigoDestinatario"
inline constexpr CampoTrailer ResumoOrigem{303, 20}; // SHA-1 of the source file
inline constexpr CampoTrailer ResumoFluxo{323, 20};  // SHA-1 of the padded stream
inline constexpr CampoTrailer VersaoBib{343, 10};    // "3.0.0.6000"
inline constexpr CampoTrailer MarcaW{353, 1};
inline constexpr CampoTrailer MenorLinha{354, 6};
inline constexpr CampoTrailer MaiorLinha{360, 6};
inline constexpr CampoTrailer Linhas{372, 14};
inline constexpr CampoTrailer Formato{386, 2}; // "F " or "V "
inline constexpr CampoTrailer Tipo{388, 1};    // "T", "B" or "D"
inline constexpr CampoTrailer SubCodigo{406, 14};
inline constexpr CampoTrailer Layout{511, 1}; // "1": current layout
} // namespace trailer

// A number zero-filled into a field of fixed width; one that does not fit fills it with nines.
void EscreveNumeroCampo(char* destino, std::size_t largura, std::uint64_t valor);
// A field of digits read as a number; false when a character is not a digit.
bool LeNumeroCampo(const char* campo, std::size_t largura, std::uint64_t& valor);

// The per-file key: byte i is the exclusive-or of the key material's byte at the run's start + i,
// byte i of the mask and the key material's byte at the position entry i of the index table names
// (the three deployment values come from the settings; ErroBiblioteca 590 when they are missing).
void MontaChaveArquivo(const std::uint8_t* material, std::uint8_t* chave);

// Seals. tamBuf: the number of stream bytes in `memoria`, or 0 when the stream is in `comprimido`;
// for a stream in memory the blanks are appended there (the buffer must hold 15 more bytes) and
// tamBuf grows by them. The trailer (512 bytes) comes filled by the caller and receives the pad
// count, the padded length and the stream's digest. The sealed file is created (or emptied),
// owner-only. Returns 1, 580, 507, 510, 512, 508 (590 when the key's settings are missing).
int Cripto(Log& log, std::int32_t& tamBuf, const std::string& comprimido, const std::string& selado,
           const std::uint8_t* material, char* trailerArea, unsigned char* memoria);

// Unseals. The trailer area receives the decrypted trailer in the current layout. Sealed data of
// at most 10,000,000 bytes is decrypted into `memoria` (which must hold that much) and tamSaida
// becomes the stream's length; larger data goes into the work file (created owner-only, without
// the pad bytes) and tamSaida stays 0. The trailer must name the library's user code or sub-code.
// Returns 1, 580, 524, 523, 560, 509, 511 (590 when the key's settings are missing).
int DesCripto(const EstadoBiblioteca& estado, Log& log, std::int32_t& tamSaida, const std::string& recebido,
              const std::string& trabalho, unsigned char* memoria, const std::uint8_t* material,
              char* trailerArea);

// A trailer of the older layout (position 511 not "1") rewritten in the current one.
void ConverteTrailerAntigo(const char* antigo, char* atual);

// Whether a trailer names this user: its sender code equals the first 12 characters of the user
// code, or its sub-code the library's 14-character sub-code.
bool PertenceAoUsuario(const EstadoBiblioteca& estado, const char* trailerArea);

// Kind and lines of a file: "T" text (allowed bytes only, lines ending with CR LF), "B" a byte
// that is not allowed (longest and shortest 0), "D" more than 100 pieces without a line end
// (shortest 0). Lengths exclude the line end. An empty file is "T" with no lines and the shortest
// still 99,999,999. Returns 1, 505 (cannot be opened) or 516.
int VerifTamArq(Log& log, const std::string& arquivo, char& tipo, int& maiorLinha, int& menorLinha,
                std::int64_t& tamanho, std::int64_t& linhas);

// Whether a byte may occur in a text file (the accented letters and signs of code pages 850 and
// 1252 included; the carriage return and line feed are judged by VerifTamArq itself).
bool CaracterPermitido(unsigned char c);

} // namespace qnt500
