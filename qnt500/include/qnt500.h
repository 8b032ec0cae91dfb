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

/* Events of the progress window. */
enum {
    QNT500_PROGRESSO_ABRE = 1,    /* texto: window title; answer 1 when the window exists, 0 if not */
    QNT500_PROGRESSO_FAIXA = 2,   /* valor: maximum of the range 0..valor */
    QNT500_PROGRESSO_POSICAO = 3, /* valor: new position */
    QNT500_PROGRESSO_ETAPA = 4,   /* texto: the step under way */
    QNT500_PROGRESSO_FECHA = 5
};
typedef int (*Qnt500FuncProgresso)(void* contexto, int evento, int valor, const char* texto);

/* Installs the callbacks; NULL restores the default, which writes to standard error. The
 * library calls them on the caller's thread, inside the export that is running. */
QNT500_API void Qnt500DefineCaixaMensagem(Qnt500FuncCaixaMensagem funcao, void* contexto);
QNT500_API void Qnt500DefineProgresso(Qnt500FuncProgresso funcao, void* contexto);

#ifdef __cplusplus
}
#endif

#endif
