/*
 * Runs the sending of billing files in three dialogs. The kind chooser stores the kind in
 * sTipoArquivoTransmissao. The transmission window then lists the SMH files of that kind found in
 * pastaSMH. Each pick goes through escolhe, which checks the name, reruns the critique in the
 * progress window and requires the critique marker; for .035 it also checks registrations and the
 * PDF list, and only then enables Transmit. m_aprovado holds the path that passed, and
 * cmdTransmitir_Click sends only that path. A paged help window and two shared critique helpers
 * make up the rest.
 */
#include "program/transmission/forms/frmLaudosOnlineTransmitir.h"
#include "program/transmission/forms/ApoioFormsTransmissao.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/ui/LarguraTitulo.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/relatorios/DescricaoRelatorio.h"
#include "program/core/relatorios/FonteBanco.h"
#include "program/shell/forms/frmProgressBarr.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/VerificacaoPDF.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zub {

using namespace transmissao;

namespace {

// The exclamation-icon OK box that escolhe shows for each reason it refuses a pick.
void Aviso(const QString& t) {
    MsgBox(t, Botoes::OK, Icone::Exclamacao);
}

// Shown under both the files' folder and the PDF folder, since both folders come from the options.
const QString DicaOpcoes = QStringLiteral("(este caminho pode ser alterado em 'Ferramentas' -> 'Opções')");

} // namespace

// The shared Progresso is reloaded and set to critique-only before the validation runs inside the
// modal progress window. resultado starts default-constructed on each call, so the verdict depends
// only on what this run's lambda writes into it.
bool CriticaNaJanelaDeProgresso(QWidget* dono, const std::function<ResultadoCritica(Progresso&)>& validacao) {
    // The critique of this file, now: only its own result counts.
    Progresso& pg = progresso();
    pg.carrega();
    pg.bSomenteCritica = true;
    ResultadoCritica resultado;
    // resultado is written through the lambda's reference capture, so it keeps its default value
    // if the lambda never runs.
    frmProgressBarr::MostraModal(dono, [&] { resultado = validacao(pg); });
    // A cancelled run counts as failure even when its message would have been clean.
    return !pg.bCancel && CriticaSemInconsistencias(resultado.mensagem);
}

// The caller chooses the report template, and the data comes from bdPrestador. Tenta routes any
// failure while building or showing the report to the program's error handling, so it does not
// escape to the caller.
void MostraRelatorioCritica(QWidget* pai, const QString& caption, const QString& modelo) {
    Tenta(QStringLiteral("RelatorioCritica"), [&] {
        frmRelatorioNoVideo f(pai);
        f.setWindowTitle(caption);
        f.RPT.Titulo(caption);
        f.RPT.ArquivoRelatorio(CaminhoModelo(modelo, iTipoRelat));
        f.RPT.Dados(std::make_shared<FonteBanco>(bdPrestador));
        f.defineZoom(75);
        // The wait cursor is cleared before exec, so it does not stay over the modal report.
        Ampulheta(false);
        f.exec();
    });
}

// ---- the kind chooser

frmLaudosOnlineTipoArquivo::frmLaudosOnlineTipoArquivo(QWidget* pai) : QDialog(pai, JanelaFixa) {
    setObjectName(QStringLiteral("frmLaudosOnlineTipoArquivo"));
    setWindowTitle(QStringLiteral("Transmissão para o ZUB"));
    auto* quadro = new QGroupBox(QStringLiteral("Selecione o tipo de arquivo"), this);
    quadro->setObjectName(QStringLiteral("Frame1"));
    auto opcao = [quadro](const char* nome, const QString& texto) {
        auto* o = new QRadioButton(texto, quadro);
        o->setObjectName(QString::fromLatin1(nome));
        return o;
    };
    opt35 = opcao("opt35", QStringLiteral(".035 - Atendimento Complementar"));
    opt55 = opcao("opt55", QStringLiteral(".055 - Pronto Atendimento"));
    opt75 = opcao("opt75", QStringLiteral(".075 - Conta Hospitalar"));
    opt85 = opcao("opt85", QStringLiteral(".085 - Conta Ambulatorial"));
    auto* opcoes = new QVBoxLayout(quadro);
    for (QRadioButton* o : {opt35, opt55, opt75, opt85})
        opcoes->addWidget(o);
    // OK runs cmdOK_Click, which decides whether the dialog is accepted.
    auto* botoes = LinhaOKCancelar(this, [this] { cmdOK_Click(); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(quadro);
    v->addLayout(botoes);
    v->setSizeConstraint(QLayout::SetFixedSize);
}

// Maps the checked button to the extension without its dot, for example opt75 to "075". The global
// value is read later by the transmission window's constructor and by escolhe.
void frmLaudosOnlineTipoArquivo::cmdOK_Click() {
    const struct {
        QRadioButton* o;
        const char* tipo;
    } opcoes[] = {{opt35, "035"}, {opt55, "055"}, {opt75, "075"}, {opt85, "085"}};
    for (const auto& o : opcoes) {
        if (o.o->isChecked()) {
            sTipoArquivoTransmissao = QString::fromLatin1(o.tipo);
            accept();
            return;
        }
    }
    // No kind chosen: there is no file list to open.
    MsgBox(QStringLiteral("Selecione o tipo de arquivo a transmitir."), Botoes::OK, Icone::Exclamacao);
}

// The chooser is destroyed at the end of its own block before the transmission window opens, so
// the two dialogs are never stacked. A cancel opens nothing.
void frmLaudosOnlineTipoArquivo::Mostra(QWidget* pai) {
    bool escolheu = false;
    {
        frmLaudosOnlineTipoArquivo f(pai);
        escolheu = f.exec() == QDialog::Accepted;
    }
    if (escolheu)
        frmLaudosOnlineTransmitir::Mostra(pai);
}

// ---- the transmission window

frmLaudosOnlineTransmitir::frmLaudosOnlineTransmitir(QWidget* pai) : QDialog(pai, JanelaFixa) {
    setObjectName(QStringLiteral("frmLaudosOnlineTransmitir"));
    const QFontMetrics fm(font());
    Label1 = Rotulo(this, "Label1", QStringLiteral("Selecione o arquivo a ser transmitido:"));
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    // Wide enough for three names of the SMH00000.000 pattern, and eight lines tall.
    File1->setMinimumSize(fm.horizontalAdvance(QStringLiteral("SMH00000.000")) * 3, fm.height() * 8);
    lblArquivosEm = Rotulo(this, "lblArquivosEm");
    auto* label3 = Rotulo(this, "Label3", DicaOpcoes);
    Label2 =
        Rotulo(this, "Label2", QStringLiteral("Arquivos PDF correspondentes que também serão transmitidos:"));
    lvwPDF = new QTreeWidget(this);
    lvwPDF->setObjectName(QStringLiteral("lvwPDF"));
    lvwPDF->setHeaderLabels({QStringLiteral("Arquivo")});
    lvwPDF->setRootIsDecorated(false);
    lvwPDF->setMinimumSize(fm.horizontalAdvance(QLatin1Char('M')) * 40, fm.height() * 8);
    lblContaArquivos = Rotulo(this, "lblContaArquivos");
    Label4 = Rotulo(this, "Label4", QStringLiteral("Estes arquivos estão na pasta"));
    Label4->setWordWrap(true);
    Label5 = Rotulo(this, "Label5", DicaOpcoes);
    frmAguarde = new QFrame(this);
    frmAguarde->setObjectName(QStringLiteral("frmAguarde"));
    frmAguarde->setFrameShape(QFrame::Box);
    lblMensagem = Rotulo(frmAguarde, "lblMensagem");
    QFont negrito = lblMensagem->font();
    negrito.setBold(true);
    lblMensagem->setFont(negrito);
    (new QHBoxLayout(frmAguarde))->addWidget(lblMensagem);
    frmAguarde->hide();
    cmdTransmitir = Botao(this, "cmdTransmitir", QStringLiteral("&Transmitir"));
    // Only a successful escolhe enables Transmit.
    cmdTransmitir->setEnabled(false);
    Command2 = Botao(this, "Command2", QStringLiteral("&Fechar"));
    // Close also clears the wait cursor, in case a busy state left it on.
    connect(Command2, &QPushButton::clicked, this, [this] {
        Ampulheta(false);
        reject();
    });
    connect(cmdTransmitir, &QPushButton::clicked, this, &frmLaudosOnlineTransmitir::cmdTransmitir_Click);
    connect(File1, &QListWidget::itemSelectionChanged, this, &frmLaudosOnlineTransmitir::File1_Click);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdTransmitir);
    botoes->addWidget(Command2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(File1);
    v->addWidget(lblArquivosEm);
    v->addWidget(label3);
    v->addSpacing(fm.height() / 2);
    v->addWidget(Label2);
    v->addWidget(lvwPDF);
    v->addWidget(lblContaArquivos);
    v->addWidget(Label4);
    v->addWidget(Label5);
    v->addWidget(frmAguarde);
    v->addLayout(botoes);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Opening: the client prepared (outgoing folders read and emptied), the captions of the kind.
    pastasNubrixel();
    const QString tipo = sTipoArquivoTransmissao;
    // Only the .035 kind keeps the PDF list and its folder visible.
    if (tipo == QLatin1String("035")) {
        Label1->setText(QStringLiteral("Selecione o arquivo de dados para transmitir (SMHxxxxx.035):"));
        Label4->setText(QStringLiteral("Estes arquivos estão na pasta ") + caminhoPDF);
        lblContaArquivos->clear();
        setWindowTitle(QStringLiteral("Transmissão ao ZUB - Atendimento Complementar"));
    } else {
        Label1->setText(QStringLiteral("Selecione o arquivo para transmitir (SMHxxxxx.") + tipo +
                        QStringLiteral("):"));
        // Without PDFs the hint of the PDF folder would repeat the one of the files' folder.
        for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(lvwPDF),
                           static_cast<QWidget*>(lblContaArquivos), static_cast<QWidget*>(Label4),
                           static_cast<QWidget*>(Label5)})
            w->hide();
        setWindowTitle(
            tipo == QLatin1String("055")   ? QStringLiteral("Transmissão ao ZUB - Pronto Atendimento")
            : tipo == QLatin1String("075") ? QStringLiteral("Transmissão ao ZUB - Conta Hospitalar")
            : tipo == QLatin1String("085") ? QStringLiteral("Transmissão ao ZUB - Conta Ambulatorial")
                                           : QStringLiteral("Transmissão ao ZUB"));
    }
    // The window takes the width of its contents; a title longer than they are stays whole.
    const QMargins margens = v->contentsMargins();
    // SetFixedSize sizes the window to its contents. The strut raises the layout's minimum width
    // to the title's width minus the side margins, so the title is never cut.
    v->addStrut(LarguraDoTitulo(*this) - margens.left() - margens.right());
    lblArquivosEm->setText(QStringLiteral("Arquivos em ") + pastaSMH);
    {
        // The blocker keeps the list from emitting itemSelectionChanged while it is filled, so
        // File1_Click and its critique cannot run before the window is shown.
        const QSignalBlocker b(File1);
        // The pattern follows the kind; for example, the kind "055" lists SMH*.055 files.
        File1->addItems(ListaArquivos(pastaSMH, QStringLiteral("SMH*.") + tipo));
    }
}

void frmLaudosOnlineTransmitir::Mostra(QWidget* pai) {
    frmLaudosOnlineTransmitir f(pai);
    f.exec();
}

// With sim true, the frame shows the message and the wait cursor comes on. With sim false, the
// frame hides, Close gets its caption back and the cursor is cleared. repaint draws at once
// instead of scheduling a paint, so the change appears before the step that follows.
void frmLaudosOnlineTransmitir::ocupado(bool sim, const QString& mensagem) {
    if (sim) {
        Ampulheta(true);
        lblMensagem->setText(mensagem);
        frmAguarde->show();
    } else {
        Command2->setText(QStringLiteral("&Fechar"));
        frmAguarde->hide();
        Ampulheta(false);
    }
    repaint();
}

// Transmit is disabled and the approval dropped first, so a failed check never leaves an earlier
// file approved. A cleared selection, such as the one left after a send, stops here with nothing
// approved.
void frmLaudosOnlineTransmitir::File1_Click() {
    cmdTransmitir->setEnabled(false);
    m_aprovado.clear();
    const QListWidgetItem* item = File1->currentItem();
    if (!item || File1->selectedItems().isEmpty())
        return;
    // The folder and the name are joined directly, so pastaSMH must end with a separator.
    caminhoArquivoSMH = pastaSMH + item->text();
    // The folder at pick time is the one the marker check and the send use later.
    m_pastaEscolha = pastaSMH;
    escolhe();
    // Hides the wait frame if escolhe returned while it was still showing.
    if (!frmAguarde->isHidden())
        ocupado(false, {});
}

// The checks run in a fixed order: name, critique, marker, then the kind-specific checks. Any
// failure returns with Transmit disabled and m_aprovado empty, as File1_Click left them.
void frmLaudosOnlineTransmitir::escolhe() {
    const QString tipo = sTipoArquivoTransmissao;
    const QString caminho = caminhoArquivoSMH;
    if (!NomeArquivoTransmissaoValido(pegaNomeArquivo(caminho), tipo)) {
        Aviso(MensagemNomeInvalido(tipo));
        return;
    }
    // The lambda reads the globals at the moment it runs instead of capturing locals.
    if (!CriticaNaJanelaDeProgresso(this, [](Progresso& p) {
            return p.validaParaTransmissao(sTipoArquivoTransmissao, caminhoArquivoSMH);
        })) {
        Aviso(QStringLiteral("Ocorreu erro na crítica do arquivo, verifique o relatório."));
        // The account kinds .075 and .085 use RelatorioCriticaConta.Rpt; .035 and .055 use
        // RelatorioCritica.Rpt.
        MostraRelatorioCritica(this, QStringLiteral("Crítica de Arquivo"),
                               tipo == QLatin1String("075") || tipo == QLatin1String("085")
                                   ? QStringLiteral("RelatorioCriticaConta.Rpt")
                                   : QStringLiteral("RelatorioCritica.Rpt"));
        return;
    }
    // The critique marker is looked for in the folder recorded at pick time, for the file's kind.
    if (!TemMarcadorCritica(m_pastaEscolha, tipo, caminho)) {
        Aviso(MensagemSemMarcador(tipo));
        return;
    }
    ocupado(true, QStringLiteral("Gerando lista de arquivos PDF. Aguarde..."));
    // For .035, VerificaPDFMatriculas must run without an error and return true; then
    // verificaArquivosPDF decides whether Transmit is enabled. The other kinds are ready as soon
    // as the marker is found.
    if (tipo == QLatin1String("035")) {
        bool semConflito = false;
        if (!Tenta(QStringLiteral("File1_Click"), [&] { semConflito = VerificaPDFMatriculas(caminho); }) ||
            !semConflito) {
            ocupado(false, {});
            return;
        }
        verificaArquivosPDF();
    } else {
        cmdTransmitir->setEnabled(true);
    }
    ocupado(false, {});
    // The approval is recorded only when Transmit ended enabled, so a failed PDF check leaves
    // m_aprovado empty.
    if (cmdTransmitir->isEnabled())
        m_aprovado = caminho;
}

// The list is cleared and Transmit disabled first. If VerificaArquivosPDF fails, the method
// returns with the list empty and Transmit disabled.
void frmLaudosOnlineTransmitir::verificaArquivosPDF() {
    lvwPDF->clear();
    cmdTransmitir->setEnabled(false);
    VerificacaoPDF v;
    if (!Tenta(QStringLiteral("verificaArquivosPDF"), [&] { v = VerificaArquivosPDF(caminhoArquivoSMH); }))
        return;
    for (const ItemPDF& i : v.itens) {
        auto* item = new QTreeWidgetItem(lvwPDF, {i.texto()});
        // Each new row is made current in turn, so the last row is current at the end.
        lvwPDF->setCurrentItem(item);
    }
    // The count label is set even when the check fails, so it matches the rows shown.
    lblContaArquivos->setText(v.rotulo());
    if (v.aprovado()) {
        cmdTransmitir->setEnabled(true);
        return;
    }
    // Reports the failed PDFs; Transmit stays disabled.
    AvisaFalhasPDF(v);
}

// Sends only the approved path. The guards cover an empty list, no current or blank item, and a
// pick that never passed escolhe, which leaves m_aprovado empty.
void frmLaudosOnlineTransmitir::cmdTransmitir_Click() {
    if (File1->count() == 0) {
        MsgBox(QStringLiteral("Não existem arquivos SMH na pasta selecionada."));
        return;
    }
    const QListWidgetItem* item = File1->currentItem();
    if (!item || item->text().trimmed().isEmpty() || m_aprovado.isEmpty()) {
        MsgBox(QStringLiteral("Selecione o arquivo na lista."));
        return;
    }
    // Disabled before the send starts, so a second press cannot start another transfer.
    cmdTransmitir->setEnabled(false);
    // The transfer runs inside the library's call and cannot be stopped from here: the window's
    // button waits disabled while its progress window shows how far it is.
    // Its outcome, or what went wrong, is read with the wait put away, not under "Aguarde".
    const AntesDasMensagens semAguarde([this] {
        if (!frmAguarde->isHidden()) {
            frmAguarde->hide();
            repaint();
        }
    });
    // The callback disables Close while the library works and shows the busy frame, then enables
    // Close and hides the frame when sim turns false.
    const FimTransmissaoArquivo fim = TransmiteArquivoSMH(m_aprovado, m_pastaEscolha, [this](bool sim) {
        Command2->setEnabled(!sim);
        ocupado(sim, QStringLiteral("Transmitindo os arquivos. Aguarde..."));
    });
    // A refusal sent nothing, so the approval is kept and the same file can be sent again.
    if (fim == FimTransmissaoArquivo::Recusada) {
        cmdTransmitir->setEnabled(true);
        return;
    }
    // After any other outcome, the approval is dropped, and only a new check can restore it.
    m_aprovado.clear();
    if (fim == FimTransmissaoArquivo::DadosNaoEnviados || fim == FimTransmissaoArquivo::DadosNaoConfirmados) {
        // The library did not take the data file, or its end is unknown (the next send of the same
        // file resumes it): the file still chosen is checked again and can be retried without
        // reopening the window.
        if (File1->currentItem() && !File1->selectedItems().isEmpty() &&
            QFileInfo::exists(pastaSMH + File1->currentItem()->text()))
            File1_Click();
        return;
    }
    // Sent, sent without its PDFs, or stopped once the work began: Transmit waits for the next pick,
    // so that a second press cannot send the data file again. The choice is put away: picking the
    // same file is a new pick.
    File1->clearSelection();
}

// ---- help

frmLaudosOnlineAjuda::frmLaudosOnlineAjuda(QWidget* pai) : QDialog(pai, JanelaFixa) {
    setObjectName(QStringLiteral("frmLaudosOnlineAjuda"));
    setWindowTitle(QStringLiteral("Transmissão via Nubrixel"));
    const struct {
        QStringList titulos;
        QString texto;
    } paginas[] = {
        {{QStringLiteral("Este módulo serve para o envio, via Internet:")},
         QStringLiteral(
             "- dos arquivos de Atendimento Complementar (.035), juntamente com os arquivos PDF dos "
             "exames;\n- dos arquivos de Pronto Atendimento (.055);\n- dos arquivos de Conta Hospitalar "
             "(.075) e de Conta Ambulatorial (.085).\n\nO envio via Internet substitui a entrega dos "
             "arquivos no ZUB.")},
        {{QStringLiteral("- Atendimento Complementar -"),
          QStringLiteral("Geração do arquivo de dados SMHxxxxx.035")},
         QStringLiteral(
             "De duas formas:\n\n1. O prestador digita tudo no ZubWin, informando o nome do arquivo PDF "
             "de cada exame.\n\n2. O sistema próprio do prestador gera o arquivo, e o ZubWin apenas faz "
             "a crítica e a transmissão.")},
        {{QStringLiteral("1. Prestador utiliza apenas o sistema ZubWin")},
         QStringLiteral(
             "Digite as notas e os exames, informando o arquivo PDF de cada exame.\n\nGere o arquivo "
             "SMHxxxxx.035; a crítica sem inconsistências grava também o arquivo CriticOK.035.\n\nTransmita "
             "o arquivo de dados e os arquivos PDF em 'Ferramentas' -> 'Transmissão para o ZUB' -> "
             "'Transmitir'.")},
        {{QStringLiteral("2. Prestador gera o arquivo SMHxxxxx.035 através de sistema próprio")},
         QStringLiteral(
             "Faça a crítica do arquivo em 'Ferramentas' -> 'Crítica de Arquivo'; a crítica sem "
             "inconsistências grava o arquivo 'CriticOK.035' na mesma pasta do arquivo.\n\nDepois "
             "transmita-o da mesma forma, em 'Ferramentas' -> 'Transmissão para o ZUB' -> 'Transmitir'.")},
        {{QStringLiteral("- Pronto Atendimento, Conta Hospitalar e Ambulatorial -"),
          QStringLiteral("1. Prestador utiliza apenas o sistema ZubWin")},
         QStringLiteral(
             "Digite as notas ou as contas no ZubWin e gere o arquivo SMHxxxxx.055, .075 ou .085; a "
             "crítica sem inconsistências grava também o arquivo CriticOK.\n\nTransmita o arquivo em "
             "'Ferramentas' -> 'Transmissão para o ZUB' -> 'Transmitir'.")},
        {{QStringLiteral("- Pronto Atendimento, Conta Hospitalar e Ambulatorial -"),
          QStringLiteral("2. Prestador gera o arquivo SMHxxxxx.055/.075/.085 através de sistema próprio")},
         QStringLiteral(
             "Faça a crítica do arquivo em 'Ferramentas' -> 'Crítica de Arquivo'; a crítica sem "
             "inconsistências grava o arquivo CriticOK na mesma pasta do arquivo.\n\nDepois transmita-o "
             "em 'Ferramentas' -> 'Transmissão para o ZUB' -> 'Transmitir'.")},
    };
    auto* pilha = new QStackedWidget(this);
    const QFontMetrics fm(font());
    for (const auto& p : paginas) {
        auto* w = new QWidget(pilha);
        auto* v = new QVBoxLayout(w);
        for (const QString& t : p.titulos) {
            auto* l = new QLabel(t, w);
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            v->addWidget(l);
        }
        auto* corpo = new QLabel(p.texto, w);
        corpo->setWordWrap(true);
        // Thirty-six 'M' widths give every body the same wrapping width.
        corpo->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('M')) * 36);
        v->addWidget(corpo);
        v->addStretch();
        pilha->addWidget(w);
        m_paginas << w;
    }
    // Fourteen line heights keep the stack tall enough for the longest body.
    pilha->setMinimumHeight(fm.height() * 14);
    lblPagina = Rotulo(this, "lblPagina");
    auto* anterior = Botao(this, "Command1", QStringLiteral("<-"));
    auto* proxima = Botao(this, "Command2", QStringLiteral("->"));
    const int n = int(m_paginas.size());
    // Adding n keeps the left operand of % from going negative. With n equal to 6 on page 0, the
    // back button gives (0 + 6 - 1) % 6, which is 5, the last page.
    connect(anterior, &QPushButton::clicked, this, [this, n] { mostraPagina((m_pagina + n - 1) % n); });
    // Going forward from page 5 gives (5 + 1) % 6, which is 0, the first page.
    connect(proxima, &QPushButton::clicked, this, [this, n] { mostraPagina((m_pagina + 1) % n); });
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(anterior);
    rodape->addStretch();
    rodape->addWidget(lblPagina);
    rodape->addStretch();
    rodape->addWidget(proxima);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pilha);
    v->addLayout(rodape);
    v->setSizeConstraint(QLayout::SetFixedSize);
    // Opens on the first page, with the label reading "1/6".
    mostraPagina(0);
}

// Finds the stack as the page's parent and shows index p; p must be between 0 and n - 1. The label
// is one-based, so p equal to 2 shows "3/6".
void frmLaudosOnlineAjuda::mostraPagina(int p) {
    m_pagina = p;
    if (auto* pilha = qobject_cast<QStackedWidget*>(m_paginas[p]->parentWidget()))
        pilha->setCurrentIndex(p);
    lblPagina->setText(QString::number(p + 1) + QLatin1Char('/') + QString::number(m_paginas.size()));
}

void frmLaudosOnlineAjuda::Mostra(QWidget* pai) {
    frmLaudosOnlineAjuda f(pai);
    f.exec();
}

} // namespace zub
