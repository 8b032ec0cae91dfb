// The save of a record: its statements in one transaction of the workspace, committed only
// when they all ran and nothing refused the record, and, for a stored record, its change
// stamp checked and renewed inside the same transaction (Carimbo.h), so a failed save leaves
// the database and the stamp as they were and can simply be run again.
//
//     Recusas r = GravaNoBanco(wsPadrao, RegistroCarimbo::Nota(25, nota.lote), nota.carimbo, [&] {
//         bdPrestador.executa("UPDATE NotaDes SET ... WHERE ...", {...});
//         if (duplicada)
//             return Recusas{Recusa::Campo("txtNumero", "...")};
//         return Recusas{};
//     });
//
// The body may return nothing (void) or the refusals it found (a duplicate key, a date out
// of range); any refusal rolls everything back. An error thrown by the body rolls back and
// goes on to the caller, which repeats the whole save through Tenta when the user asks.
#pragma once

#include "program/core/Recusa.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Carimbo.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace zub {

using CorpoGravacao = std::function<Recusas()>;

// A new record, or one without a change stamp.
Recusas GravaNoBanco(Espaco& ws, const CorpoGravacao& corpo);

// A stored record whose stamp the form read as `carimbo`. When another user changed the
// record since, the answer is the "altered by another user" refusal and the body does not
// run. After the commit, and only then, `carimbo` holds the new stamp.
Recusas GravaNoBanco(Espaco& ws, const RegistroCarimbo& registro, Carimbo& carimbo,
                     const CorpoGravacao& corpo);

// The refusal of a record changed by another user since it was read.
Recusa RecusaRegistroAlterado();

namespace detalhe {
template <class F> CorpoGravacao ComoCorpo(F&& f) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        return [g = std::forward<F>(f)]() mutable {
            g();
            return Recusas{};
        };
    } else {
        return CorpoGravacao(std::forward<F>(f));
    }
}
} // namespace detalhe

template <class F>
requires(!std::is_same_v<std::decay_t<F>, CorpoGravacao>) Recusas GravaNoBanco(Espaco& ws, F&& corpo) {
    return GravaNoBanco(ws, detalhe::ComoCorpo(std::forward<F>(corpo)));
}

template <class F>
requires(!std::is_same_v<std::decay_t<F>, CorpoGravacao>) Recusas
    GravaNoBanco(Espaco& ws, const RegistroCarimbo& registro, Carimbo& carimbo, F&& corpo) {
    return GravaNoBanco(ws, registro, carimbo, detalhe::ComoCorpo(std::forward<F>(corpo)));
}

} // namespace zub
