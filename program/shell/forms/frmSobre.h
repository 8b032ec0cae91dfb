// The about box: the program's name, version and date, and the way to the technical support.
#pragma once

#include <QDialog>

namespace zub {

class frmSobre : public QDialog {
    Q_OBJECT
public:
    explicit frmSobre(QWidget* pai = nullptr);

    // The main window's tool "Sobre": shows the box modally.
    static void Mostra(QWidget* pai);

    // What the support button tells the user: whom to call, and with which system name. The
    // telephone comes from the settings ("Suporte/Telefone"), when one is set.
    static QString TextoSuporte();

private:
    void Suporte();
};

} // namespace zub
