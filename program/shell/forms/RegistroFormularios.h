// The windows that the main window's tools and the folders' actions open, by name: a tool's
// name ("Parametrizar", "Sobre"), or a folder action's ("Ação_Pesquisar"); where one tool
// leads to different windows, the window's own name ("frmListaPrestadores",
// "frmMaisJanelas"). Each subsystem registers its windows here when it is built; a name that
// nobody registered tells the user that the function is not available in this version.
#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace zub {

struct PedidoFormulario {
    QString nome;
    // What the user chose, as the message names it ("Parametrização", "Relação de Notas").
    QString descricao;
    QWidget* pai = nullptr;
    // A folder action: the folder's name.
    QString pasta;
    // A caption that the caller gives the window before it loads ("Alteração de Prestador").
    QString legenda;
    // The public members that the opener sets before the window loads, by their names
    // ("bInclusao", "sChave", "iTipo" of the bill form).
    QVariantMap argumentos;
};

using FabricaFormulario = std::function<void(const PedidoFormulario&)>;

// Registers (or replaces) the window of a name; an empty function removes it.
void RegistraFormulario(const QString& nome, FabricaFormulario fabrica);
bool FormularioRegistrado(const QString& nome);
// Opens the window of the request's name, shown modally by its factory. Unregistered: tells
// the user that the function is not available yet, and answers false.
bool AbreFormulario(const PedidoFormulario& pedido);
// The message of a function not yet available.
QString TextoNaoDisponivel(const QString& descricao);

} // namespace zub
