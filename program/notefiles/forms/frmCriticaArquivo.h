// The validation of a chosen billing file ("Crítica de Arquivo"): the billing files of the
// billing-file folder in a list; "OK" validates the selected one with the critique of its kind
// in the progress window (nothing generated, deleted or marked as sent), asks the outcome and,
// on "Sim", prints that kind's critique report. The window stays open for the next file.
#pragma once

#include "program/core/progresso/Progresso.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace zub {

class frmCriticaArquivo : public QDialog {
    Q_OBJECT
public:
    explicit frmCriticaArquivo(QWidget* pai = nullptr);

    // The main window's tool "CriticaArquivo": shows the window modally.
    static void Mostra(QWidget* pai);

    void cmdOK_Click();

    QLabel* lblArquivosEm;
    QListWidget* File1;
    QPushButton* cmdOK;
    QPushButton* cmdCancelar;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_primeiraAtivacao = true;
};

} // namespace zub
