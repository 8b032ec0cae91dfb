/*
 * A fixed-size modal list from which the user picks one file name. Escolhe builds the window on
 * the stack, fills lstArquivos with the given names and runs it modally. OK, or a double click on
 * a line, copies the chosen line's text into the shared sArquivoDisquete and accepts; Cancelar
 * empties sArquivoDisquete and rejects. Callers therefore read sArquivoDisquete once Escolhe
 * returns.
 */
#include "program/reports/forms/frmRelatorioResumoDireto.h"

#include "plataforma/Dialogos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

frmRelatorioResumoDireto::frmRelatorioResumoDireto(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmRelatorioResumoDireto"));
    setWindowTitle(QStringLiteral("Resumo de Arquivo Externo"));
    auto* rotulo = new QLabel(
        QStringLiteral("Foram encontrados os seguintes arquivos no disquete. Selecione o arquivo desejado:"),
        this);
    rotulo->setObjectName(QStringLiteral("Label1"));
    lstArquivos = new QListWidget(this);
    lstArquivos->setObjectName(QStringLiteral("lstArquivos"));
    // Tall enough for eight lines of the list's own font before it has to scroll.
    lstArquivos->setMinimumHeight(QFontMetrics(lstArquivos->font()).height() * 8);
    rotulo->setBuddy(lstArquivos);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // Without this, Cancelar would become the default button while it has focus; with it, Enter
    // keeps going to OK.
    cancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(rotulo);
    l->addWidget(lstArquivos, 1);
    l->addLayout(botoes);
    // The dialog takes the layout's size hint and cannot be resized.
    l->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &frmRelatorioResumoDireto::cmdOK_Click);
    connect(cancelar, &QPushButton::clicked, this, &frmRelatorioResumoDireto::cmdCancelar_Click);
    // A double click goes through the same check and copy as OK.
    connect(lstArquivos, &QListWidget::itemDoubleClicked, this, &frmRelatorioResumoDireto::cmdOK_Click);
}

void frmRelatorioResumoDireto::cmdOK_Click() {
    const QListWidgetItem* item = lstArquivos->currentItem();
    // The list can have a current item that is not selected, for example after clearSelection.
    // That also counts as no choice, and the window stays open.
    if (!item || !item->isSelected()) {
        MsgBox(QStringLiteral("Selecione um arquivo da lista."));
        return;
    }
    sArquivoDisquete = item->text();
    accept();
}

void frmRelatorioResumoDireto::cmdCancelar_Click() {
    sArquivoDisquete.clear();
    reject();
}

void frmRelatorioResumoDireto::Escolhe(QWidget* pai, const QStringList& arquivos) {
    // The window lives only for this call. The choice survives only in sArquivoDisquete.
    frmRelatorioResumoDireto lista(pai);
    lista.lstArquivos->addItems(arquivos);
    lista.exec();
}

} // namespace zub
