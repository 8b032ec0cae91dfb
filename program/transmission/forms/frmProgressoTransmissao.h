// The progress window of a transfer of the transmission library: the library's title, its step
// text and a bar with the library's range and position. It is modal and has no button: the
// transfer runs on the program's thread inside the library's call, and the window repaints
// itself at each event the library sends.
#pragma once

#include "program/transmission/ServicosTransmissao.h"

#include <QDialog>
#include <QPointer>

class QFont;
class QLabel;
class QProgressBar;

namespace zub {

class frmProgressoTransmissao : public QDialog {
    Q_OBJECT
public:
    explicit frmProgressoTransmissao(QWidget* pai = nullptr);

    QLabel* lblEtapa;
    QProgressBar* barra;

    // The width a title needs in the title bar: its text in the title bar's font (the window's font
    // in bold, one point larger, as window managers commonly draw it) and room for the window's
    // icon and the frame's ends.
    static int LarguraParaTitulo(const QFont& fonte, const QString& titulo);

protected:
    // The window closes only when the transfer ends.
    void reject() override {}
    void closeEvent(QCloseEvent* e) override;
    // A new title widens the window until the title fits, so that it is never cut.
    void changeEvent(QEvent* e) override;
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
