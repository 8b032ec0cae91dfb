/*
 * Holds two import dialogs. frmAtualTabelas asks for the folder with the expense and fee files and
 * proposes the folder remembered under "Tabelas". ImportacaoTabelas::ValidaPasta checks the folder
 * before any import starts. The import then runs inside PaginasImportacao, with progress, cancel
 * and a result text. frmAtualUnidadeMedida takes a units file through a read-only box filled by a
 * file picker. Its Iniciar runs ImportacaoUnidades at once under a wait cursor, with no progress
 * page.
 */
#include "program/tables/forms/frmAtualTabelas.h"

#include "plataforma/Dialogos.h"
#include "plataforma/ui/CursorEspera.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/ImportaUnidades.h"
#include "program/tables/forms/PaginasImportacao.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

frmAtualTabelas::frmAtualTabelas(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAtualTabelas"));
    setWindowTitle(QStringLiteral("Atualização de Despesas e Honorários"));
    auto* p0 = new QWidget;
    auto* l0 = new QGridLayout(p0);
    l0->addWidget(RotuloImportacao(QStringLiteral(
                      "Este processo irá atualizar o seu sistema com os dados das tabelas de Despesas e "
                      "Honorários. Você deve informar a pasta onde estão os arquivos e a seguir "
                      "pressionar o botão Iniciar.")),
                  0, 0, 1, 2);
    l0->addWidget(RotuloImportacao(QStringLiteral(
                      "É necessário que na mesma pasta, estejam os arquivos de Despesas e o arquivo de "
                      "Honorários. Os arquivos são:")),
                  1, 0, 1, 2);
    l0->addWidget(
        RotuloImportacao(QStringLiteral(
            "- DESPESAA.TXT , DESPESAB.TXT , DESPESAC.TXT , DESPESAD.TXT , DESPESAE.TXT , DESPESAF.TXT")),
        2, 0, 1, 2);
    l0->addWidget(RotuloImportacao(QStringLiteral("- FHONOR.TXT")), 3, 0, 1, 2);
    l0->addWidget(RotuloImportacao(QStringLiteral("Informe a pasta:")), 4, 0, 1, 2);
    // AdicionaPasta places the folder box at row 5 of l0 and receives inicia as its start action.
    txtCaminhoBD = AdicionaPasta(l0, 5, this, [this] { inicia(); });
    // p0 becomes the first page of PaginasImportacao, and the root layout shows only that widget.
    tabAtualiza = new PaginasImportacao(p0, this);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(tabAtualiza);
    resize(sizeHint().expandedTo(QSize(600, 340)));
    // The only close wired here is the pages' cmdFechar1, which rejects the dialog.
    connect(tabAtualiza->cmdFechar1, &QPushButton::clicked, this, &QDialog::reject);
    Tenta(QStringLiteral("Form_Load"), [&] {
        // The default is the application folder without its trailing '/', so "C:/zub/" becomes
        // "C:/zub". It is passed to PastaLembrada under the key "Tabelas".
        QString padrao = caminhoAplicacao;
        if (padrao.endsWith(QLatin1Char('/')))
            padrao.chop(1);
        txtCaminhoBD->setText(PastaLembrada(QStringLiteral("Tabelas"), padrao));
    });
}

void frmAtualTabelas::Mostra(QWidget* pai) {
    frmAtualTabelas f(pai);
    f.exec();
}

void frmAtualTabelas::inicia() {
    QString pasta = txtCaminhoBD->text();
    // pasta is written back to the box on both paths, so any change ValidaPasta makes to it shows
    // in the box.
    if (!ImportacaoTabelas::ValidaPasta(pasta)) {
        txtCaminhoBD->setText(pasta);
        txtCaminhoBD->setFocus();
        // A rejected folder returns focus to the box and starts no import.
        return;
    }
    txtCaminhoBD->setText(pasta);
    ImportacaoTabelas imp;
    // imp and pasta are captured by reference and live only during this call, so executa must
    // finish with them before inicia returns.
    tabAtualiza->executa([&](const ImportacaoBrasindiceDbf::Progresso& p) { return imp.executa(pasta, p); },
                         [&] { return imp.textoFinal(); });
}

frmAtualUnidadeMedida::frmAtualUnidadeMedida(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAtualUnidadeMedida"));
    setWindowTitle(QStringLiteral("Atualização Unidades de Medida"));
    auto* l = new QGridLayout(this);
    l->addWidget(RotuloImportacao(QStringLiteral(
                     "Utilize esta opção para importar as Unidades de Medida utilizadas nas Despesas "
                     "das Contas Hospitalares e Ambulatoriais.")),
                 0, 0, 1, 3);
    l->addWidget(
        RotuloImportacao(
            QStringLiteral("Antes de fazer esta importação, você deve obter o arquivo no site do ZUB. O "
                           "arquivo no site do ZUB tem extensão .EXE e deve ser executado para que seja "
                           "gerado o arquivo com extensão .TXT. É o arquivo TXT que deve ser importado."),
            nullptr, true),
        1, 0, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("Arquivo de unidades de medida:")), 2, 0);
    txtArquivoUnidadeMedida = new QLineEdit;
    txtArquivoUnidadeMedida->setObjectName(QStringLiteral("txtArquivoUnidadeMedida"));
    // Read-only with the button colour as its background, so the path comes only from the picker.
    txtArquivoUnidadeMedida->setReadOnly(true);
    QPalette pal = txtArquivoUnidadeMedida->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    txtArquivoUnidadeMedida->setPalette(pal);
    txtArquivoUnidadeMedida->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    l->addWidget(txtArquivoUnidadeMedida, 2, 1);
    auto* escolhe = BotaoImportacao(QStringLiteral("...."), "btnEscolheArquivo_0");
    l->addWidget(escolhe, 2, 2);
    l->addWidget(RotuloImportacao(QStringLiteral(
                     "(unidades de medida para despesas com Código de BRASINDICE, conforme tabela "
                     "disponível no site do ZUB)")),
                 3, 0, 1, 3);
    auto* botoes = new QHBoxLayout;
    auto* iniciar = BotaoImportacao(QStringLiteral("Iniciar"), "cmdIniciarWindows");
    auto* fechar = BotaoImportacao(QStringLiteral("Fechar"), "cmdFecharWindows");
    botoes->addStretch();
    botoes->addWidget(iniciar);
    botoes->addWidget(fechar);
    l->addLayout(botoes, 4, 0, 1, 3);
    connect(escolhe, &QPushButton::clicked, this, &frmAtualUnidadeMedida::escolheArquivo);
    // The import runs to its end inside the click handler. The wait cursor lasts until the lambda
    // returns, and the dialog stays open afterwards.
    connect(iniciar, &QPushButton::clicked, this, [this] {
        const CursorEspera espera;
        ImportacaoUnidades().executa(txtArquivoUnidadeMedida->text());
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmAtualUnidadeMedida::Mostra(QWidget* pai) {
    frmAtualUnidadeMedida f(pai);
    f.exec();
}

void frmAtualUnidadeMedida::escolheArquivo() {
    const QString atual = txtArquivoUnidadeMedida->text();
    const QString pasta =
        atual.trimmed().isEmpty() ? caminhoAplicacao : atual.left(atual.lastIndexOf(QLatin1Char('/')) + 1);
    // EscolheArquivoTxt opens the picker at pasta for the box.
    EscolheArquivoTxt(txtArquivoUnidadeMedida, pasta);
}

} // namespace zub
