#include "program/shell/forms/frmReorganizarBD.h"

#include "plataforma/Dialogos.h"
#include "plataforma/ui/CursorEspera.h"
#include "program/shell/forms/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zub {

frmReorganizarBD::frmReorganizarBD(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmReorganizarBD"));
    setWindowTitle(QStringLiteral("Reorganizar o Banco de Dados"));
    setProperty("contextoAjuda", 479);

    auto* fraProcesso = new QGroupBox(QStringLiteral("Reorganizando Banco de Dados"), this);
    fraProcesso->setObjectName(QStringLiteral("fraProcesso"));

    m_pgbReorganiza = new QProgressBar(fraProcesso);
    m_pgbReorganiza->setObjectName(QStringLiteral("pgbReorganiza"));
    m_pgbReorganiza->setRange(0, 100);
    m_pgbReorganiza->setValue(0);

    // The text names the database by its full path, which wraps at its folders.
    m_lblSituacao = new QLabel(fraProcesso);
    m_lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    m_lblSituacao->setWordWrap(true);
    m_lblSituacao->setTextFormat(Qt::PlainText);
    m_lblSituacao->setFixedWidth(Px(5388));
    m_lblSituacao->setMinimumHeight(Px(480));
    m_lblSituacao->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* lblArquivoDestino = new QLabel(fraProcesso);
    lblArquivoDestino->setObjectName(QStringLiteral("lblArquivoDestino"));
    lblArquivoDestino->hide();
    auto* lblNumArquivos = new QLabel(fraProcesso);
    lblNumArquivos->setObjectName(QStringLiteral("lblNumArquivos"));
    lblNumArquivos->hide();

    auto* quadro = new QVBoxLayout(fraProcesso);
    quadro->addWidget(m_lblSituacao);
    quadro->addWidget(m_pgbReorganiza);

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setMinimumWidth(Px(1380));
    m_cmdOK->setDefault(true);
    m_cmdOK->setEnabled(false);

    auto* janela = new QVBoxLayout(this);
    janela->addWidget(fraProcesso);
    janela->addWidget(m_cmdOK, 0, Qt::AlignHCenter);
    situacao(QStringLiteral("Copiando para:"));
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
    m_situacao = texto;
    // A label wraps at blanks only: a break is allowed after each folder of a path, which has
    // none, so that a long path is not cut at the window's edge.
    QString mostrado = texto;
    mostrado.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    m_lblSituacao->setText(mostrado);
    // The window takes the lines its text needs; its width stays that of the text. The frame's
    // size is asked again now, not once its layout runs after this.
    m_lblSituacao->parentWidget()->updateGeometry();
    layout()->activate();
    adjustSize();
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
    {
        const CursorEspera espera;
        ReorganizaBD(this);
    }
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
