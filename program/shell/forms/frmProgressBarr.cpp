#include "program/shell/forms/frmProgressBarr.h"

#include "program/shell/forms/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <limits>

namespace zub {

frmProgressBarr::frmProgressBarr(QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("frmProgressBarr"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Px(5460), Px(1680));
    setModal(true);

    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(RectTwips(144, 360, 5112, 552));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(RectTwips(264, 600, 4872, 192));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);

    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(RectTwips(2088, 1200, 1272, 372));
    cmdCancelar->setAutoDefault(false);
    connect(cmdCancelar, &QPushButton::clicked, this, [] { progresso().cancela(); });

    progresso().defineVista(this);
}

frmProgressBarr::~frmProgressBarr() {
    progresso().defineVista(nullptr);
}

void frmProgressBarr::MostraModal(QWidget* dono, std::function<void()> trabalho) {
    progresso().carrega();
    progresso().entrega(std::move(trabalho));
    MostraModal(dono);
}

void frmProgressBarr::MostraModal(QWidget* dono) {
    progresso().carrega();
    frmProgressBarr janela(dono);
    janela.exec();
    // Whatever ended the modal loop, the window is closed now.
    progresso().descarrega();
}

void frmProgressBarr::mostraCaption(const QString& caption) {
    setWindowTitle(caption);
}

void frmProgressBarr::mostraBarra(double minimo, double maximo, double valor) {
    // The bar is a thousand steps wide at most: a smaller advance would not show.
    const bool mesmaFaixa = minimo == m_barra[0] && maximo == m_barra[1];
    if (mesmaFaixa && valor != minimo && valor != maximo &&
        std::abs(valor - m_barra[2]) < (maximo - minimo) / 1000.0)
        return;
    m_barra[0] = minimo;
    m_barra[1] = maximo;
    m_barra[2] = valor;
    // The bar counts in whole steps; the length of a large file is scaled to fit them.
    const double faixa = maximo - minimo;
    const double limite = std::numeric_limits<int>::max() / 2.0;
    if (faixa > limite) {
        ProgressBar1->setRange(0, 1000000);
        ProgressBar1->setValue(static_cast<int>(std::lround((valor - minimo) / faixa * 1000000)));
    } else {
        ProgressBar1->setRange(static_cast<int>(minimo), static_cast<int>(maximo));
        ProgressBar1->setValue(static_cast<int>(valor));
    }
}

namespace {
// True, and the clock restarted, when `intervalo` has passed since the last time.
bool Vence(QElapsedTimer& relogio, qint64 intervalo) {
    if (intervalo > 0 && relogio.isValid() && relogio.elapsed() < intervalo)
        return false;
    relogio.start();
    return true;
}
} // namespace

void frmProgressBarr::redesenha() {
    if (Vence(m_ultimaPintura, m_intervalo))
        repaint();
}

void frmProgressBarr::esconde() {
    hide();
}

void frmProgressBarr::fecha() {
    m_fechando = true;
    done(QDialog::Accepted);
}

void frmProgressBarr::processaEventos() {
    if (Vence(m_ultimosEventos, m_intervalo))
        QCoreApplication::processEvents();
}

void frmProgressBarr::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_agendado)
        return;
    m_agendado = true;
    // The work starts once the window is on the screen, inside the modal loop.
    QTimer::singleShot(0, this, [] { progresso().Ativa(); });
}

void frmProgressBarr::closeEvent(QCloseEvent* e) {
    // While the work runs, closing the window means "Cancelar".
    if (!m_fechando && progresso().carregado()) {
        progresso().cancela();
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmProgressBarr::reject() {
    if (!m_fechando && progresso().carregado()) {
        progresso().cancela();
        return;
    }
    QDialog::reject();
}

} // namespace zub
