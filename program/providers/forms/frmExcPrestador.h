// The removal of the current provider: its data shown read-only, and on "Sim" its registry
// row and its folder removed; another provider becomes current, or, with none left, the
// program asks again what to do without a provider.
#pragma once

#include <QDialog>

class QLineEdit;

namespace zub {

class frmExcPrestador : public QDialog {
    Q_OBJECT
public:
    explicit frmExcPrestador(QWidget* pai = nullptr);

    // Shows the form modally; on closing, the folders follow the current provider's type.
    static void Mostra(QWidget* pai);

    // Fills the fields from the current provider; false when the user gave up on a failure.
    bool carrega();

private:
    void confirma();
    // No provider left: register one, choose another database, or leave.
    void semPrestadores();

    QLineEdit* txtNome;
    QLineEdit* txtNumero;
    QLineEdit* txtTipoPrest;
    QLineEdit* txtCGC;
    QLineEdit* txtTelefone;
    QLineEdit* txtRespInfo;
    QLineEdit* txtEndereco;
    QLineEdit* txtCidade;
};

} // namespace zub
