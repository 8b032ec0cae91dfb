/*
 * Edits the PDF folder used for transmission and opens the service's parameter file in an external
 * editor. It also reaches the service's password change. The two folders are read from the globals
 * caminhoPDF and caminhoNubrixel each time the window is shown, and written back only by Ok. That
 * happens after the PDF folder passes its checks and the configuration is saved. The program that
 * opens files is held in one replaceable function, which DefineAbridor can swap.
 */
#include "program/transmission/forms/frmLaudosOnlineConfiguracao.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/PastaDocumentos.h"
#include "program/core/TrataErro.h"
#include "program/shell/forms/Twips.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/ClienteNubrixel.h"
#include "program/transmission/PastasNubrixel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace zub {

namespace {

frmLaudosOnlineConfiguracao::AbridorArquivo& abridor() {
    // A function-local static, created on first use, that holds the opener for the whole program.
    // By default it hands the URL to the desktop's associated application.
    static frmLaudosOnlineConfiguracao::AbridorArquivo a = [](const QUrl& u) {
        return QDesktopServices::openUrl(u);
    };
    return a;
}

} // namespace

void frmLaudosOnlineConfiguracao::DefineAbridor(AbridorArquivo a) {
    // Passing an empty function puts back the desktop opener, so abridor() never holds an empty
    // callable.
    abridor() = a ? std::move(a) : [](const QUrl& u) { return QDesktopServices::openUrl(u); };
}

frmLaudosOnlineConfiguracao::frmLaudosOnlineConfiguracao(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmLaudosOnlineConfiguracao"));
    setWindowTitle(QStringLiteral("Configuração"));
    setFixedSize(Px(8580), Px(3300));

    auto* icone = new QLabel(this);
    icone->setObjectName(QStringLiteral("Image1"));
    icone->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    icone->setGeometry(RectTwips(180, 240, 480, 480));

    auto* rotulo = new QLabel(QStringLiteral("Pasta onde estão localizados os arquivos PDF:"), this);
    rotulo->setObjectName(QStringLiteral("Label1"));
    rotulo->setGeometry(RectTwips(840, 240, 6200, 255));
    txtPastaPDF = new QLineEdit(this);
    txtPastaPDF->setObjectName(QStringLiteral("txtPastaPDF"));
    txtPastaPDF->setGeometry(RectTwips(840, 540, 6240, 315));
    rotulo->setBuddy(txtPastaPDF);
    auto* localizar = new QPushButton(QStringLiteral("&Localizar"), this);
    localizar->setObjectName(QStringLiteral("cmdBuscaArquivo"));
    localizar->setGeometry(RectTwips(7140, 520, 1215, 355));
    localizar->setAutoDefault(false);
    connect(localizar, &QPushButton::clicked, this, &frmLaudosOnlineConfiguracao::BuscaArquivo);
    auto* nota = new QLabel(
        QStringLiteral("(apenas para transmissão de arquivos do tipo .035-Atendimento Complementar)"), this);
    nota->setObjectName(QStringLiteral("Label2"));
    nota->setGeometry(RectTwips(840, 900, 7600, 255));

    auto* editar = new QPushButton(QStringLiteral("Editar o arquivo de parâmetros do Nubrixel"), this);
    editar->setObjectName(QStringLiteral("Command2"));
    editar->setGeometry(RectTwips(840, 1440, 4080, 375));
    editar->setAutoDefault(false);
    connect(editar, &QPushButton::clicked, this, &frmLaudosOnlineConfiguracao::EditaParametros);
    auto* senha = new QPushButton(QStringLiteral("Alterar senha do Nubrixel"), this);
    senha->setObjectName(QStringLiteral("Command3"));
    senha->setGeometry(RectTwips(840, 1920, 4080, 375));
    senha->setAutoDefault(false);
    connect(senha, &QPushButton::clicked, this, [] { executaNubrixel(QStringLiteral("s")); });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(RectTwips(7140, 2700, 1215, 375));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmLaudosOnlineConfiguracao::Ok);

    // This box is hidden, yet Ok still requires it to be filled. It only carries caminhoNubrixel
    // from showEvent to Ok.
    txtPastaNubrixel = new QLineEdit(this);
    txtPastaNubrixel->setObjectName(QStringLiteral("txtPastaNubrixel"));
    txtPastaNubrixel->setVisible(false);
}

void frmLaudosOnlineConfiguracao::Mostra(QWidget* pai) {
    frmLaudosOnlineConfiguracao frm(pai);
    frm.exec();
}

void frmLaudosOnlineConfiguracao::showEvent(QShowEvent* e) {
    // The boxes are filled from the globals on every show, not in the constructor, so they reflect
    // the current configuration.
    txtPastaPDF->setText(caminhoPDF);
    txtPastaNubrixel->setText(caminhoNubrixel);
    QDialog::showEvent(e);
}

void frmLaudosOnlineConfiguracao::BuscaArquivo() {
    const QString texto = txtPastaPDF->text();
    // A blank box starts the dialog in the configured folder; otherwise it starts in the folder
    // part of what was typed.
    const QString inicio = texto.trimmed().isEmpty() ? caminhoPDF : pegaNomePasta(texto);
    const QString escolhido = dialogos().abreArquivo(QStringLiteral("Caminho dos Arquivos PDF"), inicio,
                                                     QStringLiteral("Todos (*)"));
    // A cancelled dialog returns empty and leaves the box untouched.
    if (escolhido.isEmpty())
        return;
    // A file is chosen only to point at its folder, and the folder is stored with a trailing
    // separator.
    txtPastaPDF->setText(ComBarra(pegaNomePasta(escolhido)));
}

void frmLaudosOnlineConfiguracao::EditaParametros() {
    const QString arquivo = caminhoNubrixel + nomeArquivoParametros;
    if (FaltaArquivoParametros(arquivo)) {
        MsgBox(QStringLiteral("O arquivo '") + arquivo + QStringLiteral("' não foi localizado."), Botoes::OK,
               Icone::Critico);
        return;
    }
    // What stands there and cannot be read (a FIFO, a device) would hold the editor: told as what it is.
    if (!Tenta(QStringLiteral("EditaParametros"), [&] { LeArquivoParametros(arquivo); }))
        return;
    // If the opener reports failure, the user is told, and nothing else changes.
    if (!abridor()(QUrl::fromLocalFile(arquivo)))
        MsgBox(QStringLiteral("Não foi possível abrir o arquivo '") + arquivo +
                   QStringLiteral("' num editor de textos."),
               Botoes::OK, Icone::Critico);
}

void frmLaudosOnlineConfiguracao::Ok() {
    // The options window's checks of the same folder.
    if (const std::optional<Recusa> r = ConferePastaPDF(txtPastaPDF->text())) {
        MsgBox(r->mensagem, Botoes::OK, r->icone, r->titulo);
        txtPastaPDF->setFocus();
        return;
    }
    if (txtPastaNubrixel->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Informe o caminho onde está instalado o programa Nubrixel."), Botoes::OK,
               Icone::Exclamacao, QStringLiteral("Nubrixel"));
        return;
    }
    // The old values are kept so the globals can be restored on every failing exit. They change
    // for good only when gravaGerenciador succeeds.
    const QString antesPDF = caminhoPDF, antesNubrixel = caminhoNubrixel;
    caminhoPDF = ComBarra(txtPastaPDF->text());
    caminhoNubrixel = ComBarra(txtPastaNubrixel->text());
    // The save is retried for as long as TrataErro answers TrataErroRepetir.
    for (;;) {
        try {
            gravaGerenciador();
            break;
        } catch (const Erro& e) {
            // A file-access error gets its own message instead of TrataErro's handling, and focus
            // goes back to the PDF folder box.
            if (ErroAcessoArquivo(e)) {
                caminhoPDF = antesPDF;
                caminhoNubrixel = antesNubrixel;
                MsgBox(QStringLiteral("O arquivo selecionado não existe ou a unidade, pasta ou arquivo estão "
                                      "protegidos. \rVerifique sua permissão de acesso."),
                       Botoes::OK, Icone::Critico, QStringLiteral("Criticar Arquivo"));
                txtPastaPDF->setFocus();
                return;
            }
            if (TrataErro(QStringLiteral("cmdOK_Click"), e) != TrataErroRepetir) {
                caminhoPDF = antesPDF;
                caminhoNubrixel = antesNubrixel;
                return;
            }
        }
    }
    // Runs only after a successful save, before the dialog closes with acceptance.
    pastasNubrixel();
    accept();
}

} // namespace zub
