// The modal progress window in which long work on a billing file runs: it shows the bar and
// caption the worker drives (progresso(), Progresso.h), runs the caller's work on its first
// activation and closes when the work returns. "Cancelar", the Esc key and the close box
// only ask the work to stop; the window stays until the worker returns. Workers report per
// line of files of a million lines: the window repaints and lets events run at most once per
// interval (IntervaloTela), so what is shown costs the work nothing noticeable and a click on
// "Cancelar" still arrives within that interval.
#pragma once

#include "program/core/progresso/Progresso.h"

#include <QDialog>
#include <QElapsedTimer>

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
    // The same, running `trabalho` (Progresso::entrega).
    static void MostraModal(QWidget* dono, std::function<void()> trabalho);

    // Milliseconds between two repaints, and between two runs of the pending events.
    static constexpr qint64 IntervaloTela = 25;
    // Another interval for this window (0: at every report of the worker).
    void defineIntervalo(qint64 ms) { m_intervalo = ms; }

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
    // The bar's minimum, maximum and value as last shown.
    double m_barra[3] = {0, -1, 0};
    qint64 m_intervalo = IntervaloTela;
    QElapsedTimer m_ultimaPintura;
    QElapsedTimer m_ultimosEventos;
};

} // namespace zub
