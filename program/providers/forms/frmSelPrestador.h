// The choice of the current provider among the registered ones: the choice moves the current
// mark and reopens the databases on the chosen provider.
#pragma once

#include <QDialog>

class QComboBox;

namespace zub {

class frmSelPrestador : public QDialog {
    Q_OBJECT
public:
    explicit frmSelPrestador(QWidget* pai = nullptr);

    // Shows the form modally; on closing, the folders follow the current provider's type.
    static void Mostra(QWidget* pai);

    // Fills the list; false when the user gave up on a failure (the form then closes).
    bool carrega();

private:
    void ok();

    QComboBox* cboPrestador;
};

} // namespace zub
