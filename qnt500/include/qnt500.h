/* qnt500: the transmission library of ZubWin, as a plain C interface.
 *
 * Texts are terminated single-byte strings in Windows-1252. Buffers belong to the caller,
 * who allocates them with the stated size; the library writes into them and never keeps or
 * frees them. A message buffer is 130 bytes: the library fills it with blanks and writes its
 * text over the start, without a terminator. No exception ever leaves these functions: every
 * failure is a numeric code. */
#ifndef QNT500_H
#define QNT500_H

#include <stdint.h>

#define QNT500_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the message buffer that the exports fill. */
#define QNT500_TAM_MENSAGEM 130

/* Registers the library's parameters; must succeed before the file transfers. Returns 1 or a
 * code (549, 575, 889, 545, 565, 555, 546, 9) with the code's text in the message buffer. */
QNT500_API int RegistraParametros(int32_t portaProxy, const char* arqLog, const char* codUsuario,
                                  const char* subCodigo, const char* maqProxy, const char* domRede,
                                  const char* usuarRede, const char* senhaRede, char* mensagem);

/* Size of the restart-name buffer of NubrixelDLL: 12 characters and a terminator. */
#define QNT500_TAM_REINICIO 13

/* Moves one file to ("e") or from ("r") the document-exchange server. opcao: only its first
 * character counts, in either case. ticket: the password ticket (32 hexadecimal characters).
 * nomeReinicio: a 13-byte buffer, read and written: empty or eight blanks for a new transfer; the
 * library writes the restart name into it ("nnnnnnnn.rne" or ".rnr") as soon as the transfer has
 * an identifier and clears it (first byte 0) when the transfer is finished or must start anew, so
 * that passing it back after a failure continues the same transfer. dirOrig: the folder of the
 * file to send (up to 137 characters); dirDest: the folder that receives (up to 137 characters);
 * dirTrab: the work folder (restart and work files; not to be shared between processes); dirProb:
 * where a file the server does not authorise is moved. arquivo: send: a file name of dirOrig;
 * receive: eight digits followed by ".rec" (a buffer of at least 13 bytes: a resumed receive
 * rewrites it with the restart name's identifier). The folders are not written to. Returns 1
 * ("Arquivo enviado OK" / "Arquivo recebido OK" in the message buffer) or a code with its text;
 * 566 until RegistraParametros has succeeded. */
QNT500_API int NubrixelDLL(const char* opcao, const char* ticket, char* nomeReinicio, const char* dirOrig,
                           const char* dirDest, const char* dirTrab, const char* dirProb, char* arquivo,
                           char* mensagem);

/* Whether the restart name `nomeReinicio` ("nnnnnnnn.rne", as NubrixelDLL wrote it) can resume the send of
 * `arquivo` (a file name of dirOrig) with the work folder dirTrab: 1 when the library's restart file of that
 * name is a whole one, holds that very identifier and that file, `arquivo` is the very content the restart
 * was made from, and what it goes on from is there as the library left it; 0 when it cannot (a new send is
 * needed); never anything else. Reads only; changes no file.
 * The restart file is read as NubrixelDLL reads it to resume, so a name answered 1 is resumed and one
 * answered 0 is refused: 0 for a name that is not eight digits and ".rne" (nothing outside dirTrab is looked
 * at), a missing restart file, one that is not a regular file of one name (a link, a hard link, a pipe) of
 * exactly its size, of another identifier, of another file or of a phase the library does not leave; once the
 * file has been sealed, for a sealed file that is missing, not a regular file, of another size, or changed
 * after the restart file was last written; for a file to send that is missing or cannot be read; and for a
 * file to send of another content than the restart's. A send's restart file carries the size and SHA-256 of
 * the file as the library read it when it created the restart, and once sealed, as it sealed it; a restart
 * file written before that tie was kept carries none and is answered 0 (what it was made from cannot be
 * told). No file time decides it. */
QNT500_API int Qnt500ReinicioRetomavel(const char* nomeReinicio, const char* dirOrig, const char* dirTrab,
                                       const char* arquivo);

/* The restart name of a send of `arquivo` (a file name of dirOrig) that the library keeps in the work folder
 * dirTrab, for a caller that lost it (it was ended inside NubrixelDLL, before the name came back). Returns 1
 * with the name ("nnnnnnnn.rne", as NubrixelDLL writes it) in `nomeReinicio`, a buffer of QNT500_TAM_REINICIO
 * bytes, when one restart file there resumes that send: the same check as Qnt500ReinicioRetomavel (the file's
 * content included), so the name returned is one the resume takes. 0 when there is none (the buffer then
 * holds ""), for a null buffer, and when several do: which one the lost call made cannot be told, and no file
 * time is taken to tell it. Reads only; changes no file; looks only at names "nnnnnnnn.rne" of dirTrab that
 * are regular files (never through a link), and reads the file to send once. */
QNT500_API int Qnt500ProcuraReinicio(const char* dirOrig, const char* dirTrab, const char* arquivo,
                                     char* nomeReinicio);

/* The names of the send's restart entries in the work folder dirTrab ("nnnnnnnn.rne", whatever stands under
 * the name: a file, a link, a folder), in ascending order, one blank between two, terminated, in `lista`, a
 * buffer of `tamanho` bytes (13 for each name). A caller that records this listing before it calls
 * NubrixelDLL can later ask Qnt500ProcuraReinicioNovo for the restart that call made. Returns 1; 0 when the
 * folder cannot be read to its end or the listing does not fit (the buffer then holds "", when it has a
 * byte). Reads only. */
QNT500_API int Qnt500ListaReinicios(const char* dirTrab, char* lista, int32_t tamanho);

/* The search of Qnt500ProcuraReinicio among the restart files whose name the listing `antes` (as
 * Qnt500ListaReinicios gave it before the call) does not hold: the restart a call made that was ended before
 * its name came back, never one left by an earlier send of the same file name (another content under that
 * name). A send creates its restart file only where the name is free, so a name listed before the call is
 * never that call's, whatever stands under it now (touched, rewritten, copied back); no file time is
 * looked at to tell it. 0 when there is none (the buffer then holds ""), for a null buffer or listing, and
 * for a listing that is not one Qnt500ListaReinicios writes. */
QNT500_API int Qnt500ProcuraReinicioNovo(const char* dirOrig, const char* dirTrab, const char* arquivo,
                                         const char* antes, char* nomeReinicio);

/* 1 when the file cannot be had for exclusive use (open elsewhere, missing, unreadable), else 0. */
QNT500_API int VerifArqEmUso(const char* arquivo);

/* Encodes an 8-character password into 16 lowercase hexadecimal characters and a terminator
 * (saida: 17 bytes). Returns 1; 590/591 when the library's settings or the cipher are missing. */
QNT500_API int AcertaParms(const char* senha, char* saida);

/* Mode 0: scrambles a password (up to 16 characters) into 32 hexadecimal characters; any other
 * mode: turns those 32 characters back into the 16 characters of the password. No terminator is
 * written. Returns 1; 590/591 when the library's settings or the cipher are missing. */
QNT500_API int UsuarRede(int32_t modo, const char* entrada, char* saida);

/* Compresses ('C') or decompresses ('D') a file with zlib and gives the SHA-1 digest of the
 * uncompressed data (20 bytes). Mode "L": text (carriage returns removed before compression,
 * put back before every line feed after decompression). Returns 0 or 581-585. */
QNT500_API int ProcZip(int32_t* tamBuf, char operacao, const char* modo, const char* nomeArqTrab,
                       const char* nomeArqTemp, unsigned char* buffer, unsigned char* resumo);

/* Size of the data buffer of the application requests and of the library's own logon. */
#define QNT500_TAM_DADOS 10200
/* Size of the application header of EnvRecDadosCli. */
#define QNT500_TAM_CABECALHO 81

/* One exchange with the document-exchange server through the first connection slot, directly
 * (no proxy), with the whole message encrypted. tipoConex 1 keeps the connection open for the
 * next exchange; funcao 4 only closes it ("Conexao encerrada" at data positions 200-216). The
 * request is the 81-byte application header (its positions 26-30 give the data length, 1 to
 * 99,200 and at most tamBuf; 23-25 the reply time-out in seconds) and the data buffer of tamBuf
 * bytes; on return both hold the reply. Returns 1, a four-digit transport code with its text at
 * data positions 200-329 (as far as tamBuf reaches), or the reply's non-zero return code. */
QNT500_API int EnvRecDadosCli(int32_t tipoConex, int32_t funcao, int32_t tamBuf, char versaoTabela,
                              unsigned char* dados, unsigned char* cabecalho);

/* An application request of the program. The header is built from the arguments: sistema (3
 * characters), programa and transacao (8), tempoResposta (seconds, 0-999), *tamDados (the request's
 * data length, 1 to 99,200 and at most tamBuf), *continuacao (0 or 1), organizacao (8), usuario
 * (14), ticket (8); shorter texts are filled with blanks. versao and nomeTransacao are not used.
 * Returns 1 with the reply's data in `dados`, its length in *tamDados and its continuation flag in
 * *continuacao (the message buffer is not touched); otherwise the transport code or the server's
 * return code, with the error text in the message buffer and *tamDados = 130. */
QNT500_API int EnvRecDadosCliAplic(int32_t tamBuf, int32_t tempoResposta, int32_t* tamDados,
                                   int32_t* continuacao, const char* sistema, const char* programa,
                                   const char* transacao, const char* versao, const char* organizacao,
                                   const char* usuario, const char* ticket, const char* nomeTransacao,
                                   char* mensagem, char* dados);

/* ---- What the program installs: settings and the library's windows ---- */

/* Path of the settings file (key=value lines, see README.md). NULL or "" falls back to the
 * environment variable QNT500_CONFIG. Loads and checks the file at once: 1, or 590 with the
 * reason available from Qnt500UltimoErro. */
QNT500_API int Qnt500DefineConfiguracao(const char* caminho);

/* Text of the last failure that has no message buffer of its own (settings, cipher provider),
 * terminated and cut to the buffer's size. Returns the text's full length (0: none). */
QNT500_API int Qnt500UltimoErro(char* buffer, int tamanho);

/* Message box of the library (title "Aviso!"): text and title in Windows-1252. */
typedef void (*Qnt500FuncCaixaMensagem)(void* contexto, const char* texto, const char* titulo);

/* Events of the progress window. `texto` is never NULL: "" for an event without a text, and
 * for a step event while no step has been told (the window is only repainted). */
enum {
    QNT500_PROGRESSO_ABRE = 1,    /* texto: window title; answer 1 when the window exists, 0 if not */
    QNT500_PROGRESSO_FAIXA = 2,   /* valor: maximum of the range 0..valor */
    QNT500_PROGRESSO_POSICAO = 3, /* valor: new position */
    QNT500_PROGRESSO_ETAPA = 4,   /* texto: the step under way ("" when there is none yet) */
    QNT500_PROGRESSO_FECHA = 5
};
typedef int (*Qnt500FuncProgresso)(void* contexto, int evento, int valor, const char* texto);

/* The end of the process that the library asks for: the server's stop order (codigo 680) and a
 * logon that finds the password blocked (542), deleted (543) or in an unknown state (544). The
 * text says why (already logged, and for 680 already shown in the message box). The default
 * ends the process with exit status 1. A function that returns lets the library go on: the
 * export then returns that code to its caller. */
typedef void (*Qnt500FuncEncerramento)(void* contexto, int codigo, const char* texto);

/* Installs the callbacks; NULL restores the default (the windows write to standard error, the
 * end is exit status 1). The library calls them on the caller's thread, inside the export that
 * is running. */
QNT500_API void Qnt500DefineCaixaMensagem(Qnt500FuncCaixaMensagem funcao, void* contexto);
QNT500_API void Qnt500DefineProgresso(Qnt500FuncProgresso funcao, void* contexto);
QNT500_API void Qnt500DefineEncerramento(Qnt500FuncEncerramento funcao, void* contexto);

/* The progress window around the program's own application requests, which open none: opened
 * with `titulo` (a window still open is closed first), it is told, as during a transfer, each
 * connection attempt, the seconds before the next one and the wait for each reply of the
 * EnvRecDadosCliAplic calls made until Qnt500FechaJanelaProgresso. A NubrixelDLL called in
 * between opens and closes its own. 1 when the program shows the window, 0 if not. */
QNT500_API int Qnt500AbreJanelaProgresso(const char* titulo);
QNT500_API void Qnt500FechaJanelaProgresso(void);

/* The library's clock: milliseconds since 1970-01-01 00:00 UTC, read for the log's time stamps
 * and file names, the transport's idle limit and the logon token's time. A program whose clock
 * is not the system's (a clock its tests pin) installs it here; NULL restores the system clock.
 * The function may be called from any thread that runs an export. */
typedef int64_t (*Qnt500FuncRelogio)(void* contexto);
QNT500_API void Qnt500DefineRelogio(Qnt500FuncRelogio funcao, void* contexto);

/* The library's pauses: the waits between connection attempts (10 seconds), after a partial
 * send and while a received file's name is taken are made of slices of at most 100 ms, and the
 * open progress window is told between two slices what the library waits for (for example
 * "Tentativa 2 de 3: nova tentativa em 10 s"), so that it can repaint. The function pauses one
 * slice of `milissegundos`; `restantes` is what is left of the whole pause, this slice included.
 * A program whose tests must not wait installs its own; NULL restores the real pause. */
typedef void (*Qnt500FuncPausa)(void* contexto, int milissegundos, int restantes);
QNT500_API void Qnt500DefinePausa(Qnt500FuncPausa funcao, void* contexto);

#ifdef __cplusplus
}
#endif

#endif
