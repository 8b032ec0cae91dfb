// The window "Restaurar registros arquivados": an archive file inserted back into the
// provider's database, all or nothing.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zub {

class frmRestauraReg : public QDialog {
    Q_OBJECT
public:
    explicit frmRestauraReg(QWidget* pai = nullptr);
    static void Mostra(QWidget* pai);

    void LocalizarOrigem();
    void Restaura();

private:
    QLabel* Label2;
    QLineEdit* txtCaminhoOrigem;
    QPushButton* cmdLocalizarOrigem;
    QPushButton* cmdRestaura;
    QPushButton* cmdFechar;
};

} // namespace zub
