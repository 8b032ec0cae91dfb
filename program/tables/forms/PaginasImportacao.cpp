/*
 * Builds the shared pieces of the import windows: wrapping labels, named buttons, a .txt file
 * picker, the folder row with Iniciar and Fechar, and a three-page stack that runs an import. The
 * stack holds the caller's page at index 0, the progress page at 1 and the result page at 2.
 * executa shows page 1 and runs the import function synchronously, feeding the bar through a
 * callback that pumps events and returns the Cancelar flag, then shows page 2. mostraPagina keeps
 * only the visible page enabled, so the first page's buttons cannot be pressed again while events
 * are pumped during a run.
 */
#include "program/tables/forms/PaginasImportacao.h"

#include "plataforma/Dialogos.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zub {

QLabel* RotuloImportacao(const QString& texto, const char* nome, bool negrito) {
    auto* l = new QLabel(texto);
    // The object name is set only when nome is given, so unnamed labels keep an empty name.
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    l->setWordWrap(true);
    if (negrito) {
        // QLabel::font returns a copy, so the copy is made bold and set back.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QPushButton* BotaoImportacao(const QString& texto, const char* nome) {
    auto* b = new QPushButton(texto);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

void EscolheArquivoTxt(QLineEdit* caixa, const QString& pasta) {
    const QString escolhido = dialogos()
                                  .abreArquivo(QStringLiteral("Caminho do Arquivo"), pasta,
                                               QStringLiteral("Arquivos com extensão *.txt (*.txt)"))
                                  .trimmed();
    // An empty result, from a cancelled dialog or blanks removed by trimmed, leaves the box with
    // its previous text.
    if (escolhido.isEmpty())
        return;
    caixa->setText(escolhido);
    const QString nome = QFileInfo(escolhido).fileName();
    // The name must be at least five characters and end in ".txt" in any case: "a.TXT" passes,
    // while ".txt" alone (four characters) and "dados.csv" get the warning; the chosen path stays
    // in the box either way.
    if (nome.size() < 5 || nome.right(4).compare(QStringLiteral(".txt"), Qt::CaseInsensitive) != 0)
        MsgBox(QStringLiteral(
                   "O nome do arquivo selecionado não está no formato correto. O nome do arquivo deve "
                   "ter a extensão .txt "),
               Botoes::OK, Icone::Exclamacao);
}

QLineEdit* AdicionaPasta(QGridLayout* l, int linha, QDialog* janela, const std::function<void()>& iniciar) {
    auto* caixa = new QLineEdit;
    caixa->setObjectName(QStringLiteral("txtCaminhoBD"));
    l->addWidget(caixa, linha, 0);
    auto* escolhe = BotaoImportacao(QStringLiteral("...."), "cmdCaminhoBD");
    l->addWidget(escolhe, linha, 1);
    auto* botoes = new QHBoxLayout;
    auto* cmdIniciar = BotaoImportacao(QStringLiteral("Iniciar"), "cmdIniciar");
    auto* cmdFechar0 = BotaoImportacao(QStringLiteral("Fechar"), "cmdFechar_0");
    botoes->addStretch();
    botoes->addWidget(cmdIniciar);
    botoes->addWidget(cmdFechar0);
    // Row linha holds the box and its button, row linha+1 stretches to push the buttons down, and
    // row linha+2 holds Iniciar and Fechar across both columns.
    l->setRowStretch(linha + 1, 1);
    l->addLayout(botoes, linha + 2, 0, 1, 2);
    // With the box as context, the connection ends when the box is destroyed; the picker starts at
    // the box's current text, and a cancelled picker leaves it unchanged.
    QObject::connect(escolhe, &QPushButton::clicked, caixa, [caixa] {
        const QString p = dialogos().escolhePasta(QStringLiteral("Selecione a pasta"), caixa->text());
        if (!p.isEmpty())
            caixa->setText(p);
        caixa->setFocus();
    });
    // Iniciar and Fechar use the window as context; Fechar rejects it, which ends its exec.
    QObject::connect(cmdIniciar, &QPushButton::clicked, janela, iniciar);
    QObject::connect(cmdFechar0, &QPushButton::clicked, janela, &QDialog::reject);
    return caixa;
}

PaginasImportacao::PaginasImportacao(QWidget* pagina0, QWidget* pai) : QStackedWidget(pai) {
    setObjectName(QStringLiteral("tabAtualiza"));
    auto* p1 = new QWidget;
    auto* l1 = new QVBoxLayout(p1);
    l1->addWidget(new QLabel(QStringLiteral("Importando Arquivos...")));
    lblMensagem = new QLabel;
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    l1->addWidget(lblMensagem);
    prgAtualiza = new QProgressBar;
    prgAtualiza->setObjectName(QStringLiteral("prgAtualiza"));
    l1->addWidget(prgAtualiza);
    cmdCancel = new QPushButton(QStringLiteral("Cancelar"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    l1->addStretch();
    l1->addWidget(cmdCancel, 0, Qt::AlignRight);
    auto* p2 = new QWidget;
    auto* l2 = new QVBoxLayout(p2);
    auto* imagens = new QHBoxLayout;
    pctCerto = new QLabel;
    pctCerto->setObjectName(QStringLiteral("pctCerto"));
    pctCerto->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32));
    pctErrado = new QLabel;
    pctErrado->setObjectName(QStringLiteral("pctErrado"));
    pctErrado->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32));
    pctInformacao = new QLabel;
    pctInformacao->setObjectName(QStringLiteral("pctInformacao"));
    pctInformacao->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32));
    pctCerto->hide();
    pctErrado->hide();
    pctInformacao->hide();
    lblMsgFinal = new QLabel(QStringLiteral("Processo finalizado com sucesso."));
    lblMsgFinal->setObjectName(QStringLiteral("lblMsgFinal"));
    lblMsgFinal->setAlignment(Qt::AlignCenter);
    lblMsgFinal->setWordWrap(true);
    imagens->addStretch();
    imagens->addWidget(pctCerto);
    imagens->addWidget(pctErrado);
    imagens->addWidget(pctInformacao);
    imagens->addStretch();
    l2->addLayout(imagens);
    l2->addWidget(lblMsgFinal);
    cmdFechar1 = new QPushButton(QStringLiteral("Fechar"));
    cmdFechar1->setObjectName(QStringLiteral("cmdFechar_1"));
    l2->addStretch();
    l2->addWidget(cmdFechar1, 0, Qt::AlignRight);
    // The order of addWidget fixes the indices: 0 the caller's page, 1 progress, 2 result, which
    // executa and frmAtualBrasIndice::event rely on.
    addWidget(pagina0);
    addWidget(p1);
    addWidget(p2);
    mostraPagina(0);
    // The button only raises the flag; the import learns of it as the return value of the progress
    // callback the next time it reports.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { m_cancelado = true; });
}

void PaginasImportacao::mostraPagina(int pagina) {
    setCurrentIndex(pagina);
    // Disabling every other page keeps its buttons from firing while processEvents runs inside
    // executa.
    for (int i = 0; i < count(); ++i)
        widget(i)->setEnabled(i == pagina);
}

void PaginasImportacao::executa(
    const std::function<ImportacaoBrasindiceDbf::Resultado(const ImportacaoBrasindiceDbf::Progresso&)>& f,
    const std::function<QString()>& textoFinal) {
    // The flag is reset for each run, so a Cancelar from an earlier run does not stop this one.
    m_cancelado = false;
    prgAtualiza->setRange(0, 100);
    prgAtualiza->setValue(0);
    lblMensagem->clear();
    mostraPagina(1);
    cmdCancel->setFocus();
    // f runs to completion inside this call. Each report sets the step text only when it is
    // non-empty (an empty step keeps the last one), truncates the value to int (42.9 shows as 42
    // on the 0–100 bar), pumps events so Cancelar and repaints are handled, and returns whether
    // Cancelar was pressed.
    const auto r = f([this](double valor, const QString& passo) {
        if (!passo.isEmpty())
            lblMensagem->setText(passo);
        prgAtualiza->setValue(static_cast<int>(valor));
        QApplication::processEvents();
        return m_cancelado;
    });
    // textoFinal is asked only after f returns, so it can describe the outcome; it replaces the
    // default success text.
    lblMsgFinal->setText(textoFinal());
    // Exactly one mark shows for each of the three results: Sucesso the check, Falha the error
    // mark, Cancelado either the error or the information mark as decided below.
    pctCerto->setVisible(r == ImportacaoBrasindiceDbf::Resultado::Sucesso);
    // "Cancelar" on this page is the cancellation of the run and keeps the failure mark, unless
    // the window says it is none (cancelarInforma); a "Cancelar" the clerk chose on a question of
    // the import (which file's encoding) is no failure.
    const bool cancelado = r == ImportacaoBrasindiceDbf::Resultado::Cancelado;
    const bool falhou = cancelado && m_cancelado && !m_cancelarInforma;
    pctErrado->setVisible(r == ImportacaoBrasindiceDbf::Resultado::Falha || falhou);
    pctInformacao->setVisible(cancelado && !falhou);
    // The result page is shown only after the marks are set, and Fechar takes the focus.
    mostraPagina(2);
    cmdFechar1->setFocus();
}

} // namespace zub
