// File transfers (NubrixelDLL): the entry shared by both directions (arguments, folders, password
// ticket, logon), the send of one file with its restart file, the receive of one file with its
// restart file, and the receipt. A transfer is resumable: its record (the transfer record, 145
// positions) and the local file's path live in a 300-byte restart file in the work folder, named
// by the file identifier and ".rne" (send) or ".rnr" (receive); the caller gets that name in its
// restart-name buffer and passes it back to continue the same transfer where the server (send) or
// the local file (receive) stands. Results are the message table's codes, the transport's codes
// or the server's return codes.
#pragma once

#include "qnt500/Aplicacao.h"
#include "qnt500/Compressao.h"
#include "qnt500/Estado.h"
#include "qnt500/Log.h"
#include "qnt500/Transporte.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace qnt500 {

inline constexpr std::size_t TamRegistro = 145;
inline constexpr std::size_t PosRegistro = 55; // data positions 55-199 of the requests
inline constexpr std::size_t TamArqReinicio = 300;
// A send's restart file goes on with the tie of the content it was made from (TextoVinculo): the file
// to send as the library read it when the restart was created, and once sealed, as it was sealed. A
// restart file of 300 bytes (written before the tie was kept, or a receive's) ties nothing.
inline constexpr std::size_t TamArqReinicioEnvio = TamArqReinicio + TamVinculo;
inline constexpr std::size_t TamNomeReinicio = 13; // the caller's buffer: 12 characters and a terminator
inline constexpr std::size_t TamPedacoEnvio = 99'000;
inline constexpr std::size_t MaxPastaOrigem = 137;
inline constexpr std::size_t MaxCaminhoEnvio = 150; // the trailer's name field
inline constexpr std::size_t MaxPastaTrabalhoRecepcao = 138;
inline constexpr std::size_t MaxCaminhoRecebido = 150;
inline constexpr std::size_t MaxCaminhoDestino = 250;
inline constexpr int EsperaArquivoNoCaminho = 30; // seconds

inline constexpr int CodCancelado = 501;
inline constexpr int CodNomeExtenso = 502;
inline constexpr int CodPastaTrabalhoExtensa = 504;
inline constexpr int CodSeladoNaoEncontrado = 506;
inline constexpr int CodReinicioNaoEncontrado = 513;
inline constexpr int CodGravacaoReinicio = 514;
inline constexpr int CodLeituraReinicio = 515;
inline constexpr int CodCompressao = 519;
inline constexpr int CodNaoPrevisto = 520;
inline constexpr int CodAssinatura = 521;
inline constexpr int CodRecebidoNaoCriado = 525;
inline constexpr int CodGravacaoRecebido = 526;
inline constexpr int CodDescompressao = 527;
inline constexpr int CodReinicioNaoCriado = 528;
inline constexpr int CodArquivoEmUso = 533;
inline constexpr int CodOpcaoInvalida = 547;
inline constexpr int CodSemTicket = 548;
inline constexpr int CodSemPastaTrabalho = 550;
inline constexpr int CodSemPastaProblemas = 551;
inline constexpr int CodSemPastaOrigem = 552;
inline constexpr int CodSemPastaDestino = 554;
inline constexpr int CodNomeArquivoInvalido = 556;
inline constexpr int CodNomeReinicioInvalido = 557;
inline constexpr int CodNaoMovido = 558;
inline constexpr int CodSemDadosFisicos = 559;
inline constexpr int CodTransferenciaInconsistente = 562;
inline constexpr int CodNomeRecebidoInvalido = 563;
inline constexpr int CodNaoRegistrado = 566;
inline constexpr int CodNaoAutorizado = 569;
inline constexpr int CodChaveDesconhecida = 604;
inline constexpr int CodNaoPertenceServidor = 622;
inline constexpr int CodIndisponivel = 652;

// Fields of the transfer record: first position and width.
struct CampoRegistro {
    std::size_t pos;
    std::size_t tam;
};
namespace reg {
inline constexpr CampoRegistro Fase{4, 1};
inline constexpr CampoRegistro Versao{5, 4};
inline constexpr CampoRegistro DoServidor{9, 4};
inline constexpr CampoRegistro Identificador{13, 8};
inline constexpr CampoRegistro Tipo{21, 1};
inline constexpr CampoRegistro Data{22, 6};
inline constexpr CampoRegistro Hora{28, 6};
inline constexpr CampoRegistro Total{34, 14};
inline constexpr CampoRegistro Feito{48, 14};
inline constexpr CampoRegistro DataServidor{62, 12};
inline constexpr CampoRegistro MarcaW{92, 1};
inline constexpr CampoRegistro Usuario{93, 12};
inline constexpr CampoRegistro Destino{105, 12};
inline constexpr CampoRegistro Final{144, 1};
} // namespace reg

// A new record: 145 "0" with four zero bytes at 0-3, the phase, "3006", the identifier and "1".
std::string NovoRegistro(const std::string& identificador);
std::uint64_t LeCampo(const std::string& registro, CampoRegistro campo);
void PoeCampo(std::string& registro, CampoRegistro campo, std::uint64_t valor);
void PoeTexto(std::string& registro, CampoRegistro campo, const std::string& texto);

// The restart file (AtualReinic): its path is the work folder followed by the restart name.
enum FuncaoReinicio { ReinicioAtualiza = 0, ReinicioCria = 1, ReinicioLe = 2, ReinicioApaga = 9 };
// Create and update write the record and the path, whole and synced (GravaInteiro): create only
// where the name is free (a name taken, by another transfer's restart file or anything else, is 528:
// it stays untouched and only the restart name is cleared), update only over the library's own file;
// read gives them back; delete removes the file.
// `vinculo`, when given (a send), is written after the 300 bytes (TamArqReinicioEnvio).
// Read is LeReinicio. Delete clears the restart name (its first byte becomes the terminator); every
// failure drops the transfer (DescartaTransferencia: the restart file, when it was not whole, and
// the work files of its identifier), so that the next call starts anew. Returns 1, 528, 513, 515
// or 514.
int AtualReinic(Log& log, int funcao, const std::string& pastaTrab, char* nomeReinicio, std::string& caminho,
                std::string& registro, const std::string& vinculo = {});

// A restart file as read back: the record, the local file's path, the file's last change and the tie
// of the content it was made from ("" for a restart file that has none).
struct ReinicioLido {
    std::string registro;
    std::string caminho;
    timespec alterado{};
    std::string vinculo;
};

// The one reader of a restart file kept from an earlier call, read as hostile and never changed:
// `nomeReinicio` must be eight digits, "." and "rne" or "rnr" (557), a name of the work folder. The
// file must be a regular file of its own (never read through a link, never waited on) of exactly
// 300 bytes, or of TamArqReinicioEnvio with a tie of the form TextoVinculo writes, its path terminated
// and followed by blanks, its record of the identifier its name carries; of one name (no hard link) and
// this user's, as only such a file is rewritten. Returns 1,
// 513 when there is no such file (or it cannot be opened), 515 when it is not a whole one of this
// library's.
int LeReinicio(const std::string& pastaTrab, const std::string& nomeReinicio, ReinicioLido& lido);

// Whether a send's restart file resumes the send of `caminho` (the full path of the file to send),
// by what the library left in the work folder; reads only. 1 when it does; besides the codes of
// LeReinicio: 557 when it is the restart of another file, or of another content (the file to send is
// not the content the restart's tie names, or the restart file has no tie: it was not made from what
// is there now, and it stays as it is), 515 when its phase is not one the library writes there, 505
// when the file to send is missing or cannot be read, and 506 when what a sealed send goes on from is
// not as the library left it (the sealed file missing, not a regular file, of another size than the
// record's total, changed after the restart file was last written). `vinculoOrigem`, when given, keeps
// the tie of the file to send between calls (empty: taken now and kept there), so that a search over
// several restarts reads it once.
int ExaminaReinicioEnvio(const std::string& pastaTrab, const std::string& nomeReinicio,
                         const std::string& caminho, ReinicioLido& lido,
                         std::string* vinculoOrigem = nullptr);

// Drops a transfer that cannot go on: its restart file and the work files of its identifier
// (".env", ".ccc"; receive: the received file, ".ccc", ".tmp"), so that the next call starts anew;
// the restart name is cleared. Only names of the work folder built from a well-formed restart name
// are removed.
void DescartaTransferencia(const std::string& pastaTrab, char* nomeReinicio);

// The check behind the export Qnt500ReinicioRetomavel: 1 when the restart name resumes the send
// of `arquivo` (a file name of dirOrig) with the work folder dirTrab, else 0.
int ReinicioRetomavel(const char* nomeReinicio, const char* dirOrig, const char* dirTrab,
                      const char* arquivo);

// The check behind the export Qnt500ProcuraReinicio: the restart name of a kept send of `arquivo`
// (a file name of dirOrig) in the work folder dirTrab, one that ReinicioRetomavel answers 1 for.
// 1 with the name in `nomeReinicio` (13 bytes); 0 when there is none (the buffer then holds ""), and
// when there are several: which one a call made cannot be told (no file time decides it). Reads only; a name
// that is not of the pattern "nnnnnnnn.rne" or not a regular file is passed over without being opened.
int ProcuraReinicio(const char* dirOrig, const char* dirTrab, const char* arquivo, char* nomeReinicio);
// The names of the send's restart entries in the work folder dirTrab ("nnnnnnnn.rne", whatever stands
// under them: a file, a link, a folder), in ascending order, one blank between two ("" for none):
// what a caller records before a call, so that it can tell later which restart that call made. 1, or 0
// when the folder cannot be read to its end.
int ListaReinicios(const char* dirTrab, std::string& lista);
// The search of ProcuraReinicio among the restart files whose name the listing `antes` (as
// ListaReinicios wrote it) does not hold. A send creates its restart file only where its name is
// free, so a name that was there before a call is never one that call made, whatever stands under it
// now (touched, rewritten, copied back): only a new name is. 0 for a listing that is not one of
// ListaReinicios (nothing is then taken for new).
int ProcuraReinicioNovo(const char* dirOrig, const char* dirTrab, const char* arquivo, const char* antes,
                        char* nomeReinicio);

// What one call of NubrixelDLL works with.
struct Sessao {
    Sessao(EstadoBiblioteca& e, Log& l) : estado(e), log(l) {}
    EstadoBiblioteca& estado;
    Log& log;
    std::vector<char> pedido;       // the request buffer (TamDadosTransferencia bytes)
    char cab[TamCabAplicacao] = {}; // the application header of the last request / reply
    char* nomeReinicio = nullptr;   // the caller's buffer (TamNomeReinicio bytes)
    std::string pastaTrab, pastaProb, pastaOrig, pastaDest;
    std::string registro; // the transfer record in force
    std::array<std::uint8_t, 512> material{};
    std::string nomeRecebido; // the received name, once the trailer has been read
    std::string vinculo;      // a send: the tie its restart file carries
};

// The send of one file of the origin folder (option "e").
int ProcEnvArq(Sessao& s, const std::string& arquivo);
// The receive of one file (option "r"); `arquivo` is the caller's file-name buffer, rewritten on a
// resume with the restart name's identifier followed by ".rec" (13 bytes).
int ProcRecArq(Sessao& s, char* arquivo);
// The receipt of a receive: the result 1 confirms it; any other reports the failure with its
// code (562 for a result that is not a code).
int ConfirmaRecebimento(Sessao& s, int resultado, const std::string& identificador);

// The export: both directions with their common entry. Folder arguments are not written to.
int NubrixelDLL(EstadoBiblioteca& estado, Log& log, const char* opcao, const char* ticket, char* nomeReinicio,
                const char* dirOrig, const char* dirDest, const char* dirTrab, const char* dirProb,
                char* arquivo, char* mensagem);

// ---- Shared by the two directions ----

// The restart name in the caller's buffer (up to its terminator, at most 12 characters).
std::string NomeReinicio(const char* nomeReinicio);
void LimpaNomeReinicio(char* nomeReinicio);
// Builds a library request in the session's buffer (blanks, name, header with `tamDados`), with
// the record at 55-199 when asked, and sends it: 1 or the request's code.
int PedeComRegistro(Sessao& s, const Requisicao& requisicao, int tamDados, int tamBuf, int indCrip,
                    const char* carga, std::size_t tamCarga, bool comRegistro = true);
// The reply's data length (header 26-30).
int TamanhoResposta(const Sessao& s);
// A file's last change as local date and time texts.
void DataHoraArquivo(std::time_t instante, const char* formatoData, const char* formatoHora,
                     std::string& data, std::string& hora);
// The current local time as "%Y%m%d%H%M%S".
std::string CarimboAgora();

} // namespace qnt500
