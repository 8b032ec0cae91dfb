// The window list ("Ativar"): the shown child windows of the main window sorted by caption, the
// active one selected; OK or a double click brings the chosen one to the front, Cancelar leaves
// the windows as they are.
#pragma once

#include <QDialog>

class QListWidget;
class QMdiArea;

namespace zub {

class frmMaisJanelas : public QDialog {
    Q_OBJECT
public:
    // Builds the list from the child windows of `area`.
    explicit frmMaisJanelas(QMdiArea* area, QWidget* dono = nullptr);

    // The list: each entry's text is a window's caption, its data (Qt::UserRole) the window's
    // index in the area's list of child windows, in creation order.
    QListWidget* lstJanelas() const { return m_lista; }

    // Shown modally over `dono`.
    static void Mostra(QMdiArea* area, QWidget* dono);

private:
    void ativaEscolhida();

    QMdiArea* m_area;
    QListWidget* m_lista;
};

} // namespace zub
