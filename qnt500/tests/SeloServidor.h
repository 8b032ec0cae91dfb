// The server's side of sealed files, for the fake server and the tests, written from the layout of
// the sealed file and its trailer with OpenSSL and zlib directly (none of the library's code): the
// per-file key, sealing a file for a receiver, and opening a sealed file that a sender made, with
// every check the server can make. Files are streamed, so memory does not grow with their size.
#pragma once

#include "qnt500/tests/AjudaTeste.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qnt500::teste {

using Material = std::array<std::uint8_t, 512>;

// Key material for a file, from a seed (the same seed gives the same material).
Material MaterialDeChave(std::uint32_t semente);

std::array<std::uint8_t, 16> ChaveDoArquivo(const ChavesTeste& chaves, const Material& material);

// The password ticket for a password block: 32 hexadecimal characters (upper case).
std::string TicketPara(const ChavesTeste& chaves, const std::array<std::uint8_t, 8>& blocoSenha);

// SHA-1 of a whole file (20 bytes), streamed.
std::string Sha1DoArquivo(const std::string& caminho);

// How the server seals a file for a receiver.
struct OpcoesSelo {
    std::string nome;                         // trailer 56-205 (the name the receiver stores under)
    std::string usuario = "123456789012";     // 279-290
    std::string subCodigo = "01123456000100"; // 406-419
    std::string identificador = "00000000";
    bool layoutAntigo = false;                // write the older trailer layout (position 511 "0")
    int nivel = 6;                            // zlib level
    bool resumoErrado = false;                // the source digest (303-322) does not match the file
    std::optional<std::string> tamanhoOrigem; // replaces the source's size (8-21)
};

// Seals `origem` into `selado` (created). The trailer as written (clear, in its layout) goes to
// `trailer` when given.
void SelaArquivo(const ChavesTeste& chaves, const Material& material, const std::string& origem,
                 const std::string& selado, const OpcoesSelo& opcoes, std::string* trailer = nullptr);

// Opens a sealed file: decrypts (one pass), checks the pad, the stream's digest and the sizes,
// inflates into `saida` and checks the source digest. The clear trailer goes to `trailer`. Returns
// an empty text when everything holds, else what was wrong.
std::string AbreSelado(const ChavesTeste& chaves, const Material& material, const std::string& selado,
                       const std::string& saida, std::string& trailer);

} // namespace qnt500::teste
