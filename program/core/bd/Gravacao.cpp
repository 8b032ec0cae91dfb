#include "program/core/bd/Gravacao.h"

namespace zub {

Recusas GravaNoBanco(Espaco& ws, const CorpoGravacao& corpo) {
    Transacao t(ws);
    Recusas r = corpo();
    if (!r.isEmpty())
        return r; // the transaction rolls back as it goes out of scope
    t.confirma();
    return {};
}

Recusas GravaNoBanco(Espaco& ws, const RegistroCarimbo& registro, Carimbo& carimbo,
                     const CorpoGravacao& corpo) {
    Transacao t(ws);
    Carimbo novo;
    if (!RenovaCarimbo(t, registro, carimbo, &novo))
        return {RecusaRegistroAlterado()};
    Recusas r = corpo();
    if (!r.isEmpty())
        return r;
    t.confirma();
    // Only a committed stamp becomes the form's: after a rollback the stored one is still
    // the stamp it read, and a repeated save must present that one.
    carimbo = novo;
    return {};
}

Recusa RecusaRegistroAlterado() {
    return Recusa::Aviso(MensagemRegistroAlterado, TituloRegistroAlterado, Icone::Exclamacao);
}

} // namespace zub
