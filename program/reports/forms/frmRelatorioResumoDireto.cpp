#include "program/reports/forms/frmRelatorioResumoDireto.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/reports/RelatorioArquivo.h"
#include "program/reports/forms/frmRelatorioExterno.h"

#include <QDir>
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
    lstArquivos->setMinimumHeight(QFontMetrics(lstArquivos->font()).height() * 8);
    rotulo->setBuddy(lstArquivos);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(rotulo);
    l->addWidget(lstArquivos, 1);
    l->addLayout(botoes);
    l->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &frmRelatorioResumoDireto::cmdOK_Click);
    connect(cancelar, &QPushButton::clicked, this, &frmRelatorioResumoDireto::cmdCancelar_Click);
    connect(lstArquivos, &QListWidget::itemDoubleClicked, this, &frmRelatorioResumoDireto::cmdOK_Click);
}

void frmRelatorioResumoDireto::cmdOK_Click() {
    const QListWidgetItem* item = lstArquivos->currentItem();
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

void AbreResumoDisquete(QWidget* pai, const QString& pasta) {
    sArquivoDisquete.clear();
    QStringList aceitos;
    try {
        aceitos = ArquivosDisquete(pasta);
    } catch (const Erro& e) {
        MsgBox(TextoFalhaDisquete(e.numero(), e.descricao()), Botoes::OK, Icone::Critico);
        return;
    }
    if (aceitos.isEmpty()) {
        MsgBox(TextoDisqueteVazio);
        return;
    }
    if (aceitos.size() == 1) {
        sArquivoDisquete = aceitos.first();
    } else {
        frmRelatorioResumoDireto lista(pai);
        lista.lstArquivos->addItems(aceitos);
        lista.exec();
    }
    if (sArquivoDisquete.isEmpty())
        return;
    caminhoArquivoSMH = ComBarra(pasta) + sArquivoDisquete;
    frmRelatorioResumo::ResumeCaminho(pai);
}

} // namespace zub
