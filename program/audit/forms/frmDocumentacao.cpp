/*
 * Builds the window of an audit or appeal list: a filter row, a twelve-column list of LinhaLista
 * rows, and buttons to associate, transmit, export and get help. The constructor may first query
 * the list behind a cancellable wait window, then reads the rows through Le, which keeps them in
 * m_linhas. MostraLinhas rebuilds the tree from m_linhas in the same order, so a tree item's index
 * is its row's index, which Associa and Transmite rely on. Associating edits one row through
 * frmAssociarPDF. Transmitting passes all rows to TransmiteDocumentacao with a callback that
 * switches the window into a busy state and back.
 */
#include "program/audit/forms/frmDocumentacao.h"

#include "plataforma/Dialogos.h"
#include "program/audit/Associacao.h"
#include "program/audit/TransmissaoDocumentacao.h"
#include "program/audit/VerificacoesPDF.h"
#include "program/audit/forms/ApoioJanelas.h"
#include "program/audit/forms/frmAssociarPDF.h"
#include "program/core/TrataErro.h"
#include "program/transmission/EnvioNubrixel.h"
#include "program/transmission/ServicoWeb.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zub {

namespace {

using audit::Botao;

bool Auditoria(TipoLista t) {
    return t == TipoLista::Auditoria;
}

QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// The room the window's margins and frame take beside its list, at most.
constexpr int FolgaJanela = 64;

// Widths of the columns in characters, from the designed widths.
const int LargurasAuditoria[] = {32, 10, 25, 13, 13, 15, 18, 22, 18, 25, 50, 44};
// Twelve widths per list type, one per column in the order of TitulosColunas; the constructor
// turns them into pixels with the list font's average character width.
const int LargurasReanalise[] = {32, 10, 30, 13, 13, 13, 13, 13, 25, 50, 13, 62};

} // namespace

frmDocumentacao::frmDocumentacao(TipoLista t, QWidget* pai, bool baixa)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint),
      m_tipo(t) {
    const bool aud = Auditoria(t);
    setObjectName(aud ? QStringLiteral("frmAuditoria") : QStringLiteral("frmReanalise"));
    setWindowTitle(aud ? QStringLiteral("Documentação de Notas")
                       : QStringLiteral("Recurso Eletrônico de Notas"));

    auto* Label1 = Rotulo(this, "Label1",
                          aud ? QStringLiteral("Envio de arquivo PDF de notas selecionadas para auditoria")
                              : QStringLiteral("Envio de arquivo PDF para recurso eletrônico de notas"));
    QFont f = Label1->font();
    f.setBold(true);
    f.setUnderline(true);
    Label1->setFont(f);
    auto* Label5 = Rotulo(this, "Label5", QStringLiteral("Selecionar uma nota específica"));
    QFont s = Label5->font();
    s.setUnderline(true);
    Label5->setFont(s);

    txtTerceiro = new QLineEdit(this);
    txtTerceiro->setObjectName(aud ? QStringLiteral("txtRelatorioAuditoria")
                                   : QStringLiteral("txtMatricula"));
    txtNroNota = new QLineEdit(this);
    txtNroNota->setObjectName(QStringLiteral("txtNroNota"));
    mskMesAno = new QLineEdit(this);
    mskMesAno->setObjectName(QStringLiteral("mskMesAno"));
    mskMesAno->setInputMask(QStringLiteral("99/9999;_"));
    auto* btnFiltrar = Botao(this, "btnFiltrar", QStringLiteral("Filtrar"));
    // Each box as wide as the longest text it takes (the mask's blanks included), with its frame
    // and inner margins.
    const QFontMetrics fmCaixa(mskMesAno->font());
    // Two frame widths plus two pixels on each side, plus one spare average character; a frame of
    // 1, for example, gives 2*(1+2)=6 plus the character width.
    const int bordas = 2 * (style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, mskMesAno) + 2) +
                       fmCaixa.averageCharWidth();
    const auto larguraPara = [&](const QString& modelo) {
        return fmCaixa.horizontalAdvance(modelo) + bordas;
    };
    // The blank mask and a filled date may differ in width, so the larger of the two is taken.
    mskMesAno->setMinimumWidth(
        std::max(larguraPara(QStringLiteral("__/____")), larguraPara(QStringLiteral("00/0000"))));
    // Room for ten digits in the note number and thirteen in the report or registration box.
    txtNroNota->setMinimumWidth(larguraPara(QString(10, QLatin1Char('0'))));
    txtTerceiro->setMinimumWidth(larguraPara(QString(13, QLatin1Char('0'))));

    auto* filtro = new QGridLayout;
    filtro->addWidget(Label5, 0, 0, 1, 2);
    filtro->addWidget(Rotulo(this, "Label8",
                             aud ? QStringLiteral("Nro relatório auditoria:") : QStringLiteral("Matrícula:")),
                      1, 0);
    filtro->addWidget(txtTerceiro, 1, 1);
    filtro->addWidget(Rotulo(this, "Label7", QStringLiteral("Nro da nota:")), 2, 0);
    filtro->addWidget(txtNroNota, 2, 1);
    filtro->addWidget(Rotulo(this, "Label6", QStringLiteral("Mês/Ano:")), 3, 0);
    filtro->addWidget(mskMesAno, 3, 1);
    filtro->addWidget(btnFiltrar, 3, 2);

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1, 1, Qt::AlignTop);
    topo->addLayout(filtro);

    lblPendencias = Rotulo(this, "lblPendencias", TextoPendencias(t));
    // A list that could not be brought up to date says why, on more than one line if need be.
    lblPendencias->setWordWrap(true);
    lista = new QTreeWidget(this);
    lista->setObjectName(aud ? QStringLiteral("lvwNotas") : QStringLiteral("lvwReferencias"));
    lista->setRootIsDecorated(false);
    lista->setUniformRowHeights(true);
    lista->setHeaderLabels(TitulosColunas(t));
    const QFontMetrics fm(lista->font());
    // Each column takes the larger of its designed width and its header plus three characters.
    // With a 7 px average character, a designed 10 gives 70, a 60 px header gives 60+21=81, and 81
    // is kept.
    for (int i = 0; i < 12; ++i)
        m_larguras[i] = std::max(fm.averageCharWidth() * (aud ? LargurasAuditoria[i] : LargurasReanalise[i]),
                                 fm.horizontalAdvance(TitulosColunas(t).at(i)) + fm.averageCharWidth() * 3);
    // The list shows as many of its columns as the screen has room for (they scroll inside it);
    // the window with its margins and frame stays within the screen.
    int colunas = 2 * lista->frameWidth() + lista->verticalScrollBar()->sizeHint().width();
    for (int largura : m_larguras)
        colunas += largura;
    // Uses the parent's screen when there is one, otherwise this dialog's own.
    const int tela = (pai && pai->screen() ? pai->screen() : screen())->availableGeometry().width();
    // The width is at least 110 characters, grows to the columns' total and is capped at the
    // screen minus FolgaJanela. With a 7 px character, columns totalling 2000 px and a 1920 px
    // screen: min(max(770, 2000), 1856) = 1856. The height holds 16 lines.
    lista->setMinimumSize(std::min(std::max(fm.averageCharWidth() * 110, colunas), tela - FolgaJanela),
                          fm.height() * 16);

    lblMensagem = Rotulo(this, "lblMensagem", QStringLiteral("Gerando lista de arquivos PDF. Aguarde..."));
    QFont b = lblMensagem->font();
    b.setBold(true);
    lblMensagem->setFont(b);
    lblMensagem->setAlignment(Qt::AlignCenter);
    // Hidden until a transmission puts the window in its busy state, which also replaces this
    // text.
    lblMensagem->hide();

    auto* Command4 = Botao(this, "Command4", QStringLiteral("Gerar arquivo TXT com estas informações"));
    Label3 = Rotulo(this, "Label3", QStringLiteral("Total de referências:"));
    Label4 = Rotulo(this, "Label4", QStringLiteral("Total de referências com PDF associado:"));
    cmdAssociar = Botao(this, "cmdAssociar", QStringLiteral("Associar PDF"));
    Command1 = Botao(this, "Command1", QStringLiteral("Transmitir arquivos"));
    Command2 = Botao(this, "Command2", QStringLiteral("Ajuda"));
    auto* Command3 = Botao(this, "Command3", QStringLiteral("Fechar"));

    auto* totais = new QVBoxLayout;
    totais->addWidget(Label3);
    totais->addWidget(Label4);
    auto* botoes = new QVBoxLayout;
    for (QPushButton* x : {cmdAssociar, Command1, Command2, Command3})
        botoes->addWidget(x);
    auto* base = new QHBoxLayout;
    base->addWidget(Command4, 0, Qt::AlignTop);
    base->addStretch();
    base->addLayout(totais);
    base->addStretch();
    base->addLayout(botoes);

    auto* geral = new QVBoxLayout(this);
    geral->addLayout(topo);
    geral->addWidget(lblPendencias);
    geral->addWidget(lista, 1);
    geral->addWidget(lblMensagem);
    geral->addLayout(base);

    connect(btnFiltrar, &QPushButton::clicked, this, &frmDocumentacao::Filtra);
    connect(cmdAssociar, &QPushButton::clicked, this, &frmDocumentacao::Associa);
    connect(lista, &QTreeWidget::itemDoubleClicked, this, [this] { Associa(); });
    connect(Command1, &QPushButton::clicked, this, &frmDocumentacao::Transmite);
    // Command2 doubles as "Fechar" after a failed first send, so its text decides whether a click
    // closes the window or opens help.
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (Command2->text() == QLatin1String("Fechar")) {
            close();
            return;
        }
        frmAjudaDocumentacao(m_tipo, this).exec();
    });
    connect(Command3, &QPushButton::clicked, this, &QDialog::close);
    connect(Command4, &QPushButton::clicked, this, &frmDocumentacao::Exporta);

    // The opening: the list of the gateway, then its reading.
    if (baixa) {
        // The query runs on this thread; the wait window stays drawn and its "Cancelar" is heard
        // while each page is on its way, and stops the transfer at once.
        QDialog aguarde(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // aguarde lives on the stack and disappears when this block ends, once the query has
        // returned.
        aguarde.setObjectName(QStringLiteral("frmMensagemAguarde"));
        aguarde.setWindowTitle(windowTitle());
        aguarde.setWindowModality(Qt::ApplicationModal);
        auto* texto =
            new QLabel(QStringLiteral("Aguarde. Esta consulta pode demorar alguns segundos..."), &aguarde);
        texto->setFont(b);
        texto->setAlignment(Qt::AlignCenter);
        texto->setMargin(fm.height());
        auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), &aguarde);
        cancelar->setObjectName(QStringLiteral("cmdCancelarConsulta"));
        bool cancelada = false;
        // The button is disabled after its first click, so later clicks add nothing.
        connect(cancelar, &QPushButton::clicked, &aguarde, [&] {
            cancelada = true;
            cancelar->setEnabled(false);
        });
        auto* v = new QVBoxLayout(&aguarde);
        v->addWidget(texto);
        v->addWidget(cancelar, 0, Qt::AlignCenter);
        aguarde.show();
        // Paints the wait window once while holding back user input, so it appears before the
        // query occupies this thread.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Resets the global page counter before each query.
        iQtdPaginasLista = 0;
        const ResultadoLista consulta =
            ListaNotasPDFSolicitadas(aud ? QStringLiteral("A") : QStringLiteral("R"), [&] {
                QApplication::processEvents();
                return !cancelada;
            });
        // Keeps the outcome for LeListaNaTela: that a query ran, whether it came back complete,
        // whether it was cancelled, and its page count.
        m_consulta = {true, consulta.completa, cancelada, consulta.paginas};
        QApplication::restoreOverrideCursor();
    }
    // The rows are read with an empty filter, even after a cancelled or incomplete query.
    Le({});
}

// Builds the window with its default baixa and runs it modally; the window is destroyed on return.
void frmDocumentacao::Mostra(TipoLista t, QWidget* pai) {
    frmDocumentacao f(t, pai);
    f.exec();
}

void frmDocumentacao::Le(const FiltrosLista& f) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only a read that reports lida replaces the rows and the labels. Otherwise m_linhas and the
    // texts stay as they were, and the list is redrawn from them anyway.
    Tenta(Auditoria(m_tipo) ? QStringLiteral("listaAuditoriaNaTela") : QStringLiteral("listaReanaliseNaTela"),
          [&] {
              const LeituraLista r = LeListaNaTela(m_tipo, f, m_consulta);
              if (!r.lida)
                  return;
              lblPendencias->setText(r.pendencias);
              m_linhas = r.linhas;
              Label3->setText(r.total);
              Label4->setText(r.totalPDF);
          });
    QApplication::restoreOverrideCursor();
    MostraLinhas();
}

void frmDocumentacao::MostraLinhas() {
    // Rebuilding from scratch keeps item i matched to m_linhas[i]; each item also carries its
    // row's chave as user data in column 0.
    lista->clear();
    for (const LinhaLista& l : m_linhas) {
        auto* item = new QTreeWidgetItem(lista, l.colunas);
        item->setData(0, Qt::UserRole, l.chave);
        const bool aud = Auditoria(m_tipo);
        // Column 0 keeps the default alignment. Audit lists right-align column 6 and left-align
        // column 10; appeal lists left-align columns 2, 8, 9 and 11; every other column is
        // centered.
        for (int i = 1; i < 12; ++i) {
            const bool esquerda = aud ? i == 10 : (i == 2 || i == 8 || i == 9 || i == 11);
            item->setTextAlignment(i, (aud && i == 6 ? Qt::AlignRight
                                       : esquerda    ? Qt::AlignLeft
                                                     : Qt::AlignHCenter) |
                                          Qt::AlignVCenter);
        }
    }
    // No value clipped: each column as wide as its widest text, at least its designed width.
    for (int i = 0; i < 12; ++i) {
        lista->resizeColumnToContents(i);
        // resizeColumnToContents may narrow a column below its design, so the larger of the two
        // widths is kept.
        lista->setColumnWidth(i, std::max(lista->columnWidth(i), m_larguras[i]));
    }
}

void frmDocumentacao::Filtra() {
    // Rows and list are emptied first, so a read that fails leaves an empty window rather than the
    // old rows.
    m_linhas.clear();
    lista->clear();
    QString mesAno = mskMesAno->text();
    // Strips the mask's slash, its "_" blanks and any spaces, so a filled box gives its six digits
    // and an untouched one gives an empty text.
    mesAno.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    Le({txtNroNota->text(), mesAno, txtTerceiro->text(), true});
}

void frmDocumentacao::Associa() {
    const bool aud = Auditoria(m_tipo);
    if (m_linhas.isEmpty()) {
        MsgBox(aud ? QStringLiteral("Não existem notas para envio de documentação de auditoria.")
                   : QStringLiteral("Não existem referências para Recurso Eletrônico."));
        return;
    }
    // The tree index doubles as the m_linhas index; the bound check also catches a tree and rows
    // that are out of step.
    const int i = lista->currentItem() ? lista->indexOfTopLevelItem(lista->currentItem()) : -1;
    if (i < 0 || i >= m_linhas.size()) {
        MsgBox(aud ? QStringLiteral("Selecione uma nota na lista.")
                   : QStringLiteral("Selecione uma referência na lista."),
               Botoes::OK, Icone::Informacao);
        return;
    }
    // A row marked "X" as sent cannot be changed.
    if (m_linhas[i].enviado() == QLatin1String("X")) {
        MsgBox(aud ? QStringLiteral("Nota já transmitida, não é possível alterar.")
                   : QStringLiteral("Referência já transmitida, não é possível alterar."),
               Botoes::OK, Icone::Informacao);
        return;
    }
    // The dialog edits m_linhas[i] in place. On acceptance only columns 0 and 1 of its item are
    // refreshed, and the PDF count is recomputed over all rows rather than adjusted by one.
    frmAssociarPDF f(m_tipo, m_linhas[i], this);
    if (f.exec() != QDialog::Accepted)
        return;
    lista->topLevelItem(i)->setText(0, m_linhas[i].pdf());
    lista->topLevelItem(i)->setText(1, m_linhas[i].enviado());
    int com = 0;
    for (const LinhaLista& l : m_linhas)
        com += l.pdf().isEmpty() ? 0 : 1;
    Label4->setText(TextoTotalPDF(m_tipo) + NumeroComSinal(com));
}

void frmDocumentacao::Transmite() {
    // Counts only rows for which aEnviar holds; with none, the user gets a message and nothing is
    // sent.
    int conta = 0;
    for (const LinhaLista& l : m_linhas)
        conta += l.aEnviar() ? 1 : 0;
    if (conta == 0) {
        MsgBox(MensagemNadaATransmitir(), Botoes::OK, Icone::Informacao);
        return;
    }
    // An audit list refuses to send while some "R" report has rows without a PDF;
    // verificaRelatorioCompleto shows its own warning.
    if (Auditoria(m_tipo) && !verificaRelatorioCompleto(m_linhas))
        return;
    // Only a recorded zip whose data file went is said to go alone; another list's recorded send is
    // said to go first.
    if (MsgBox(PerguntaTransmissao(ListaDoEnvio(m_tipo), conta), Botoes::SimNao, Icone::Pergunta) !=
        Resposta::Sim)
        return;
    bool emCurso = false;
    // TransmiteDocumentacao calls this with true to enter the busy state and false to leave it.
    // emCurso remembers the last call, so if it is still true after the call returns, the busy
    // state was never left. Each true call sets the wait cursor and each false call restores it.
    const auto ocupado = [&](bool sim) {
        emCurso = sim;
        lblMensagem->setText(QStringLiteral("Transmitindo os arquivos. Aguarde..."));
        lblMensagem->setVisible(sim);
        for (QPushButton* b : {cmdAssociar, Command1, Command2})
            b->setEnabled(!sim);
        if (sim)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
        repaint();
    };
    const FimTransmissao fim = TransmiteDocumentacao(m_tipo, m_linhas, ocupado);
    if (emCurso) {
        // A reported failure: the buttons stay off, the window is opened again to transmit.
        lblMensagem->hide();
        QApplication::restoreOverrideCursor();
        // Only PrimeiroEnvioFalhou turns "Ajuda" into an enabled "Fechar", so the user can close
        // the window and open it again.
        if (fim == FimTransmissao::PrimeiroEnvioFalhou) {
            Command2->setText(QStringLiteral("Fechar"));
            Command2->setEnabled(true);
        }
    }
    // Column 1 is refreshed from m_linhas whatever the outcome, within both the row count and the
    // tree's item count.
    for (int i = 0; i < m_linhas.size() && i < lista->topLevelItemCount(); ++i)
        lista->topLevelItem(i)->setText(1, m_linhas[i].enviado());
}

void frmDocumentacao::Exporta() {
    MsgBox(QStringLiteral(
               "Esta ação é opcional. É útil caso você deseje imprimir esta lista ou importar para outro "
               "sistema."),
           Botoes::OK, Icone::Informacao);
    // ExportaLista gets m_linhas as currently held, so a filtered window exports only its filtered
    // rows.
    Tenta(Auditoria(m_tipo) ? QStringLiteral("exportaListaAuditoria")
                            : QStringLiteral("exportaListaReanalise"),
          [&] { ExportaLista(m_tipo, m_linhas); });
}

frmAjudaDocumentacao::frmAjudaDocumentacao(TipoLista t, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint) {
    const bool aud = Auditoria(t);
    setObjectName(aud ? QStringLiteral("frmAuditoria_Ajuda") : QStringLiteral("frmReanalise_Ajuda"));
    setWindowTitle(QStringLiteral("Ajuda"));
    auto* v = new QVBoxLayout(this);
    // Each text becomes a word-wrapped label added in order; bold and underline are always set, so
    // their false defaults clear any inherited style.
    const auto texto = [&](const QString& s, bool negrito = false, bool sublinhado = false,
                           const char* nome = nullptr) {
        auto* l = new QLabel(s, this);
        l->setWordWrap(true);
        if (nome)
            l->setObjectName(QString::fromLatin1(nome));
        QFont f = l->font();
        f.setBold(negrito);
        f.setUnderline(sublinhado);
        l->setFont(f);
        v->addWidget(l);
        return l;
    };
    const QString item = aud ? QStringLiteral("nota") : QStringLiteral("referência");
    texto(aud ? QStringLiteral("Envio de arquivo PDF de notas selecionadas para auditoria")
              : QStringLiteral("Envio de arquivo PDF para recurso eletrônico de notas"),
          true, true);
    texto(QStringLiteral("Associar arquivo PDF"), false, true);
    texto(QStringLiteral("1. Para cada ") + item +
          QStringLiteral(" deve-se associar um arquivo PDF, contendo a documentação solicitada pelo ZUB."));
    texto(QStringLiteral("2. Esse arquivo PDF deve ser gerado pelo prestador."));
    const QString tam = QStringLiteral("3. O tamanho máximo de um arquivo PDF aceito pelo sistema é de");
    // The audit line shows two limits. Note type "75" yields this provider's enlarged or regular
    // limit for types 75 and 85, and "35", like any other type, yields "6".
    texto(aud ? tam + QStringLiteral(" TR 75/85: ") + LimiteEmMB(LimitePDFAuditoria(QStringLiteral("75"))) +
                    QStringLiteral(" MB / TR 35/55: ") +
                    LimiteEmMB(LimitePDFAuditoria(QStringLiteral("35"))) + QStringLiteral(" MB")
              : tam + QStringLiteral(" 3 MB."),
          false, false, "lblTamMax");
    texto(QStringLiteral("4. O sistema aceita apenas um PDF por ") + item +
          QStringLiteral(". Caso seja necessário apresentar mais de um documento para a mesma ") + item +
          QStringLiteral(", os documentos devem ser agrupados em um único arquivo PDF."));
    texto(QStringLiteral("Transmitir os arquivos PDF"), false, true);
    texto(
        QStringLiteral("1. É necessário fazer a transmissão para o ZUB, dos arquivos que foram associados."));
    texto(
        aud ? QStringLiteral(
                  "2. É necessário associar os PDFs de todas as notas de um mesmo relatório de auditoria, "
                  "para poder transmitir essas notas. Mas não é necessário transmitir ao mesmo tempo os "
                  "PDFs de todos os relatórios de auditoria listados na tela.")
            : QStringLiteral(
                  "2. Não é necessário associar todos os PDFs da lista para transmitir. Ao transmitir serão "
                  "transmitidas apenas as referências que tem PDF associado e que ainda não foram "
                  "enviadas."));
    texto(QStringLiteral(
              "3. Após a transmissão e após o processamento do arquivo que pode ocorrer algumas horas depois "
              "da transmissão, ") +
          (aud ? QStringLiteral("as notas") : QStringLiteral("as referências")) +
          QStringLiteral(" que não estão mais pendentes de documentação serão removidas da lista."));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("Command2"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    v->addStretch(1);
    v->addWidget(fechar, 0, Qt::AlignHCenter);
    setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 90);
    // As tall as the wrapped texts need at that width.
    resize(minimumWidth(), v->totalHeightForWidth(minimumWidth()));
}

} // namespace zub
