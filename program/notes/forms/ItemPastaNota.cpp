#include "program/notes/forms/ItemPastaNota.h"

#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"
#include "program/shell/forms/frmMDI.h"

namespace zub {

void AtualizaItemPasta(const QString& pasta, const ItemNotaGravada& item, bool nova) {
    frmMDI* mdi = JanelaPrincipal();
    if (!mdi)
        return;
    clsPasta* p = mdi->oKvInterface().Pastas().Item(pasta);
    if (!p || !p->Inicializada())
        return;
    std::optional<clsItem> i;
    if (nova) {
        // The new note alone is chosen: the rows chosen before (the note saved just before
        // included) are let go first, in one step whatever the folder's length.
        if (controles::ListaVisual* l = p->lista())
            l->limpaSelecao();
        i = p->Itens()->Add();
    } else {
        i = p->SelectedItem();
        if (!i)
            return;
    }
    i->defineCategoria(item.categoria);
    i->defineTag(item.tag);
    for (int c = 0; c < item.colunas.size(); ++c)
        i->defineColText(c + 1, item.colunas.at(c));
    if (nova) {
        // Selected, and the folder's selected item: the one "Editar" opens. Chosen once it is
        // whole, so that the list lays its rows out once, with the new row as it stays.
        p->defineSelectedItem(i);
        i->defineSelected(true);
        // The actions of one chosen row are ready without a click.
        p->HabilitaAcoes();
    }
}

} // namespace zub
