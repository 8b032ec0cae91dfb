/*
 * Three dialogs that link the exams of a .035 complementary-care file to PDF files.
 * frmSelecionaArquivo takes a path and checks that the file exists, is not empty and ends in .035.
 * It then runs the critique in the progress window, and only when that succeeds opens
 * frmAssociaPDF over itself. frmAssociaPDF keeps the association state in m_a and shows it in two
 * trees: exams on the left, grouped under their notes, and PDFs on the right, indexed in step with
 * m_a's lists. Each check the user makes goes to m_a, atualiza then rewrites every item from it,
 * and m_atualizando mutes the signals that this rewrite raises.
 */
#include "program/transmission/forms/frmAssociaPDF.h"
#include "program/transmission/forms/ApoioFormsTransmissao.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/shell/forms/frmProgressBarr.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/forms/frmLaudosOnlineTransmitir.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zub {

using namespace transmissao;

namespace {

// Shows a warning box with an OK button; the title is optional.
void Exclamacao(const QString& texto, const QString& titulo = {}) {
    MsgBox(texto, Botoes::OK, Icone::Exclamacao, titulo);
}

} // namespace

// ---- the file-choice window

frmSelecionaArquivo::frmSelecionaArquivo(QWidget* pai) : QDialog(pai, JanelaFixa) {
    setObjectName(QStringLiteral("frmSelecionaArquivo"));
    setWindowTitle(QStringLiteral("Associação de Exames"));
    const QFontMetrics fm(font());
    // A bold, centred heading. The bold font is copied from the label's own font, so its family
    // and size are kept.
    auto* label3 = Rotulo(this, "Label3", QStringLiteral("- Atendimento Complementar -"));
    QFont negrito = label3->font();
    negrito.setBold(true);
    label3->setFont(negrito);
    auto* label2 = Rotulo(
        this, "Label2",
        QStringLiteral(
            "* Esta ferramenta serve para associar os exames de um arquivo gerado por sistema externo, do "
            "tipo .035-Atendimento Complementar, com os respectivos arquivos PDF. Se o seu sistema externo "
            "já "
            "gerou o arquivo com o nome dos arquivos PDF preenchidos, não é necessário utilizar esta "
            "ferramenta."));
    label2->setWordWrap(true);
    auto* quadro = new QGroupBox(this);
    quadro->setObjectName(QStringLiteral("Frame1"));
    auto* label1 = Rotulo(
        quadro, "Label1",
        QStringLiteral("Digite o caminho completo e o nome do Arquivo, ou pressione o botão Localizar para "
                       "selecionar. \nPressione o botão OK quando o arquivo estiver selecionado."));
    label1->setWordWrap(true);
    txtNomeArquivo = new QLineEdit(quadro);
    txtNomeArquivo->setObjectName(QStringLiteral("txtNomeArquivo"));
    // The path field is at least 34 "M" widths wide and the explanatory text at least 40, so both
    // scale with the font.
    txtNomeArquivo->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('M')) * 34);
    auto* localizar = Botao(quadro, "cmdBuscaArquivo", QStringLiteral("&Localizar"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(txtNomeArquivo, 1);
    linha->addWidget(localizar);
    auto* vq = new QVBoxLayout(quadro);
    vq->addWidget(label1);
    vq->addLayout(linha);
    connect(localizar, &QPushButton::clicked, this, &frmSelecionaArquivo::cmdBuscaArquivo_Click);
    auto* botoes = LinhaOKCancelar(this, [this] { cmdOK_Click(); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(label3, 0, Qt::AlignHCenter);
    v->addWidget(label2);
    v->addWidget(quadro);
    v->addLayout(botoes);
    label2->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('M')) * 40);
    // SetFixedSize holds the window at its layout's size hint, matching the fixed-border flags.
    v->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(txtNomeArquivo, localizar);
    txtNomeArquivo->setFocus();
}

void frmSelecionaArquivo::Mostra(QWidget* pai) {
    frmSelecionaArquivo f(pai);
    f.exec();
}

void frmSelecionaArquivo::cmdBuscaArquivo_Click() {
    Tenta(QStringLiteral("cmdBuscaArquivo_Click"), [&] {
        const QString digitado = txtNomeArquivo->text();
        // An empty or blank entry opens the dialog at caminhoAplicacao; otherwise it opens in the
        // folder of the typed path.
        const QString pasta =
            digitado.trimmed().isEmpty() ? caminhoAplicacao : pegaNomePasta(digitado.trimmed());
        const QString escolhido =
            dialogos().abreArquivo(QStringLiteral("Caminho do Arquivo"), pasta,
                                   QStringLiteral("Arquivos com extensão *.035 (*.035)"));
        // A cancelled dialog answers empty and leaves the typed text as it was.
        if (escolhido.isEmpty())
            return;
        txtNomeArquivo->setText(escolhido.trimmed());
        txtNomeArquivo->setFocus();
    });
}

void frmSelecionaArquivo::cmdOK_Click() {
    Tenta(
        QStringLiteral("cmdOK_Click"), [this] { ok(); },
        [this](const Erro& e) {
            // Only errors that ErroAcessoArquivo recognises get this critical box and the focus
            // back; for any other error the handler answers false.
            if (!ErroAcessoArquivo(e))
                return false;
            Ampulheta(false);
            MsgBox(QStringLiteral(
                       "O arquivo selecionado não existe ou a unidade, pasta ou arquivo estão protegidos. "
                       "\nVerifique sua permissão de acesso."),
                   Botoes::OK, Icone::Critico, QStringLiteral("Criticar Arquivo"));
            txtNomeArquivo->setFocus();
            return true;
        });
}

void frmSelecionaArquivo::ok() {
    const QString caminho = txtNomeArquivo->text().trimmed();
    // Each refusal shows a warning and puts the focus back in the path field so the path can be
    // corrected.
    auto recusa = [this](const QString& texto) {
        Exclamacao(texto, QStringLiteral("Arquivo Externo"));
        txtNomeArquivo->setFocus();
    };
    // The checks run in order: empty entry, no existing file, zero bytes, then the extension.
    if (caminho.isEmpty())
        return recusa(QStringLiteral("Informe o caminho e o nome de arquivo."));
    const QFileInfo info(caminho);
    if (!info.isFile())
        return recusa(QStringLiteral("O arquivo indicado não existe."));
    if (info.size() == 0)
        return recusa(QStringLiteral("O arquivo selecionado está vazio ou corrompido."));
    // The extension test ignores case, so "x.035" and "X.035" pass alike. Unlike the refusals
    // above, this one leaves the focus where it was and uses the title "Arquivos Externos".
    if (caminho.right(4).toUpper() != QLatin1String(".035")) {
        Exclamacao(QStringLiteral("Este arquivo não está em um formato adequado. A extensão deve ser .035"),
                   QStringLiteral("Arquivos Externos"));
        return;
    }
    // The path is stored on the window because the critique lambda reads m_arquivoDialogo, not the
    // local path.
    m_arquivoDialogo = caminho;
    // The critique runs inside the progress window. When it validates the file, the association
    // window opens modally over this one and this handler ends.
    if (CriticaNaJanelaDeProgresso(this,
                                   [this](Progresso& p) { return p.validaEscolhido(m_arquivoDialogo); })) {
        frmAssociaPDF::Mostra(caminho, this);
        return;
    }
    // After a failed critique the warning comes first, then the report "RelatorioCritica.Rpt".
    Exclamacao(QStringLiteral("Ocorreu erro na crítica do arquivo, verifique o relatório."));
    MostraRelatorioCritica(this, QStringLiteral("Crítica de Arquivo de Atendimento Complementar"),
                           QStringLiteral("RelatorioCritica.Rpt"));
}

// ---- the association window

frmAssociaPDF::frmAssociaPDF(const QString& caminho, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    // Unlike the file-choice window, this one has no fixed-size hint and no SetFixedSize, so it
    // can be resized, and the two tree columns share the extra width equally.
    setObjectName(QStringLiteral("frmAssociaPDF"));
    const QFontMetrics fm(font());
    auto* instrucao =
        Rotulo(this, "Label3",
               QStringLiteral("Para associar, marque um ou mais exames no quadro da esquerda e depois "
                              "marque o arquivo PDF correspondente no quadro da direita."));
    instrucao->setWordWrap(true);
    auto* label1 = Rotulo(this, "Label1", QStringLiteral("Exames"));
    // The starting counter texts are replaced by atualiza at the end of the constructor.
    lblContaExames =
        Rotulo(this, "lblContaExames", QStringLiteral("Associados: 0/10"),
               QStringLiteral("Indica o número atual de exames associados a um arquivo PDF e o número "
                              "total de exames."));
    auto* expande = Botao(this, "Command5", QStringLiteral("+"), QStringLiteral("Expandir lista"));
    auto* retrai = Botao(this, "Command6", QStringLiteral("-"), QStringLiteral("Retrair lista"));
    for (QPushButton* b : {expande, retrai})
        b->setFixedWidth(fm.horizontalAdvance(QStringLiteral("MM")) + 12);
    auto* label2 = Rotulo(this, "Label2", QStringLiteral("Arquivos PDF"));
    lblContaPDF =
        Rotulo(this, "lblContaPDF", QStringLiteral("Associados: 0/10"),
               QStringLiteral("Indica o número atual de arquivos PDF associados a exames e o número total "
                              "de arquivos PDF."));
    // Both trees share this setup: one column, a hidden header and a height of at least 20 text
    // lines.
    auto arvore = [this, &fm](const char* nome) {
        auto* t = new QTreeWidget(this);
        t->setObjectName(QString::fromLatin1(nome));
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        t->setMinimumHeight(fm.height() * 20);
        // Long entries scroll sideways rather than being cut.
        t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        t->header()->setStretchLastSection(false);
        return t;
    };
    TV1 = arvore("TV1");
    TV2 = arvore("TV2");
    // The PDF list is flat, so its root decoration is turned off; TV1 keeps it for the note
    // groups.
    TV2->setRootIsDecorated(false);
    TV1->setMinimumWidth(fm.averageCharWidth() * 84);
    TV2->setMinimumWidth(fm.averageCharWidth() * 48);
    chkMesmaMatricula = new QCheckBox(QStringLiteral("Marcar todos os exames com a mesma matrícula"), this);
    chkMesmaMatricula->setObjectName(QStringLiteral("chkMesmaMatricula"));
    chkMesmaMatricula->setToolTip(QStringLiteral(
        "Ao selecionar um exame, são marcados automaticamente todos os exames com a mesma matrícula."));
    auto* desmarca =
        Botao(this, "Command2", QStringLiteral("Desmarcar seleção"),
              QStringLiteral("São desmarcados todos os os exames atualmente selecionados na lista."));
    auto* desfaz =
        Botao(this, "Command1", QStringLiteral("Desfazer associação"),
              QStringLiteral("Desfaz a associação de um arquivo PDF com todos os exames associados a ele."));
    auto* lblArquivo = Rotulo(this, "lblArquivo");
    auto* lblPastaPDF = Rotulo(this, "lblPastaPDF");
    auto* ajuda = Botao(this, "Command3", QStringLiteral("Ajuda"));
    auto* gera = Botao(this, "Command7", QStringLiteral("Gerar arquivo"));
    auto* cancela = Botao(this, "Command8", QStringLiteral("Cancelar"),
                          QStringLiteral("Cancela sem salvar as alterações."));

    auto* cabecaExames = new QHBoxLayout;
    cabecaExames->addWidget(label1);
    cabecaExames->addStretch();
    cabecaExames->addWidget(lblContaExames);
    cabecaExames->addWidget(expande);
    cabecaExames->addWidget(retrai);
    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(cabecaExames);
    esquerda->addWidget(TV1);
    auto* pe = new QHBoxLayout;
    pe->addWidget(chkMesmaMatricula);
    pe->addStretch();
    pe->addWidget(desmarca);
    esquerda->addLayout(pe);
    auto* cabecaPDF = new QHBoxLayout;
    cabecaPDF->addWidget(label2);
    cabecaPDF->addStretch();
    cabecaPDF->addWidget(lblContaPDF);
    auto* direita = new QVBoxLayout;
    direita->addLayout(cabecaPDF);
    direita->addWidget(TV2);
    auto* pePDF = new QHBoxLayout;
    pePDF->addStretch();
    pePDF->addWidget(desfaz);
    direita->addLayout(pePDF);
    auto* listas = new QHBoxLayout;
    listas->addLayout(esquerda, 1);
    listas->addLayout(direita, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ajuda);
    botoes->addStretch();
    botoes->addWidget(gera);
    botoes->addWidget(cancela);
    auto* v = new QVBoxLayout(this);
    v->addWidget(instrucao);
    v->addLayout(listas);
    v->addWidget(lblArquivo);
    v->addWidget(lblPastaPDF);
    v->addLayout(botoes);

    // The + and - buttons expand and collapse the exam tree only.
    connect(expande, &QPushButton::clicked, TV1, &QTreeWidget::expandAll);
    connect(retrai, &QPushButton::clicked, TV1, &QTreeWidget::collapseAll);
    // Every button that changes m_a is followed by atualiza, which is how the trees learn of the
    // change.
    connect(desmarca, &QPushButton::clicked, this, [this] {
        m_a.desmarcaExames();
        atualiza();
    });
    connect(desfaz, &QPushButton::clicked, this, [this] {
        m_a.desfazPDFDestacado();
        atualiza();
    });
    connect(ajuda, &QPushButton::clicked, this, [this] {
        frmAssociaPDFAjuda a(this);
        a.exec();
    });
    connect(gera, &QPushButton::clicked, this, &frmAssociaPDF::Command7_Click);
    connect(cancela, &QPushButton::clicked, this, &frmAssociaPDF::Command8_Click);
    connect(TV1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int) { TV1_NodeCheck(i); });
    connect(TV2, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int) { TV2_NodeCheck(i); });
    // Moving the current PDF row highlights that PDF in m_a, which is the PDF desfazPDFDestacado
    // works on. Moves made while m_atualizando is set are ignored.
    connect(TV2, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* atual, QTreeWidgetItem*) {
        if (!m_atualizando && atual)
            m_a.destacaPDF(int(m_itensPDF.indexOf(atual)));
    });

    // Loading: the exam list, the PDF list, the names the file already holds.
    m_recusada = !m_a.carrega(caminho, caminhoPDF);
    setWindowTitle(m_a.nomePrestador());
    // Adding items and setting their flags raises itemChanged; this guard makes both NodeCheck
    // handlers ignore those signals.
    m_atualizando = true;
    QTreeWidgetItem* nota = nullptr;
    for (const EntradaExame& e : m_a.exames()) {
        QTreeWidgetItem* item = nullptr;
        // A note entry becomes a top-level item and the parent of the exams after it, and exams
        // before any note are top-level. For example, [note A, x, y, note B, z] gives A{x, y} and
        // B{z}.
        if (e.nota || !nota) {
            item = new QTreeWidgetItem(TV1);
            if (e.nota)
                nota = item;
        } else {
            item = new QTreeWidgetItem(nota);
        }
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // m_itensExame keeps the order of m_a.exames(), so index i names the same exam in both;
        // atualiza and TV1_NodeCheck rely on this.
        m_itensExame << item;
    }
    // Adds one flat item per PDF, so m_itensPDF[j] stands for m_a's PDF j.
    for (int j = 0; j < m_a.totalPDFs(); ++j) {
        auto* item = new QTreeWidgetItem(TV2);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        m_itensPDF << item;
    }
    m_atualizando = false;
    TV1->expandAll();
    if (!m_itensExame.isEmpty())
        TV1->scrollToItem(m_itensExame.first());
    // The items were created empty, so this first atualiza fills in their texts, check states,
    // icons and counters.
    atualiza();
    lblArquivo->setText(QStringLiteral("Arquivo de exames: ") + caminho);
    lblPastaPDF->setText(QStringLiteral("Arquivos PDF: ") + caminhoPDF);
    adjustSize();
    // Centres the window on the primary screen's available area once its size is known; with no
    // primary screen, Qt places it.
    if (const QScreen* tela = QApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void frmAssociaPDF::Mostra(const QString& caminho, QWidget* pai) {
    frmAssociaPDF f(caminho, pai);
    // When the load was refused, the window is never shown.
    if (f.recusada())
        return;
    f.exec();
}

void frmAssociaPDF::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // If the window is shown anyway after a failed load, the zero-delay timer rejects it once the
    // event loop runs, after the show has finished.
    if (m_recusada)
        QTimer::singleShot(0, this, &QDialog::reject);
}

void frmAssociaPDF::atualiza() {
    // The guard stays up for the whole rewrite, because setCheckState raises itemChanged for each
    // item.
    m_atualizando = true;
    const QColor cinza(128, 128, 128);
    const QPalette paleta = palette();
    QStyle* s = style();
    for (int i = 0; i < m_itensExame.size(); ++i) {
        const EntradaExame& e = m_a.exames()[i];
        QTreeWidgetItem* item = m_itensExame[i];
        const bool associado = m_a.exameAssociado(i);
        item->setText(0, m_a.textoExame(i));
        item->setCheckState(0, e.marcado ? Qt::Checked : Qt::Unchecked);
        // A note gets the folder icon, an associated exam the link icon and any other exam the
        // file icon. Associated exams and PDFs are drawn in grey, the rest in the palette's text
        // colour.
        item->setIcon(0, s->standardIcon(e.nota      ? QStyle::SP_DirIcon
                                         : associado ? QStyle::SP_FileLinkIcon
                                                     : QStyle::SP_FileIcon));
        item->setForeground(0, associado ? cinza : paleta.color(QPalette::Text));
    }
    for (int j = 0; j < m_itensPDF.size(); ++j) {
        QTreeWidgetItem* item = m_itensPDF[j];
        const bool associado = m_a.pdfAssociado(j);
        item->setText(0, m_a.textoPDF(j));
        item->setCheckState(0, m_a.pdfs()[j].marcado ? Qt::Checked : Qt::Unchecked);
        item->setIcon(0, s->standardIcon(associado ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon));
        item->setForeground(0, associado ? cinza : paleta.color(QPalette::Text));
    }
    lblContaExames->setText(m_a.contadorExames());
    lblContaPDF->setText(m_a.contadorPDFs());
    m_atualizando = false;
}

void frmAssociaPDF::TV1_NodeCheck(QTreeWidgetItem* item) {
    // indexOf answers -1 for an item that is not in the list; such items are ignored, like the
    // signals raised during atualiza.
    const int i = int(m_itensExame.indexOf(item));
    if (m_atualizando || i < 0)
        return;
    const bool marcado = item->checkState(0) == Qt::Checked;
    // A state already equal to the model's comes from atualiza or is a repeat, so nothing is
    // redone.
    if (marcado == m_a.exames()[i].marcado)
        return;
    TV1->setCurrentItem(item);
    // With chkMesmaMatricula ticked, m_a is asked to mark the exams of the same matrícula as well,
    // and atualiza then shows every exam that changed.
    m_a.marcaExame(i, marcado, chkMesmaMatricula->isChecked());
    atualiza();
}

void frmAssociaPDF::TV2_NodeCheck(QTreeWidgetItem* item) {
    const int j = int(m_itensPDF.indexOf(item));
    if (m_atualizando || j < 0)
        return;
    const bool marcado = item->checkState(0) == Qt::Checked;
    if (marcado == m_a.pdfs()[j].marcado)
        return;
    // The guard stops setCurrentItem's currentItemChanged from calling destacaPDF, so checking a
    // box does not also move the highlight in m_a.
    m_atualizando = true;
    TV2->setCurrentItem(item);
    m_atualizando = false;
    m_a.marcaPDF(j, marcado);
    atualiza();
}

void frmAssociaPDF::Command7_Click() {
    bool gerado = false;
    // A failure while generating goes through Tenta and leaves gerado false, so the window stays
    // open; only a true answer closes it with accept.
    Tenta(QStringLiteral("Command7_Click"), [&] { gerado = m_a.GeraArquivoAssociado(); });
    if (gerado)
        accept();
}

void frmAssociaPDF::Command8_Click() {
    // Cancelar closes the window without saving only after a Sim answer; Não leaves it open.
    if (MsgBox(QStringLiteral("Deseja cancelar sem salvar as alterações?"), Botoes::SimNao,
               Icone::Pergunta) == Resposta::Sim)
        reject();
}

// ---- help

frmAssociaPDFAjuda::frmAssociaPDFAjuda(QWidget* pai)
    : QDialog(pai,
              Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAssociaPDFAjuda"));
    setWindowTitle(QStringLiteral("Ajuda"));
    QStyle* s = style();
    auto negrito = [this](const QString& t) {
        auto* l = new QLabel(t, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    auto icone = [this, s](QStyle::StandardPixmap p) {
        auto* l = new QLabel(this);
        l->setPixmap(s->standardIcon(p).pixmap(16, 16));
        return l;
    };
    auto* v = new QVBoxLayout(this);
    v->addWidget(negrito(QStringLiteral("Lista de Exames")));
    // Each row pairs a standard icon with a bold title and a line naming the fields such an entry
    // shows. The two icons are the ones atualiza gives to notes and to unassociated exams.
    const struct {
        QStyle::StandardPixmap icone;
        const char* titulo;
        const char* texto;
    } itens[] = {{QStyle::SP_DirIcon, "Notas do arquivo", "Número da nota - Mês / Ano"},
                 {QStyle::SP_FileIcon, "Exames do beneficiário",
                  "Nome - Matrícula - Honorário - Dia do exame - Referência"}};
    for (const auto& i : itens) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(icone(i.icone), 0, Qt::AlignTop);
        auto* textos = new QVBoxLayout;
        textos->addWidget(negrito(QString::fromUtf8(i.titulo)));
        textos->addWidget(new QLabel(QString::fromUtf8(i.texto), this));
        linha->addLayout(textos);
        linha->addStretch();
        v->addLayout(linha);
    }
    v->addSpacing(8);
    v->addWidget(new QLabel(QStringLiteral("* Posicione o mouse nos elementos gráficos da tela para receber "
                                           "informações."),
                            this));
    v->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace zub
