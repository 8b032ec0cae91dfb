// The routines of Funcoes that work on the forms' controls: the "|" and "'" check of a text
// box, which names the field by its label, and the removal of a list's selected row.
#pragma once

#include <QString>

class QWidget;

namespace zub {

// ValidaCaracteres on the box's text. With an empty field name, the name is the caption of
// the label whose buddy is the box (the last such label), without "&" and ":".
bool ValidaCaracteres(QWidget* caixa, QString& sCampo);

// Removes the selected row of a list (any item view: list view, list box, table) and selects
// the row now at its place, or the new last row. With no row selected it fails: error 5 for a
// list box (QListWidget), 91 for the other views. Any other widget: nothing happens.
void RemoveItemSelecionado(QWidget* lista);

} // namespace zub
