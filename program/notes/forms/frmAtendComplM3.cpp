/*
 * Runs the modal PDF picker for a line dialog's file field. The constructor lists ArquivosPDF for
 * the folder and selects the row whose text equals the name part of the field's current text. OK
 * passes the selection and the whole list to EscolheArquivoPDF: if a message comes back it is
 * shown and the picker stays open, otherwise the returned path goes into the field and the dialog
 * is accepted. m_cancelando tells apart the ways out that make no choice. Cancelar and the close
 * box set it, so the field is kept. Escape and "Limpar o campo" reach reject with it unset, so the
 * field is emptied.
 */
#include "program/notes/forms/frmAtendComplM3.h"

#include "plataforma/Dialogos.h"
#include "program/notes/NotaAtendComplementar.h"
#include "program/notes/forms/JanelaNota.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

frmAtendComplM3::frmAtendComplM3(QWidget* pai, QLineEdit* campo, const QString& pastaPDF)
    : QDialog(pai), m_campo(campo), m_pastaPDF(pastaPDF) {
    setObjectName(QStringLiteral("frmAtendComplM3"));
    setWindowTitle(QStringLiteral("Arquivos PDF"));
    // CustomizeWindowHint limits the frame to the listed hints: a title and a close button, with
    // no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* lblArquivosEm = new QLabel(QStringLiteral("Arquivos PDF em ") + pastaPDF, this);
    lblArquivosEm->setObjectName(QStringLiteral("lblArquivosEm"));
    auto* dica =
        new QLabel(QStringLiteral("(este caminho pode ser alterado em 'Ferramentas' -> 'Opções')"), this);
    dica->setObjectName(QStringLiteral("lblDica"));
    m_File1 = new QListWidget(this);
    m_File1->setObjectName(QStringLiteral("File1"));
    const QFontMetrics fm(m_File1->font());
    // The list is at least 50 'n' characters wide and 12 text lines tall.
    m_File1->setMinimumSize(fm.horizontalAdvance(QString(50, QLatin1Char('n'))), fm.height() * 12);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdCancelar = BotaoNota(QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"), this);
    auto* command1 = BotaoNota(QStringLiteral("Command1"), QStringLiteral("Limpar o campo"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(command1);
    botoes->addStretch(1);
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdCancelar);

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(lblArquivosEm);
    corpo->addWidget(dica);
    corpo->addWidget(m_File1, 1);
    corpo->addLayout(botoes);
    corpo->setSizeConstraint(QLayout::SetFixedSize);

    m_File1->addItems(ArquivosPDF(pastaPDF));
    // The match must be exact. When nothing matches, no row is current and OK passes an empty
    // name.
    const QString atual = SeparaNomeArquivo(campo->text()).nome;
    for (int i = 0; i < m_File1->count(); ++i) {
        if (m_File1->item(i)->text() == atual) {
            m_File1->setCurrentRow(i);
            break;
        }
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmAtendComplM3::OK);
    // Double-clicking a file acts as OK.
    connect(m_File1, &QListWidget::itemDoubleClicked, this, &frmAtendComplM3::OK);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmAtendComplM3::Cancelar);
    // "Limpar o campo" is the cancel button: Escape reaches it too.
    connect(command1, &QPushButton::clicked, this, &frmAtendComplM3::reject);
}

void frmAtendComplM3::OK() {
    const QList<QListWidgetItem*> s = m_File1->selectedItems();
    QStringList lista;
    for (int i = 0; i < m_File1->count(); ++i)
        lista << m_File1->item(i)->text();
    // An empty selection is passed as a null QString, and EscolheArquivoPDF decides what message
    // that gives.
    const EscolhaPDF e = EscolheArquivoPDF(m_pastaPDF, lista, s.isEmpty() ? QString() : s.first()->text());
    if (!e.mensagem.isEmpty()) {
        MsgBox(e.mensagem);
        return;
    }
    m_campo->setText(e.caminho);
    accept();
}

void frmAtendComplM3::Cancelar() {
    m_cancelando = true;
    // The qualified call skips this class's reject, so the field is kept.
    QDialog::reject();
}

void frmAtendComplM3::reject() {
    if (!m_cancelando)
        m_campo->clear();
    QDialog::reject();
}

void frmAtendComplM3::closeEvent(QCloseEvent* e) {
    // The close box leaves the field as it was, as "Cancelar".
    m_cancelando = true;
    // QDialog::closeEvent rejects a visible dialog through the virtual reject, so the flag must be
    // set before this call.
    QDialog::closeEvent(e);
}

} // namespace zub
