// The menus of the main window that change with the moment, built as they open: the sort
// entries of the active folder, the window list, the recent folders of the file menu and the
// provider menu's states.
#pragma once

class QMdiArea;

namespace zub {

class clsKvInterface;

namespace controles {
class Banda;
class Barra;
} // namespace controles

// One entry per column of the active folder ("por " + its caption, Tag the column), then
// "&Auto Organizar" checked while the folder arranges itself. Nothing without an active folder.
void MontaMenuOrganizar(controles::Banda* b, controles::Barra& barra, clsKvInterface& kv);
// The three arrangement tools, then one entry per visible child window by caption (at most
// nine, the active one checked, Tag its index among all child windows) and "&Mais Janelas..."
// beyond.
void MontaMenuJanela(controles::Banda* b, controles::Barra& barra, QMdiArea* area);
// The recent-folder slots of the file menu: one per recent folder, the others hidden.
void MontaMenuRecentes(controles::Banda* b, clsKvInterface& kv);
// The provider tools, enabled by the number of providers and of open folder windows.
void HabilitaMenuPrestador(controles::Banda* b);

} // namespace zub
