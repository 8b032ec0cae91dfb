/*
 * Builds a fixed-size window with a path field, a browse button and Restaurar/Fechar buttons, and
 * puts an archive file's records back into the database through RestauraRegistros. Restaura checks
 * the path first, then runs the restore under the hourglass inside Tenta, and acts on the result's
 * situacao. A duplicate or corrupt archive gets a critical message and the window stays open. A
 * restore that succeeds refreshes the open billing folders, reports the count and accepts the
 * window. Mostra runs the window modally.
 */
#include "program/backup/forms/frmRestauraReg.h"

#include "plataforma/Dialogos.h"
#include "program/backup/RestauraRegistros.h"
#include "program/backup/forms/PecasFormularios.h"
#include "program/backup/forms/frmCopiaSeg4.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ServicosAbertura.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

// Title and close button only, with a fixed-size hint, so the window offers no minimise or
// maximise.
frmRestauraReg::frmRestauraReg(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmRestauraReg"));
    setWindowTitle(QStringLiteral("Restaurar registros arquivados"));
    auto* l = new QVBoxLayout(this);
    Label2 = new QLabel(QStringLiteral("Informe o arquivo para restauração:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    l->addWidget(Label2);
    auto* linha = new QHBoxLayout;
    txtCaminhoOrigem = new QLineEdit(caminhoAplicacao, this);
    txtCaminhoOrigem->setObjectName(QStringLiteral("txtCaminhoOrigem"));
    // About 55 average characters wide, so a typical full path shows without scrolling.
    txtCaminhoOrigem->setMinimumWidth(txtCaminhoOrigem->fontMetrics().averageCharWidth() * 55);
    Label2->setBuddy(txtCaminhoOrigem);
    cmdLocalizarOrigem = Botao(this, "cmdLocalizarOrigem", QStringLiteral("&Localizar..."));
    linha->addWidget(txtCaminhoOrigem);
    linha->addWidget(cmdLocalizarOrigem);
    l->addLayout(linha);
    cmdRestaura = Botao(this, "cmdRestaura", QStringLiteral("Restaurar"), true);
    cmdFechar = Botao(this, "cmdFechar", QStringLiteral("Fechar"));
    l->addLayout(LinhaBotoes(cmdRestaura, cmdFechar));
    // SetFixedSize locks the window at the layout's size hint, so it cannot be resized.
    l->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdLocalizarOrigem, &QPushButton::clicked, this, &frmRestauraReg::LocalizarOrigem);
    connect(cmdRestaura, &QPushButton::clicked, this, &frmRestauraReg::Restaura);
    // Fechar rejects, so the result is Accepted only after a successful Restaura.
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmRestauraReg::Mostra(QWidget* pai) {
    // Lives on the stack: exec blocks until the window closes, and the window is destroyed on
    // return.
    frmRestauraReg f(pai);
    f.exec();
}

void frmRestauraReg::LocalizarOrigem() {
    EscolheArquivo(txtCaminhoOrigem, QStringLiteral("Localizar Arquivo de Restauração"),
                   QStringLiteral("Arquivo texto (*.txt);;Todos Arquivos (*)"));
}

void frmRestauraReg::Restaura() {
    const QString arquivo =
        ArquivoExigido(txtCaminhoOrigem, QStringLiteral("Informe o arquivo de restauração."),
                       QStringLiteral("Arquivo de restauração não existe."));
    // An empty result means ArquivoExigido refused the path, for example a blank field or a
    // missing file, so nothing is restored.
    if (arquivo.isEmpty())
        return;
    ResultadoRestauraRegistros r;
    // The hourglass is cleared before any return, including when Tenta reports a failure.
    Ampulheta(true);
    const bool ok = Tenta(QStringLiteral("cmdRestaura_Click"), [&] { r = RestauraRegistros(arquivo); });
    Ampulheta(false);
    // On failure r keeps its default value, so it must not reach the switch below.
    if (!ok)
        return;
    // Only Restaurado goes on; Duplicado and Corrompido return with the window still open, so
    // another file can be chosen.
    switch (r.situacao) {
    case ResultadoRestauraRegistros::Duplicado:
        MsgBox(MsgRegistrosExistem, Botoes::OK, Icone::Critico);
        return;
    case ResultadoRestauraRegistros::Corrompido:
        MsgBox(MsgArquivoCorrompido, Botoes::OK, Icone::Critico);
        return;
    case ResultadoRestauraRegistros::Restaurado:
        break;
    }
    // The folders are refreshed before the count is shown, so open views already hold the restored
    // records.
    AtualizaPastasAbertas();
    MsgBox(TextoRegistrosRestaurados(r), Botoes::OK, Icone::Informacao);
    accept();
}

} // namespace zub
