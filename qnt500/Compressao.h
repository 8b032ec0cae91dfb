// ProcZip: compression of a file into a zlib stream (default level) and back, with the SHA-1
// digest of the uncompressed data. Files are streamed in 512-KB pieces, so memory use does not
// depend on their size. The text mode drops carriage returns before compressing and writes a
// carriage return before every line feed after decompressing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qnt500 {

inline constexpr std::size_t BlocoZip = 524'288;
inline constexpr std::size_t BlocoTextoZip = 634'288;

inline constexpr int ZipOk = 0;
inline constexpr int ZipFalha = 581;          // the work failed (zlib, read, write, digest)
inline constexpr int ZipSemEntrada = 582;     // the input file cannot be opened
inline constexpr int ZipSemSaida = 583;       // decompression: the output file cannot be created
inline constexpr int ZipFuncaoInvalida = 584; // operation other than C or D
inline constexpr int ZipSemMemoria = 585;     // a work block cannot be allocated

inline constexpr std::uint64_t SemLimiteZip = ~std::uint64_t{0};

// What ties a content to what was made from it: its size in 20 digits followed by the SHA-256 of its
// bytes in 64 lowercase hexadecimal digits.
inline constexpr std::size_t TamVinculo = 84;
std::string TextoVinculo(std::uint64_t tamanho, const std::uint8_t* resumo);
// The tie of the regular file `caminho` as it is now (opened never through a link nor waiting on a
// pipe, read in 512-KB pieces); "" when it cannot be read whole.
std::string VinculoArquivo(const std::string& caminho);
// Whether `texto` has the form TextoVinculo writes.
bool VinculoBemFormado(const std::string& texto);

// operacao: 'C' or 'D' (either case). modo: "L..." text mode, anything else byte-exact.
// Compression: tamBuf is the capacity of `memoria` on entry; on return the stream's length
// when the whole stream is in `memoria`, or 0 when it went to `nomeArqTemp` (created, or
// emptied when it exists). Decompression: tamBuf is the number of stream bytes in `memoria`,
// or 0 to read `nomeArqTrab`; unchanged. `resumo` receives 20 bytes. A decompression whose data
// would pass `limite` bytes stops with 581 before writing the piece that passes it. `exclusivo`: the
// output file is a work file of the library, created only where its name is free (CriaArquivoExclusivo),
// never emptied nor written through a link. `vinculo` (compression only): receives the tie of the
// input as it was read (TextoVinculo: its size and the SHA-256 of its bytes before any carriage return
// is dropped), so that what was compressed is known by what it was made from.
int ProcZip(std::int32_t& tamBuf, char operacao, const char* modo, const char* nomeArqTrab,
            const char* nomeArqTemp, unsigned char* memoria, unsigned char* resumo,
            std::uint64_t limite = SemLimiteZip, bool exclusivo = false, std::string* vinculo = nullptr);

} // namespace qnt500
