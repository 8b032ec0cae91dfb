// The progress window of a transfer of the transmission library: the library's title, its step
// text and a bar with the library's range and position. It is modal and has no button: the
// transfer runs on the program's thread inside the library's call, and the window repaints
// itself at each event the library sends.
#pragma once

#include "program/transmission/ServicosTransmissao.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;

namespace zub {

class frmProgressoTransmissao : public QDialog {
    Q_OBJECT
public:
    explicit frmProgressoTransmissao(QWidget* pai = nullptr);

    QLabel* lblEtapa;
    QProgressBar* barra;

protected:
    // The window closes only when the transfer ends.
    void reject() override {}
    void closeEvent(QCloseEvent* e) override;
};

// What the library drives: opens the window over the active window, shows each event and
// processes the pending paint events before returning to the library.
class JanelaProgressoQt : public JanelaProgressoTransmissao {
public:
    bool abre(const QString& titulo) override;
    void faixa(int maximo) override;
    void posicao(int valor) override;
    void etapa(const QString& texto) override;
    void fecha() override;

    // The open window (null while none is open).
    frmProgressoTransmissao* janela() const { return m_janela; }

private:
    void repinta();
    QPointer<frmProgressoTransmissao> m_janela;
};

} // namespace zub
