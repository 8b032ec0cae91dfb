/* qnt500: hooks for tests only. They are not in the library's interface (include/qnt500.h), which
 * is all a program that calls the library sees; the library still exports them, so that a
 * program's tests reach them in the same shared library the program loads. */
#ifndef QNT500_GANCHOS_TESTE_H
#define QNT500_GANCHOS_TESTE_H

#include "qnt500/include/qnt500.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's waits for a reply: each 2-second wait is made of slices of at most 250 ms, and each
 * slice counts whole toward the reply's time-out. The function answers how long a slice of
 * `milissegundos` really waits for data (0 to `milissegundos`; data that comes ends the wait at
 * once), so that a server's silence can be waited out without the time-out's real seconds: with 0
 * every reply times out at once. NULL restores the real wait. */
typedef int (*Qnt500FuncEspera)(void* contexto, int milissegundos);
QNT500_API void Qnt500DefineEspera(Qnt500FuncEspera funcao, void* contexto);

#ifdef __cplusplus
}
#endif

#endif
