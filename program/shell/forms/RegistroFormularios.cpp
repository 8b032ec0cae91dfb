/*
 * Keeps one table from names to factories for the whole process, built on first use as a
 * function-local static, so it exists before any subsystem registers. RegistraFormulario fills or
 * empties it and FormularioRegistrado asks about a name. AbreFormulario runs the factory of a
 * request's name, or tells the user that the function is not yet available.
 */
#include "program/shell/forms/RegistroFormularios.h"

#include "plataforma/Dialogos.h"

#include <QHash>

namespace zub {
namespace {

QHash<QString, FabricaFormulario>& Registro() {
    static QHash<QString, FabricaFormulario> r;
    return r;
}

} // namespace

void RegistraFormulario(const QString& nome, FabricaFormulario fabrica) {
    if (fabrica)
        Registro().insert(nome, std::move(fabrica));
    else
        Registro().remove(nome);
}

bool FormularioRegistrado(const QString& nome) {
    return Registro().contains(nome);
}

QString TextoNaoDisponivel(const QString& descricao) {
    if (descricao.isEmpty())
        return QStringLiteral("Esta função ainda não está disponível nesta versão do sistema.");
    return QStringLiteral("A função \"") + descricao +
           QStringLiteral("\" ainda não está disponível nesta versão do sistema.");
}

bool AbreFormulario(const PedidoFormulario& pedido) {
    const auto it = Registro().constFind(pedido.nome);
    if (it == Registro().constEnd()) {
        // The message names the description, or else the window name: name "Sobre" with no
        // description gives A função "Sobre" ainda não está disponível....
        MsgBox(TextoNaoDisponivel(pedido.descricao.isEmpty() ? pedido.nome : pedido.descricao), Botoes::OK,
               Icone::Informacao);
        return false;
    }
    // A copy: the window may register or remove names while it is open.
    const FabricaFormulario fabrica = *it;
    fabrica(pedido);
    return true;
}

} // namespace zub
