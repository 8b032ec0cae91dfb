/*
 * Each factory starts from a default Recusa and sets only its own fields, so the rest keep their
 * declared defaults.
 */
#include "program/core/Recusa.h"

namespace zub {

Recusa Recusa::Campo(const QString& campo, const QString& mensagem, const QString& titulo,
                     bool selecionaTexto) {
    Recusa r;
    r.campo = campo;
    r.mensagem = mensagem;
    r.titulo = titulo;
    r.selecionaTexto = selecionaTexto;
    return r;
}

// Linha and Aviso turn off text selection: the focus goes to a list row or to no field at all.
Recusa Recusa::Linha(const QString& lista, int linha, const QString& mensagem, const QString& titulo,
                     int aba) {
    Recusa r;
    r.campo = lista;
    r.linha = linha;
    r.mensagem = mensagem;
    r.titulo = titulo;
    r.aba = aba;
    r.selecionaTexto = false;
    return r;
}

Recusa Recusa::Aviso(const QString& mensagem, const QString& titulo, Icone icone) {
    Recusa r;
    r.mensagem = mensagem;
    r.titulo = titulo;
    r.icone = icone;
    r.selecionaTexto = false;
    return r;
}

} // namespace zub
