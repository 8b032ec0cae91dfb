// The outside routines ("Sorvane.clsRotinas") that the forms and the folder shell share:
// selecting the text of the focused field, sorting a list view by a column as its value
// type, and numbering the tools of a bar set and giving them access letters.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace zub::controles {

class Barra;
class Banda;
class ListaVisual;

class RotinasSorvane {
public:
    // Called when a field of the form gets the focus: its text ends up selected, also when
    // the focus came with a mouse click that would place the cursor.
    void TestaSelTexto(QWidget* form);
    // Selects the whole text of the form's focused field (after a failed check).
    void SelTexto(QWidget* form);

    // Orders the rows by the 0-based column `coluna`, its texts read as the value type
    // `tipo` (2, 3 whole numbers; 4, 5, 6 numbers; 7 dates; anything else text, ignoring
    // case). `ordem` 0 ascending, 1 descending; absent: ascending, or descending when the
    // list is already sorted ascending by that column (a second click turns the order).
    void ClassificaColuna(ListaVisual* lista, int coluna, int tipo, std::optional<int> ordem = std::nullopt);

    // A tool id that no tool of the bar uses.
    int ProximaToolIdActiveBar(const Barra& barra);
    // Gives each shown tool of the band an access letter ("&") that no other shown tool of
    // the band uses. With `refaz`, the letters the captions had are chosen again.
    void LetrasAtalhoActiveBar(Barra& barra, Banda* banda, bool refaz = false);
    // Gives every tool whose id is 0 an id of its own.
    void ToolIDsActiveBar(Barra& barra);
    // Fills the band with one switch per toolbar of the bar: named `nome`, captioned with
    // the toolbar's caption, ticked when it is shown, its Tag the toolbar's band index; then
    // "&Personalizar..." with Tag 0, the bar set's customisation.
    void MontaMenuBarrasActiveBar(Banda* banda, Barra& barra, const QString& nome);
    // Sets "Caption", "Tooltiptext" or "Description" of every tool of that name.
    void SetaProprToolActiveBar(Barra& barra, const QString& ferramenta, const QString& propriedade,
                                const QString& valor);
};

} // namespace zub::controles
