// The proxy settings of the document-exchange client: port, machine, network domain, user and
// password, read from the parameter file when the window opens and written back on OK (the
// password scrambled).
#pragma once

#include <QDialog>

class QLineEdit;

namespace zub {

class frmProxy : public QDialog {
    Q_OBJECT
public:
    explicit frmProxy(QWidget* pai = nullptr);

    // The options window's button: shows the window modally.
    static void Mostra(QWidget* pai);

private:
    void Carrega();
    void Ok();

    QLineEdit* txtPorta;
    QLineEdit* txtMaquina;
    QLineEdit* txtDominioUsuarioRede;
    QLineEdit* txtUsuarioRede;
    QLineEdit* txtSenhaUsuarioRede;
};

} // namespace zub
