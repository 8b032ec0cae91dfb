// What a tool of the main window's menus and toolbars does, decided from its name alone: the
// name rules of the main window's tool handler, in their order (the first that matches wins;
// a name that matches none does nothing). The window carries the decision out.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace zub {

enum class Comando {
    Nenhum,
    AbrePasta, // argumento: the folder's name
    AcaoPasta, // argumento: the folder's name; acao: the action
    AcaoAtiva, // the active folder's action `acao`
    FecharPasta,
    Formulario,        // argumento: the key of the window in the registry of forms
    Prestador,         // a provider window (argumento: its key); the main caption is set afterwards
    ExclusaoPrestador, // the check of stored notes and bills, then the removal window
    BarraFerramentas,  // a toolbar switch (by the tool's Tag)
    Novo,              // "Ação_Novo" of the active folder, if any
    BarraStatus,
    Visao,           // the active folder's view (Tag)
    OrganizarIcones, // sort the active folder by column Tag
    AutoOrganizar,
    AlinharIcones,
    SelecionarTudo,
    InverterSelecao,
    RelResumo, // depends on the local mode
    Atualizar, // refill the active folder
    TopicosAjuda,
    ArrangeForms, // arrange the child windows (Tag)
    Janela,       // a window entry of the window menu (Tag, Checked)
    Personalizar, // the bar set's customisation
    Sair,
    Transmissao, // argumento: the key of the window (or routine) behind the transmission gate
};

struct Despacho {
    Comando comando = Comando::Nenhum;
    QString argumento;
    QString acao;
    // The hourglass goes on before the window opens.
    bool ampulheta = false;
    // The caption the provider window gets before it loads ("Alteração de Prestador").
    QString legenda;
};

Despacho DespachaFerramenta(const QString& nome);

// The rules that name a whole tool name, each with its name: the decision for any other name
// is taken from a part of it (a folder's or an action's name after a prefix) or is nothing.
QList<QPair<QString, Despacho>> RegrasDespacho();

} // namespace zub
