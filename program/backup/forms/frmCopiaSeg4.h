// The window "Restaurar Cópia de Segurança": a backup archive listed, confirmed and extracted
// into the data folder; the databases are reopened and the open billing folders refreshed.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zub {

class frmCopiaSeg4 : public QDialog {
    Q_OBJECT
public:
    explicit frmCopiaSeg4(QWidget* pai = nullptr);
    static void Mostra(QWidget* pai);

    void LocalizarOrigem();
    void Restaurar();

private:
    QLineEdit* txtCaminhoOrigem;
    QLineEdit* txtCaminho;
    QPushButton* cmdLocalizarOrigem;
    QPushButton* cmdRestaura;
    QPushButton* cmdFechar;
};

// The open billing folders refilled from the database (nothing when there is no main window).
void AtualizaPastasAbertas();

} // namespace zub
