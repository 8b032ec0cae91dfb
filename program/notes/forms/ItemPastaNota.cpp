#include "program/notes/forms/ItemPastaNota.h"

#include "Dlls/MDIdll/clsItens.h"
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
        // included) are let go first.
        const auto itens = p->Itens();
        for (int k = 1; k <= itens->Count(); ++k) {
            if (clsItem anterior = itens->Item(k); anterior.Selected())
                anterior.defineSelected(false);
        }
        i = itens->Add();
        // Selected, and the folder's selected item: the one "Editar" opens.
        p->defineSelectedItem(i);
        i->defineSelected(true);
    } else {
        i = p->SelectedItem();
        if (!i)
            return;
    }
    i->defineCategoria(item.categoria);
    i->defineTag(item.tag);
    for (int c = 0; c < item.colunas.size(); ++c)
        i->defineColText(c + 1, item.colunas.at(c));
    // The actions of one chosen row are ready without a click.
    if (nova)
        p->HabilitaAcoes();
}

} // namespace zub
