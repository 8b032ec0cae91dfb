// What a record's validation answers: the refusals that keep it from being saved, each with
// the field to correct and the message to show. The logic builds them and shows nothing; the
// entry form applies the first one (program/core/ui/FormularioEdicao.h).
#pragma once

#include "plataforma/Dialogos.h"

#include <QList>
#include <QString>

namespace zub {

struct Recusa {
    // objectName of the field that gets the focus; empty: the focus stays where it is.
    QString campo;
    // Page of the form's tab widget brought to the front; -1: the page is not changed.
    int aba = -1;
    // Row (from 0) of the line list named by `campo` that becomes its selected row; -1: none.
    int linha = -1;
    // The message box; an empty text shows nothing (the message was already given, or the
    // refusal only moves the focus). An empty title is the program's default title.
    QString mensagem;
    QString titulo;
    Icone icone = Icone::Exclamacao;
    // The field's whole text is selected after it gets the focus.
    bool selecionaTexto = true;
    // The focus moves before the message instead of after it.
    bool focoAntesDaMensagem = false;

    // Shorthand for the common case: a message and the field to correct.
    static Recusa Campo(const QString& campo, const QString& mensagem, const QString& titulo = {},
                        bool selecionaTexto = true);
    // A line of a list: the tab that holds the list, the row, the message; the list gets the focus.
    static Recusa Linha(const QString& lista, int linha, const QString& mensagem, const QString& titulo = {},
                        int aba = -1);
    // A refusal with a message only (no field, no page).
    static Recusa Aviso(const QString& mensagem, const QString& titulo = {}, Icone icone = Icone::Exclamacao);

    Recusa& naAba(int a) {
        aba = a;
        return *this;
    }
    Recusa& semSelecao() {
        selecionaTexto = false;
        return *this;
    }
    Recusa& focoAntes() {
        focoAntesDaMensagem = true;
        return *this;
    }

    bool operator==(const Recusa&) const = default;
};

// The refusals in the order the checks found them; empty when the record may be saved. A
// form applies only the first.
using Recusas = QList<Recusa>;

} // namespace zub
