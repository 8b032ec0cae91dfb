#include "program/shell/forms/frmReorganizarBD.h"

#include "plataforma/Dialogos.h"
#include "program/shell/forms/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace zub {

frmReorganizarBD::frmReorganizarBD(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmReorganizarBD"));
    setWindowTitle(QStringLiteral("Reorganizar o Banco de Dados"));
    setFixedSize(Px(6165), Px(2265));
    setProperty("contextoAjuda", 479);

    auto* fraProcesso = new QGroupBox(QStringLiteral("Reorganizando Banco de Dados"), this);
    fraProcesso->setObjectName(QStringLiteral("fraProcesso"));
    fraProcesso->setGeometry(RectTwips(132, 132, 5895, 1404));

    m_pgbReorganiza = new QProgressBar(fraProcesso);
    m_pgbReorganiza->setObjectName(QStringLiteral("pgbReorganiza"));
    m_pgbReorganiza->setRange(0, 100);
    m_pgbReorganiza->setValue(0);
    m_pgbReorganiza->setGeometry(RectTwips(252, 948, 5388, 288));

    m_lblSituacao = new QLabel(QStringLiteral("Copiando para:"), fraProcesso);
    m_lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    m_lblSituacao->setWordWrap(true);
    m_lblSituacao->setGeometry(RectTwips(252, 444, 5232, 480));

    auto* lblArquivoDestino = new QLabel(fraProcesso);
    lblArquivoDestino->setObjectName(QStringLiteral("lblArquivoDestino"));
    lblArquivoDestino->move(Px(1260), Px(300));
    auto* lblNumArquivos = new QLabel(fraProcesso);
    lblNumArquivos->setObjectName(QStringLiteral("lblNumArquivos"));
    lblNumArquivos->move(Px(4380), Px(780));

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(RectTwips(2436, 1752, 1380, 330));
    m_cmdOK->setDefault(true);
    m_cmdOK->setEnabled(false);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmReorganizarBD::PerguntaEReorganiza(QWidget* pai) {
    if (MsgBox(QStringLiteral("Deseja reorganizar banco de dados?"), Botoes::SimNao, Icone::Pergunta,
               QStringLiteral("Reorganizar banco de dados")) != Resposta::Sim)
        return;
    frmReorganizarBD frm(pai);
    frm.exec();
}

void frmReorganizarBD::progresso(int valor) {
    m_pgbReorganiza->setValue(valor);
}

void frmReorganizarBD::situacao(const QString& texto) {
    m_lblSituacao->setText(texto);
}

void frmReorganizarBD::habilitaOK() {
    m_cmdOK->setEnabled(true);
}

void frmReorganizarBD::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_ativado) {
        m_ativado = true;
        // Once the window is on screen, so that the progress is seen.
        QTimer::singleShot(0, this, &frmReorganizarBD::Ativa);
    }
}

void frmReorganizarBD::Ativa() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReorganizaBD(this);
    QApplication::restoreOverrideCursor();
    m_terminado = true;
    m_cmdOK->setEnabled(true);
}

// No close box and no Esc: OK, enabled when the compaction has returned, is the way out.
void frmReorganizarBD::reject() {}

void frmReorganizarBD::closeEvent(QCloseEvent* e) {
    if (!m_terminado)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

} // namespace zub
