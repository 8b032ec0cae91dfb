// The modal progress window in which long work on a billing file runs: it shows the bar and
// caption the worker drives (progresso(), Progresso.h), runs the caller's work on its first
// activation and closes when the work returns. "Cancelar", the Esc key and the close box
// only ask the work to stop; the window stays until the worker returns.
#pragma once

#include "program/shell/Progresso.h"

#include <QDialog>

class QGroupBox;
class QProgressBar;
class QPushButton;

namespace zub {

class frmProgressBarr : public QDialog, public VistaProgresso {
    Q_OBJECT
public:
    explicit frmProgressBarr(QWidget* dono = nullptr);
    ~frmProgressBarr() override;

    // Opens the window (unless a caller already did, by setting its caption or bar) and
    // shows it modally; returns once the work has ended and the window has closed.
    static void MostraModal(QWidget* dono = nullptr);

    QProgressBar* ProgressBar1;
    QPushButton* cmdCancelar;

    void mostraCaption(const QString& caption) override;
    void mostraBarra(double minimo, double maximo, double valor) override;
    void redesenha() override;
    void esconde() override;
    void fecha() override;
    void processaEventos() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool m_agendado = false;
    bool m_fechando = false;
};

} // namespace zub
