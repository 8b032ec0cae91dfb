/*
 * Builds the Options dialog: a grid in which each field sits under its label, some with a
 * "Localizar" button beside them, filled by preenche from LeOpcoes and the program's globals. A
 * folder button opens a file chooser and keeps only the folder of the chosen file; the database
 * button keeps the whole path. OK runs a fixed chain of steps: web address check, ConfereBanco,
 * TrocaBancoConfiguracao, ConfereOpcoes, GravaOpcoes, then GravaEnderecoServicoWeb. Any refusal or
 * failure stops the chain with the form still open, and the dialog is accepted only when every
 * step has passed. Cancelling when there is no configuration database path ends the program.
 */
#include "program/providers/forms/frmOpcoes.h"

#include "plataforma/Dialogos.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/providers/forms/frmConfigura.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/ServicoWeb.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zub {

namespace {

// The folder part of a path, up to and including its last "/".
QString PastaDe(const QString& caminho) {
    // For example, "/a/b/c.mdb" gives "/a/b/", and a path without any "/" gives an empty string.
    const int i = caminho.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : caminho.left(i + 1);
}

} // namespace

frmOpcoes::frmOpcoes(QWidget* pai) : QDialog(pai) {
    setObjectName(QStringLiteral("frmOpcoes"));
    setWindowTitle(QStringLiteral("Opções"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* principal = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    int linha = 0;
    // Each field is at least 40 'M' widths wide.
    const int largura = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 40;
    // The label fills a whole row across both columns and the field goes on the next row in column
    // 0. linha is not advanced past the field, so localizar can put its button beside it and
    // advance. Fields without a button need the explicit ++linha after them.
    auto campo = [&](const char* nome, QLabel* rotulo, bool digitavel, bool botaoFace) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(largura);
        c->setReadOnly(!digitavel);
        // Fields that cannot be typed in are drawn with the button background.
        if (botaoFace)
            c->setBackgroundRole(QPalette::Button);
        rotulo->setBuddy(c);
        grade->addWidget(rotulo, linha++, 0, 1, 2);
        grade->addWidget(c, linha, 0);
        return c;
    };
    auto rotulo = [&](const char* texto) { return new QLabel(QString::fromUtf8(texto), this); };
    auto localizar = [&](const char* nome) {
        auto* b = new QPushButton(QStringLiteral("&Localizar"), this);
        b->setObjectName(QString::fromLatin1(nome));
        // Without auto-default, Enter in the dialog does not trigger a "Localizar" button.
        b->setAutoDefault(false);
        grade->addWidget(b, linha++, 1);
        return b;
    };
    txtCaminhoBD =
        campo("txtCaminhoBD", rotulo("Caminho do banco de dados de configuração (ZubCustomiza.mdb):"), false,
              false);
    auto* c4 = localizar("Command4");
    lblPrestadorAtual = rotulo("Banco de dados do prestador atual:");
    lblPrestadorAtual->setObjectName(QStringLiteral("lblPrestadorAtual"));
    txtBDPrestador = campo("txtBDPrestador", lblPrestadorAtual, false, true);
    ++linha;
    txtCaminhoSMH = campo("txtCaminhoSMH", rotulo("Pasta onde são gerados os arquivos SMH:"), true, false);
    auto* c3 = localizar("Command3");
    auto* lpdf =
        rotulo("Pasta onde estão localizados os laudos em PDF:\n(apenas para transmissão de arquivos do tipo "
               ".035-Atendimento Complementar)");
    txtPastaPDF = campo("txtPastaPDF", lpdf, true, false);
    auto* cb = localizar("cmdBuscaArquivo");
    txtPastaAuditoria =
        campo("txtPastaAuditoria", rotulo("Pasta onde estão localizados os PDFs de Auditoria:"), true, false);
    auto* c5 = localizar("Command5");
    auto* label7 = rotulo("Pasta onde estão localizados os arquivos PDF para Recurso Eletrônico de Notas:");
    label7->setObjectName(QStringLiteral("Label7"));
    txtPastaRecursoEletronico = campo("txtPastaRecursoEletronico", label7, true, false);
    auto* c1 = localizar("Command1");
    // The label, field and button of the appeal folder row are shown or hidden together by
    // preenche.
    m_linhaRecurso = {label7, txtPastaRecursoEletronico, c1};
    txtPastaSistema =
        campo("txtPastaSistema", rotulo("Pasta onde está instalado o sistema ZubWin:"), false, true);
    ++linha;
    txtPastaNubrixel =
        campo("txtPastaNubrixel", rotulo("Pasta onde está instalado o Nubrixel:"), false, true);
    ++linha;
    txtEnderecoServicoWeb = campo("txtEnderecoServicoWeb",
                                  rotulo("Endereço do serviço Web do ZUB (listas de Auditoria e de Recurso "
                                         "Eletrônico):"),
                                  true, false);
    txtEnderecoServicoWeb->setPlaceholderText(QStringLiteral("https://servidor:porta"));
    ++linha;
    principal->addLayout(grade);
    auto* botoes = new QHBoxLayout;
    auto botao = [&](const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    auto* proxy = botao("cmdProxy", "Configurações para Proxy Squid");
    auto* c2 = botao("Command2", "Editar o arquivo de parâmetros do Nubrixel");
    botoes->addStretch();
    auto* ok = botao("cmdOK", "OK");
    auto* cancelar = botao("cmdCancelar", "Cancelar");
    principal->addLayout(botoes);

    connect(c4, &QPushButton::clicked, this, &frmOpcoes::escolheBanco);
    connect(c3, &QPushButton::clicked, this,
            [this] { escolhePasta(txtCaminhoSMH, QStringLiteral("Caminho dos Arquivos SMH"), pastaSMH); });
    connect(cb, &QPushButton::clicked, this,
            [this] { escolhePasta(txtPastaPDF, QStringLiteral("Caminho dos Arquivos PDF"), caminhoPDF); });
    connect(c5, &QPushButton::clicked, this, [this] {
        escolhePasta(txtPastaAuditoria, QStringLiteral("Caminho dos Arquivos para Auditoria"),
                     caminhoAuditoria);
    });
    connect(c1, &QPushButton::clicked, this, [this] {
        escolhePasta(txtPastaRecursoEletronico, QStringLiteral("Caminho dos Arquivos para Recurso"),
                     caminhoRecursoEletronico);
    });
    connect(proxy, &QPushButton::clicked, this, [this] {
        PedidoFormulario p;
        p.nome = QStringLiteral("frmProxy");
        p.descricao = QStringLiteral("Configurações para Proxy Squid");
        p.pai = this;
        AbreFormulario(p);
    });
    connect(c2, &QPushButton::clicked, this, &frmOpcoes::Command2_Click);
    connect(ok, &QPushButton::clicked, this, &frmOpcoes::cmdOK_Click);
    connect(cancelar, &QPushButton::clicked, this, &frmOpcoes::cmdCancelar_Click);
    // The fields are filled once, when the dialog is built.
    preenche();
}

void frmOpcoes::preenche() {
    const CamposOpcoes c = LeOpcoes();
    // m_referencia is the database path at opening; OK compares the typed path with it to decide
    // whether the database changes.
    m_referencia = c.caminhoBD;
    txtCaminhoBD->setText(c.caminhoBD);
    lblPrestadorAtual->setText(QStringLiteral("Banco de dados do prestador ") + sNomePrestador +
                               QLatin1Char(':'));
    txtBDPrestador->setText(caminhoBDPrestador);
    txtCaminhoSMH->setText(c.pastaSMH);
    txtPastaPDF->setText(c.pastaPDF);
    txtPastaAuditoria->setText(c.pastaAuditoria);
    txtPastaRecursoEletronico->setText(c.pastaRecurso);
    txtPastaSistema->setText(caminhoAplicacao);
    txtPastaNubrixel->setText(c.pastaNubrixel);
    txtEnderecoServicoWeb->setText(EnderecoServicoWeb());
    // A hidden appeal row stays hidden, and OK saves it as not visible, because it reads the row's
    // own hidden flag.
    for (QWidget* w : m_linhaRecurso)
        w->setVisible(c.recursoVisivel);
}

void frmOpcoes::escolhePasta(QLineEdit* campo, const QString& titulo, const QString& guardada) {
    // The chooser starts in the saved folder when the field is blank, otherwise in the folder of
    // the field's text. "/dados/smh/" keeps its trailing slash, so it starts there.
    const QString inicio = campo->text().trimmed().isEmpty() ? guardada : PastaDe(campo->text());
    const QString escolhido = dialogos().abreArquivo(titulo, inicio, QStringLiteral("*.*"));
    if (escolhido.isEmpty())
        return;
    const QString pasta = PastaDe(escolhido);
    // A chosen name without any "/" gives an empty folder, which is stored as "/".
    campo->setText(pasta.isEmpty() ? QStringLiteral("/") : pasta);
}

void frmOpcoes::escolheBanco() {
    const QString escolhido =
        dialogos().abreArquivo(QStringLiteral("Localizar Banco de Dados"), PastaDe(txtCaminhoBD->text()),
                               QStringLiteral("Banco de Dados (*.Mdb *.mdb)"));
    if (!escolhido.isEmpty())
        txtCaminhoBD->setText(escolhido);
}

void frmOpcoes::aplicaRecusa(const Recusa& r) {
    MsgBox(r.mensagem, Botoes::OK, Icone::Exclamacao, r.titulo);
    // Focus goes to the field the refusal names only when that field exists and is visible; for
    // example, the hidden appeal field gets none.
    if (auto* c = findChild<QLineEdit*>(r.campo); c && c->isVisible())
        c->setFocus(Qt::OtherFocusReason);
}

void frmOpcoes::cmdOK_Click() {
    // A step of OK: a file it cannot reach gets its own message, a paths file that is not written
    // over its plain refusal (what stands there, what to do), any other failure the error window;
    // each ends OK with the form open.
    const auto passo = [this](const std::function<void()>& f) {
        // The handler returns true when it has dealt with the error itself and false to leave it
        // to Tenta's error window. passo returns Tenta's result, and false stops OK.
        return Tenta(QStringLiteral("cmdOK_Click"), f, [this](const Erro& e) {
            if (e.numero() == ContadorRecusado) {
                MsgBox(e.descricao(), Botoes::OK, Icone::Exclamacao, QStringLiteral("Opções"));
                return true;
            }
            if (!ErroAcessoArquivo(e))
                return false;
            MsgBox(TextoSemAcessoArquivo, Botoes::OK, Icone::Critico, QStringLiteral("Criticar Arquivo"));
            // A file that cannot be reached puts focus on the PDF folder field.
            txtPastaPDF->setFocus(Qt::OtherFocusReason);
            return true;
        });
    };
    // The gateway's address first: nothing is changed while it is refused.
    if (const QString recusa = ConfereEnderecoServicoWeb(txtEnderecoServicoWeb->text()); !recusa.isEmpty()) {
        MsgBox(recusa, Botoes::OK, Icone::Exclamacao, QStringLiteral("Opções"));
        txtEnderecoServicoWeb->setFocus(Qt::OtherFocusReason);
        txtEnderecoServicoWeb->selectAll();
        return;
    }
    Recusas recusas;
    // Only the first refusal about the database is shown.
    if (!passo([&] { recusas = ConfereBanco(txtCaminhoBD->text()); }))
        return;
    if (!recusas.isEmpty()) {
        aplicaRecusa(recusas.first());
        return;
    }
    // If the step fails, troca is not used, because passo has already returned from OK.
    TrocaBanco troca = TrocaBanco::Igual;
    if (!passo([&] { troca = TrocaBancoConfiguracao(txtCaminhoBD->text(), m_referencia); }))
        return;
    switch (troca) {
    case TrocaBanco::Igual:
        break;
    case TrocaBanco::SemBanco:
        // No database was opened: OK stops here with nothing saved.
        return;
    case TrocaBanco::Aberto:
    case TrocaBanco::Mantido:
        // A database that was opened or kept refreshes the main window's folders, its appeal tool
        // and its title.
        if (frmMDI* mdi = JanelaPrincipal())
            mdi->AtualizaPastas();
        AtualizaPrincipal();
        break;
    }
    CamposOpcoes c;
    // The database path saved is taken from the global caminhoBD, not from the text box.
    c.caminhoBD = caminhoBD;
    c.pastaSMH = txtCaminhoSMH->text();
    c.pastaPDF = txtPastaPDF->text();
    c.pastaAuditoria = txtPastaAuditoria->text();
    c.pastaRecurso = txtPastaRecursoEletronico->text();
    c.pastaNubrixel = txtPastaNubrixel->text();
    // isHidden reads the widget's own flag, so it is false for a row that was never hidden, even
    // while the dialog is not on screen.
    c.recursoVisivel = !txtPastaRecursoEletronico->isHidden();
    if (!passo([&] { recusas = ConfereOpcoes(c); }))
        return;
    if (!recusas.isEmpty()) {
        aplicaRecusa(recusas.first());
        return;
    }
    // The options are written before the address; if writing the address fails, the saved options
    // stay and the form stays open.
    if (!passo([&] { GravaOpcoes(c); }))
        return;
    if (!passo([&] { GravaEnderecoServicoWeb(txtEnderecoServicoWeb->text()); }))
        return;
    accept();
}

void frmOpcoes::cmdCancelar_Click() {
    // With no database path, which is the case after semPrestadores clears it, cancelling ends the
    // program.
    if (caminhoBD.isEmpty()) {
        QDialog::reject();
        EncerraPrograma();
        return;
    }
    QDialog::reject();
}

void frmOpcoes::Command2_Click() {
    const QString arquivo = caminhoNubrixel + nomeArquivoParametros;
    // A missing parameter file gets a plain message, and the editor is not opened.
    if (FaltaArquivoParametros(arquivo)) {
        MsgBox(QStringLiteral("O arquivo '") + arquivo + QStringLiteral("' não foi localizado."), Botoes::OK,
               Icone::Critico);
        return;
    }
    // What stands there and cannot be read (a FIFO, a device) would hold the editor: told as what it is.
    if (!Tenta(QStringLiteral("Command2_Click"), [&] { LeArquivoParametros(arquivo); }))
        return;
    // The file is opened with the system's default handler for its type.
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

void frmOpcoes::AtualizaPrincipal() {
    // The appeal switch is read again: "1" shows the main window's appeal tool, and any other
    // value hides it.
    sFazRecursoEletronico = RecursoEletronicoAtual();
    frmConfigura::MostraRecurso(sFazRecursoEletronico == QLatin1String("1"));
    if (frmMDI* mdi = JanelaPrincipal())
        mdi->defineTitulo(sNomePrestador);
}

void frmOpcoes::Mostra(QWidget* pai) {
    frmOpcoes f(pai);
    // The hourglass is turned off before the modal loop starts.
    Ampulheta(false);
    f.exec();
}

} // namespace zub
