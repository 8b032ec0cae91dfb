/*
 * Provides the progress window that both the backup and the restore run their zip work inside. It
 * is also the AcompanhaZip tracker those routines report to. Executa shows the window modally and
 * queues the work to start once the event loop is running. While the work runs, it calls back
 * arquivo, progresso and cancelado, and it reports failures through the naoPode… methods, which
 * turn reason codes into messages. bCancel is the one flag shared between the Cancelar button,
 * Escape and the running work. The work reads it only when it calls cancelado.
 */
#include "program/backup/forms/frmCopiaSeg3.h"

#include "plataforma/Dialogos.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zub {
namespace {

// A read-only, unfocusable, frameless line edit on the window's background. It reads like a label
// but can still hold a long path, and it is about 60 average characters wide.
QLineEdit* CaixaFixa(QWidget* pai, const char* nome) {
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setReadOnly(true);
    c->setFocusPolicy(Qt::NoFocus);
    c->setFrame(false);
    c->setBackgroundRole(QPalette::Window);
    c->setMinimumWidth(c->fontMetrics().averageCharWidth() * 60);
    return c;
}

// Reasons 0 to 6 have texts for compression failures; any other reason gives an empty string.
QString TextoMotivoCompactar(int motivo) {
    switch (motivo) {
    case 0:
        return QStringLiteral("arquivo não encontrado.");
    case 1:
        return QStringLiteral("versão Incorreta.");
    case 2:
        return QStringLiteral("erro de CRC.");
    case 3:
        return QStringLiteral("file is already up to date.");
    case 4:
        return QStringLiteral("arquivo não pode ser aberto.");
    case 5:
        return QStringLiteral("invalid or no password to decrypt file.");
    case 6:
        return QStringLiteral("arquivo danificado.");
    default:
        return {};
    }
}

// Restore texts begin with a space. Reason 4 here names a database possibly in use, and the
// motivoZip reasons add the database checks. Unknown reasons give an empty string.
QString TextoMotivoRestaurar(int motivo) {
    switch (motivo) {
    case 0:
        return QStringLiteral(" arquivo não encontrado.");
    case 1:
        return QStringLiteral(" versão Incorreta.");
    case 2:
        return QStringLiteral(" erro de CRC.");
    case 3:
        return QStringLiteral(" file is already up to date.");
    case 4:
        return QStringLiteral(" o Banco de Dados pode estar em uso.");
    case 5:
        return QStringLiteral(" invalid or no password to decrypt file.");
    case 6:
        return QStringLiteral(" arquivo danificado.");
    case motivoZip::NaoEBanco:
        return QStringLiteral(" não é um banco de dados de prestador do sistema.");
    case motivoZip::VersaoMaisNova:
        return QStringLiteral(" o banco de dados é de uma versão mais nova do sistema.");
    case motivoZip::OutroPrestador:
        return QStringLiteral(" o banco de dados não é deste lugar.");
    case motivoZip::ForaDoLugar:
        return QStringLiteral(" o sistema não lê deste lugar o banco de dados do prestador.");
    case motivoZip::OutraGrafia:
        return QStringLiteral(" a pasta de dados já tem este nome com outras maiúsculas e minúsculas.");
    case motivoZip::GrafiaNaCopia:
        return QStringLiteral(" a cópia de segurança tem uma pasta deste nome com outras maiúsculas e "
                              "minúsculas, restaurada no "
                              "seu lugar.");

    default:
        return {};
    }
}

} // namespace

// The bar runs from 0 to 100, matching the percentages progresso receives.
frmCopiaSeg3::frmCopiaSeg3(Modo modo, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint), m_modo(modo) {
    setObjectName(QStringLiteral("frmCopiaSeg3"));
    setWindowTitle(QStringLiteral("Copiando..."));
    auto* l = new QVBoxLayout(this);
    fraArqZip = new QGroupBox(this);
    fraArqZip->setObjectName(QStringLiteral("fraArqZip"));
    auto* lf = new QVBoxLayout(fraArqZip);
    ProgressBar1 = new QProgressBar(fraArqZip);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    lf->addWidget(ProgressBar1);
    l->addWidget(fraArqZip);
    auto* g = new QGridLayout;
    lblCopiando = CaixaFixa(this, "lblCopiando");
    lblZip = CaixaFixa(this, "lblZip");
    g->addWidget(new QLabel(QStringLiteral("Copiando:"), this), 0, 0);
    g->addWidget(lblCopiando, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Para:"), this), 1, 0);
    g->addWidget(lblZip, 1, 1);
    l->addLayout(g);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(cmdCancelar);
    l->addLayout(lb);
    l->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmCopiaSeg3::Cancelar);
}

void frmCopiaSeg3::Executa(const QString& alvo, const std::function<void()>& trabalho) {
    lblZip->setText(alvo);
    fraArqZip->setTitle(alvo);
    ProgressBar1->setValue(0);
    bCancel = false;
    // The zero-delay timer fires only after exec below has started its event loop, so the window
    // is on screen before the work begins. m_trabalhando is true for exactly the span of
    // `trabalho`, which routes Escape to the confirmation. accept then ends exec, so Executa
    // returns when the work returns.
    QTimer::singleShot(0, this, [this, trabalho] {
        m_trabalhando = true;
        trabalho();
        m_trabalhando = false;
        accept();
    });
    exec();
}

// Confirming only sets the flag; the running work stops when it next calls cancelado.
void frmCopiaSeg3::Cancelar() {
    if (MsgBox(QStringLiteral("Confirma Cancelamento?"), Botoes::SimNao, Icone::Pergunta,
               QStringLiteral("Cancelar Restauração")) == Resposta::Sim)
        bCancel = true;
}

void frmCopiaSeg3::reject() {
    // Escape and the close box ask like "Cancelar"; the window closes when the work ends.
    if (m_trabalhando)
        Cancelar();
    else
        QDialog::reject();
}

void frmCopiaSeg3::arquivo(const QString& nome) {
    lblCopiando->setText(nome);
    // During a restore the target field also follows the current file. After a confirmed cancel it
    // stays on the last one shown.
    if (m_modo == Modo::Restauracao && !bCancel)
        lblZip->setText(nome);
}

void frmCopiaSeg3::progresso(int percentual) {
    // Once cancelled, the bar stays where it was while the work winds down.
    if (!bCancel)
        ProgressBar1->setValue(percentual);
}

bool frmCopiaSeg3::cancelado() {
    // The work runs on the window's own thread, so pumping events here is what lets clicks on
    // Cancelar, Escape and repaints get handled at all. A loop that never calls cancelado would
    // freeze the window.
    QCoreApplication::processEvents();
    return bCancel;
}

void frmCopiaSeg3::naoPodeCompactar(const QString& nome, int motivo) {
    MsgBox(QStringLiteral("Não pode compactar '") + nome + QStringLiteral("', ") +
               TextoMotivoCompactar(motivo),
           Botoes::OK, Icone::Exclamacao);
}

Resposta frmCopiaSeg3::substitui(const QString& nome) {
    // The restore of a whole backup was confirmed once for every file it replaces.
    if (m_modo == Modo::Restauracao)
        return Resposta::Sim;
    const Resposta r = MsgBox(QStringLiteral("Arquivo '") + nome + QStringLiteral("' já existe. Substituir?"),
                              Botoes::SimNaoCancelar, Icone::Informacao);
    // In backup mode, answering Cancelar both aborts the whole run through bCancel and is
    // returned, so the caller also skips this file.
    if (r == Resposta::Cancelar)
        bCancel = true;
    return r;
}

void frmCopiaSeg3::naoPodeRestaurar(const QString& nome, int motivo) {
    // NaoRestaurada gets a general message without the file name or a reason text.
    if (motivo == motivoZip::NaoRestaurada)
        MsgBox(QStringLiteral("Cópia de segurança não restaurada."), Botoes::OK, Icone::Exclamacao);
    else
        MsgBox(QStringLiteral("Não pode restaurar '") + nome + QStringLiteral("', ") +
                   TextoMotivoRestaurar(motivo),
               Botoes::OK, Icone::Exclamacao);
}

void frmCopiaSeg3::bancoRecusado(const QString& nome, int motivo, const QString& diferenca) {
    // Refused databases share the same message path as any restore failure with a detail text.
    naoPodeRestaurarPorque(nome, motivo, diferenca);
}

void frmCopiaSeg3::naoPodeRestaurarPorque(const QString& nome, int motivo, const QString& detalhe) {
    if (motivo == motivoZip::NaoRestaurada) {
        MsgBox(QStringLiteral("Não pode restaurar '") + nome + QStringLiteral("': ") + detalhe +
                   QLatin1Char('.'),
               Botoes::OK, Icone::Exclamacao);
        return;
    }
    // The reason's final period is dropped so the detail can follow it. For reason 6 with detail
    // D, the message ends in "arquivo danificado: D.".
    QString texto = TextoMotivoRestaurar(motivo);
    if (texto.endsWith(QLatin1Char('.')))
        texto.chop(1);
    MsgBox(QStringLiteral("Não pode restaurar '") + nome + QStringLiteral("', ") + texto +
               QStringLiteral(": ") + detalhe + QLatin1Char('.'),
           Botoes::OK, Icone::Exclamacao);
}

} // namespace zub
