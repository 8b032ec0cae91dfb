/*
 * Shows the Brasíndice update dialog, a modal window with two tabs. The first imports three text
 * exports chosen as files. The second stays hidden until the bold instruction label is
 * right-clicked, and imports the DOS program's folder through the shared progress and result
 * pages. The text import runs under a wait cursor and only reports a failure text. The folder
 * import runs inside PaginasImportacao::executa, which calls back into ImportacaoBrasindiceDbf for
 * progress and for the final text. Each activation of the window hides the DOS tab again unless
 * its progress page is showing.
 */
#include "program/tables/forms/frmAtualBrasIndice.h"

#include "plataforma/Dialogos.h"
#include "plataforma/ui/CursorEspera.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/tables/ImportaBrasindiceDbf.h"
#include "program/tables/ImportaBrasindiceTexto.h"
#include "program/tables/forms/PaginasImportacao.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zub {

namespace {

const QString kTitulo = QStringLiteral("Atualização do BrasIndice");

} // namespace

frmAtualBrasIndice::frmAtualBrasIndice(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAtualBrasIndice"));
    setWindowTitle(kTitulo);
    tabVersao = new QTabWidget(this);
    tabVersao->setObjectName(QStringLiteral("tabVersao"));
    tabVersao->addTab(abaWindows(), QStringLiteral("Importação"));
    m_abaDos = abaDos();
    tabVersao->addTab(m_abaDos, QStringLiteral("Versão DOS"));
    // The DOS tab is index 1 and starts hidden; event and eventFilter toggle it by this index.
    tabVersao->setTabVisible(1, false);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(tabVersao);
    // The window is at least 640 by 400, and larger when the layout needs more.
    resize(sizeHint().expandedTo(QSize(640, 400)));
}

void frmAtualBrasIndice::Mostra(QWidget* pai) {
    // The dialog lives on the stack and is destroyed when exec returns, so each call builds a
    // fresh window.
    frmAtualBrasIndice f(pai);
    f.exec();
}

QWidget* frmAtualBrasIndice::abaWindows() {
    auto* w = new QWidget;
    auto* l = new QGridLayout(w);
    l->addWidget(
        RotuloImportacao(
            QStringLiteral("Utilize esta opção para importar os dados das versões Windows do BrasIndice"),
            "Label4"),
        0, 0, 1, 3);
    Label6 = RotuloImportacao(
        QStringLiteral("Antes de fazer esta importação, você deve gerar os arquivos texto, utilizando a "
                       "ferramenta de exportação de arquivos do Brasindice para arquivos texto, formato "
                       "delimitado por aspas (\") e vírgulas (,)"),
        "Label6");
    QFont f = Label6->font();
    f.setBold(true);
    Label6->setFont(f);
    // Right-clicks on this label reveal the DOS tab (eventFilter).
    Label6->installEventFilter(this);
    l->addWidget(Label6, 1, 0, 1, 3);
    const char* rotulos[3] = {
        "Arquivo de medicamentos:", "Arquivo de soluções parenterais:", "Arquivo de materiais hospitalares:"};
    const char* nomes[3] = {"txtArquivoMedicamentos", "txtArquivoSolucoes", "txtArquivosMateriais"};
    for (int i = 0; i < 3; ++i) {
        l->addWidget(new QLabel(QString::fromUtf8(rotulos[i])), 2 + i, 0);
        m_arquivos[i] = new QLineEdit;
        m_arquivos[i]->setObjectName(QString::fromLatin1(nomes[i]));
        // The boxes are read-only and filled only by the "...." buttons; they are painted in the
        // button colour and are at least as wide as 24 letters "M".
        m_arquivos[i]->setReadOnly(true);
        QPalette p = m_arquivos[i]->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Button));
        m_arquivos[i]->setPalette(p);
        m_arquivos[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
        l->addWidget(m_arquivos[i], 2 + i, 1);
        auto* b = BotaoImportacao(QStringLiteral("...."), "btnEscolheArquivo");
        // The shared name is replaced by one carrying the index, "btnEscolheArquivo_0" to "_2";
        // the index captured by value picks the box the button fills.
        b->setObjectName(QStringLiteral("btnEscolheArquivo_%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { escolheArquivo(i); });
        l->addWidget(b, 2 + i, 2);
    }
    auto* botoes = new QHBoxLayout;
    auto* iniciar = BotaoImportacao(QStringLiteral("Iniciar"), "cmdIniciarWindows");
    auto* fechar = BotaoImportacao(QStringLiteral("Fechar"), "cmdFecharWindows");
    botoes->addStretch();
    botoes->addWidget(iniciar);
    botoes->addWidget(fechar);
    l->setRowStretch(5, 1);
    l->addLayout(botoes, 6, 0, 1, 3);
    connect(iniciar, &QPushButton::clicked, this, &frmAtualBrasIndice::iniciaWindows);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    return w;
}

QWidget* frmAtualBrasIndice::abaDos() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->addWidget(RotuloImportacao(
        QStringLiteral("Utilize esta opção para importar os dados das versões DOS do BrasIndice"), "Label3"));
    // Page 0: the folder.
    auto* p0 = new QWidget;
    auto* l0 = new QGridLayout(p0);
    l0->addWidget(
        RotuloImportacao(
            QStringLiteral("Este processo irá atualizar o seu sistema com os dados do Sistema BrasIndice. "
                           "Você deve informar a pasta onde estão os arquivos do Sistema BrasIndice e a "
                           "seguir pressionar o botão Iniciar."),
            "Label1"),
        0, 0, 1, 2);
    l0->addWidget(RotuloImportacao(QStringLiteral("Informe a pasta do programa Revista:"), "Label2"), 1, 0, 1,
                  2);
    // Iniciar runs iniciaDos, and Fechar rejects this dialog.
    txtCaminhoBD = AdicionaPasta(l0, 2, this, [this] { iniciaDos(); });
    tabAtualiza = new PaginasImportacao(p0);
    l->addWidget(tabAtualiza, 1);
    connect(tabAtualiza->cmdFechar1, &QPushButton::clicked, this, &QDialog::reject);
    // The box starts with the folder remembered for "BrasIndice", or PastaRevistaPadrao when none
    // is remembered; the step runs through Tenta under the name "Form_Load".
    Tenta(QStringLiteral("Form_Load"),
          [&] { txtCaminhoBD->setText(PastaLembrada(QStringLiteral("BrasIndice"), PastaRevistaPadrao())); });
    return w;
}

bool frmAtualBrasIndice::event(QEvent* e) {
    // Every activation hides the DOS tab again.
    if (e->type() == QEvent::WindowActivate && tabVersao->isTabVisible(1) &&
        tabAtualiza->currentIndex() != 1) {
        tabVersao->setTabVisible(1, false);
    }
    return QDialog::event(e);
}

bool frmAtualBrasIndice::eventFilter(QObject* o, QEvent* e) {
    if (o == Label6 && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        // Only the right button reveals the tab. The first tab's caption then changes to "Versão
        // Windows" and keeps that caption after event hides the DOS tab again; the click is passed
        // on, not consumed.
        tabVersao->setTabVisible(1, true);
        tabVersao->setTabText(0, QStringLiteral("Versão Windows"));
    }
    return QDialog::eventFilter(o, e);
}

void frmAtualBrasIndice::escolheArquivo(int indice) {
    QString pasta;
    const QString atual = m_arquivos[indice]->text();
    const QString ultima = caminhoAplicacao + QStringLiteral("ultimapastaBrasindice.txt");
    // Start folder: the current file's folder with its final slash ("C:/dados/med.txt" gives
    // "C:/dados/"); else the first line of ultimapastaBrasindice.txt in the application folder;
    // else the application folder itself. A path with no '/' gives lastIndexOf -1, so left(0)
    // yields an empty folder.
    if (!atual.trimmed().isEmpty())
        pasta = atual.left(atual.lastIndexOf(QLatin1Char('/')) + 1);
    else if (QFile f(ultima); f.open(QIODevice::ReadOnly))
        pasta = QString::fromUtf8(f.readLine()).trimmed();
    else
        pasta = caminhoAplicacao;
    EscolheArquivoTxt(m_arquivos[indice], pasta);
}

void frmAtualBrasIndice::iniciaWindows() {
    ImportacaoBrasindiceTexto imp;
    {
        // The wait cursor is dropped at the end of this block, before the failure text is set.
        const CursorEspera espera;
        imp.executa(m_arquivos[0]->text(), m_arquivos[1]->text(), m_arquivos[2]->text());
    }
    // Only a non-empty failure text is written, into the shared result label.
    if (!imp.textoFalha().isEmpty())
        tabAtualiza->lblMsgFinal->setText(imp.textoFalha());
}

void frmAtualBrasIndice::iniciaDos() {
    QString pasta = txtCaminhoBD->text();
    // The message and the title are handed to the check; when it fails, the box takes the focus
    // and nothing runs.
    if (!ValidaPastaImportacao(
            pasta, QStringLiteral("É necessário informar a pasta onde está o Sistema BrasIndice."),
            kTitulo)) {
        txtCaminhoBD->setFocus();
        return;
    }
    // The box receives pasta as it stands after the check, which is given the variable itself.
    txtCaminhoBD->setText(pasta);
    ImportacaoBrasindiceDbf imp;
    // Capturing imp and pasta by reference holds because executa calls both lambdas before it
    // returns.
    tabAtualiza->executa([&](const ImportacaoBrasindiceDbf::Progresso& p) { return imp.executa(pasta, p); },
                         [&] { return imp.textoFinal(); });
}

} // namespace zub
