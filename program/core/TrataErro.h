// The central error convention. A routine that can fail runs each statement that may fail as
// a step through Tenta: on an error the step goes to TrataErro, which shows the error window
// with the error context; "Repetir" (4) runs the same step again, anything else (2) makes
// Tenta answer false and the routine leaves after its own clean-up.
#pragma once

#include "plataforma/Erro.h"

#include <QString>
#include <exception>
#include <functional>
#include <new>
#include <utility>

namespace zub {

inline constexpr int TrataErroRepetir = 4;
inline constexpr int TrataErroSair = 2;

// What the windowing layer tells the logic: the name of the form the user works in and
// whether a form of a name or tag is loaded. Without a windowing layer: "frmMDI" and false.
void DefineFormularios(std::function<QString()> formAtivo, std::function<bool(const QString&)> formCarregado);
QString FormAtivo();
bool FormCarregado(const QString& sNome);

// The number of a refusal the program words in full itself: what stands in the place of a file or a
// folder and is not the program's to use, or a place that cannot be read, written or made, its text
// naming the place and the cause and what to do. No fault of the program: TrataErro tells it in a
// plain box, never in the error window, and once only in the work the user started last (several
// steps of one work meet the same refusal); the step is given up.
inline constexpr int RecusaExplicada = erros::RecusaExplicada;

// Words of the program's own that stop nothing (the work goes on), such as what it did instead of what
// stood in its way: a plain box, told as a refusal is, once in the work the user started last.
void AvisoExplicado(const QString& texto);

// Fills and shows the error window; 4 when the user chose "Repetir", else 2. A refusal the program
// words itself (RecusaExplicada) goes to a plain box instead, and answers 2.
int TrataErro(const QString& rotina, const Erro& e);

// The error context (the last SQL statement, the file line and its field) belongs to the work
// the user started last: each new start (a tool, a folder action, a click or key in a window)
// empties it, so the error window never shows what earlier, unrelated work left there. The refusals
// told in that work are forgotten with it.
void LimpaContextoErro();

// Any exception as the program's error: Erro as it is, out of memory as 7, others as 51.
Erro ComoErro(const std::exception& e);

// The file-access failures (53 file not found, 57 device input/output error, 70 permission
// denied, 75 path or file access error) that a window reports with TextoSemAcessoArquivo,
// critical icon, title "Criticar Arquivo", instead of the error window.
bool ErroAcessoArquivo(const Erro& e);
inline const QString TextoSemAcessoArquivo =
    QStringLiteral("O arquivo selecionado não existe ou a unidade, pasta ou arquivo estão protegidos. "
                   "\rVerifique sua permissão de acesso.");

// Runs `passo` until it succeeds or the user gives up. True when it succeeded.
//
// With `antes`, each error is first offered to antes(const Erro&): true when it dealt with the
// error itself (a message or a question of its own), and the step then fails without the
// error window; false passes it on to TrataErro as above.
template <class F, class A> bool Tenta(const QString& rotina, F&& passo, A&& antes) {
    for (;;) {
        try {
            passo();
            return true;
        } catch (const std::exception& ex) {
            const Erro e = ComoErro(ex);
            if (antes(e) || TrataErro(rotina, e) != TrataErroRepetir)
                return false;
        }
    }
}
template <class F> bool Tenta(const QString& rotina, F&& passo) {
    return Tenta(rotina, std::forward<F>(passo), [](const Erro&) { return false; });
}

} // namespace zub
