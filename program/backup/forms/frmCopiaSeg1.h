// The window "Fazer Cópia de Segurança": the data folder into "Cópia de Segurança do ZUB.zip"
// in a folder the user chooses.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zub {

class frmCopiaSeg1 : public QDialog {
    Q_OBJECT
public:
    explicit frmCopiaSeg1(QWidget* pai = nullptr);
    static void Mostra(QWidget* pai);

    void Localizar();
    void Copiar();

private:
    QLineEdit* txtCaminho;
    QPushButton* cmdLocalizar;
    QPushButton* cmdCopiar;
    QPushButton* cmdCancelar;
};

// The message of a backup's or a restore's result, shown through the dialogs.
void MostraResultadoCopia(int codigo, int arquivos, const QStringList& ignorados);
// "Este procedimento exige uso exclusivo do Banco de Dados." and the two lines after it.
void MostraUsoExclusivo(const QString& titulo);

} // namespace zub
