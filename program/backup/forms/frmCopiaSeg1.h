// The window "Fazer Cópia de Segurança": the data folder into "Cópia de Segurança do ZUB.zip"
// in a folder the user chooses.
#pragma once

#include "program/backup/CopiaSeguranca.h"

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

// The message of a backup's result, shown through the dialogs: the files it left out are
// named, and a failure says its cause.
void MostraResultadoCopia(const ResultadoCopia& r);
// "A pasta de dados <folder> não pode ser gravada (<cause>). " and `trabalho`.
QString TextoPastaSemGravacao(const ResultadoCopia& r, const QString& trabalho);
// "Este procedimento exige uso exclusivo do Banco de Dados." and the two lines after it.
void MostraUsoExclusivo(const QString& titulo);

} // namespace zub
