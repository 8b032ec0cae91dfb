/*
 * Builds the CID import dialog: a form page with the file box, a count of the codes already stored
 * and the Iniciar and Fechar buttons, placed as the first page of a PaginasImportacao. Iniciar
 * hands PaginasImportacao two lambdas. The first runs ImportacaoCID on the chosen file and turns
 * its stage reports into a percentage and a message. The second supplies the closing text. The
 * stored count is read once, when the dialog is built.
 */
#include "program/tables/forms/frmAtualCID.h"

#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/tables/ImportaCID.h"
#include "program/tables/forms/PaginasImportacao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

frmAtualCID::frmAtualCID(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAtualCID"));
    setWindowTitle(QStringLiteral("Atualização da Tabela de CID"));
    auto* p0 = new QWidget;
    auto* l = new QGridLayout(p0);
    l->addWidget(RotuloImportacao(QStringLiteral(
                     "Utilize esta opção para importar a lista de códigos da Classificação Internacional de "
                     "Doenças (CID) que as Contas Hospitalares e Ambulatoriais informam.")),
                 0, 0, 1, 3);
    l->addWidget(RotuloImportacao(QStringLiteral(
                     "O arquivo é um texto com um código por linha, ou com o código seguido de \";\" e da "
                     "descrição (como a lista publicada pelo ZUB ou pelo Ministério da Saúde). A lista "
                     "importada substitui a atual.")),
                 1, 0, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("Arquivo da lista de CID:")), 2, 0);
    txtArquivoCID = new QLineEdit;
    txtArquivoCID->setObjectName(QStringLiteral("txtArquivoCID"));
    // The box is at least as wide as 24 'M' characters in the dialog's font, so a full path fits.
    txtArquivoCID->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    l->addWidget(txtArquivoCID, 2, 1);
    auto* escolhe = BotaoImportacao(QStringLiteral("...."), "btnEscolheArquivo");
    l->addWidget(escolhe, 2, 2);
    lblInstalados = RotuloImportacao(QString(), "lblInstalados");
    l->addWidget(lblInstalados, 3, 0, 1, 3);
    auto* botoes = new QHBoxLayout;
    auto* iniciar = BotaoImportacao(QStringLiteral("Iniciar"), "cmdIniciar");
    auto* fechar = BotaoImportacao(QStringLiteral("Fechar"), "cmdFechar");
    botoes->addStretch();
    botoes->addWidget(iniciar);
    botoes->addWidget(fechar);
    l->addLayout(botoes, 4, 0, 1, 3);
    // The root layout holds tabAtualiza, not p0, so the form is shown only as that object's first
    // page.
    tabAtualiza = new PaginasImportacao(p0, this);
    // Its "Cancelar" stops the reading or the loading, the table as it was: no failure.
    tabAtualiza->cancelarInforma();
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(tabAtualiza);
    // Takes the size hint, grown to at least 600 by 300 when the hint is smaller in either
    // direction.
    resize(sizeHint().expandedTo(QSize(600, 300)));
    connect(escolhe, &QPushButton::clicked, this, &frmAtualCID::escolheArquivo);
    connect(iniciar, &QPushButton::clicked, this, &frmAtualCID::inicia);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // The form's Fechar rejects the dialog, while the close button of the import pages accepts it.
    connect(tabAtualiza->cmdFechar1, &QPushButton::clicked, this, &QDialog::accept);
    // Runs only here, so the label shows the count as it was before any import started from this
    // dialog.
    mostraQuantidade();
}

void frmAtualCID::Mostra(QWidget* pai) {
    frmAtualCID f(pai);
    f.exec();
}

void frmAtualCID::mostraQuantidade() {
    qint64 n = 0;
    // n starts at 0, so if the query inside Tenta does not assign it, the label reports the table
    // as not installed.
    Tenta(QStringLiteral("Form_Load"), [&] { n = QuantidadeCID(); });
    lblInstalados->setText(
        n == 0 ? QStringLiteral("A tabela de CID não está instalada: nenhum código cadastrado.")
               : QStringLiteral("Códigos de CID cadastrados: %1.").arg(n));
}

void frmAtualCID::escolheArquivo() {
    const QString atual = txtArquivoCID->text().trimmed();
    // An empty box starts the picker at the application folder. Otherwise it starts at the text up
    // to and including the last '/', so "C:/dados/cid.txt" gives "C:/dados/". With no '/', left(0)
    // gives no folder at all.
    const QString pasta =
        atual.isEmpty() ? caminhoAplicacao : atual.left(atual.lastIndexOf(QLatin1Char('/')) + 1);
    const QString escolhido =
        dialogos()
            .abreArquivo(QStringLiteral("Lista de códigos de CID"), pasta,
                         QStringLiteral("Listas de CID (*.txt *.csv *.TXT *.CSV);;Todos os arquivos (*)"))
            .trimmed();
    // An empty choice leaves the box as it was.
    if (!escolhido.isEmpty())
        txtArquivoCID->setText(escolhido);
}

void frmAtualCID::inicia() {
    const QString arquivo = txtArquivoCID->text().trimmed();
    // Both lambdas capture imp and arquivo by reference, so they are valid only while executa runs
    // inside this call.
    ImportacaoCID imp;
    using R = ImportacaoBrasindiceDbf::Resultado;
    tabAtualiza->executa(
        [&](const ImportacaoBrasindiceDbf::Progresso& p) {
            const auto r = imp.executa(arquivo, [&](ImportacaoCID::Etapa etapa, qint64 feitos, qint64 total) {
                // The percentage for the current stage: 250 done of 1000 gives 25.0. A total of 0
                // counts as 100 so that nothing divides by zero.
                const double valor = total > 0 ? 100.0 * double(feitos) / double(total) : 100.0;
                // Whatever p returns is passed back as this callback's result to imp.executa. The
                // reading and checking stages show a rounded percentage; the writing stage shows
                // counts, such as "250 de 1000".
                return p(valor,
                         etapa == ImportacaoCID::Etapa::Leitura
                             ? QStringLiteral("Lendo o arquivo: %1%").arg(qRound(valor))
                         : etapa == ImportacaoCID::Etapa::Conferencia
                             ? QStringLiteral("Conferindo o arquivo: %1%").arg(qRound(valor))
                             : QStringLiteral("Gravando códigos de CID: %1 de %2").arg(feitos).arg(total));
            });
            // Maps the CID result onto the result type that PaginasImportacao expects. Any value
            // other than Sucesso or Cancelado becomes Falha.
            return r == ImportacaoCID::Resultado::Sucesso     ? R::Sucesso
                   : r == ImportacaoCID::Resultado::Cancelado ? R::Cancelado
                                                              : R::Falha;
        },
        [&] { return imp.textoFinal(); });
}

} // namespace zub
