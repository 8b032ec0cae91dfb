#include "program/tables/forms/frmAtualBrasIndice.h"

#include "plataforma/Dialogos.h"
#include "plataforma/ui/CursorEspera.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/tables/ImportaBrasindiceDbf.h"
#include "program/tables/ImportaBrasindiceTexto.h"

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

QLabel* Rotulo(const QString& texto, const char* nome = nullptr) {
    auto* l = new QLabel(texto);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    l->setWordWrap(true);
    return l;
}

QPushButton* Botao(const QString& texto, const char* nome) {
    auto* b = new QPushButton(texto);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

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
    tabVersao->setTabVisible(1, false);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(tabVersao);
    resize(sizeHint().expandedTo(QSize(640, 400)));
}

void frmAtualBrasIndice::Mostra(QWidget* pai) {
    frmAtualBrasIndice f(pai);
    f.exec();
}

QWidget* frmAtualBrasIndice::abaWindows() {
    auto* w = new QWidget;
    auto* l = new QGridLayout(w);
    l->addWidget(
        Rotulo(QStringLiteral("Utilize esta opção para importar os dados das versões Windows do BrasIndice"),
               "Label4"),
        0, 0, 1, 3);
    Label6 = Rotulo(
        QStringLiteral("Antes de fazer esta importação, você deve gerar os arquivos texto, utilizando a "
                       "ferramenta de exportação de arquivos do Brasindice para arquivos texto, formato "
                       "delimitado por aspas (\") e vírgulas (,)"),
        "Label6");
    QFont f = Label6->font();
    f.setBold(true);
    Label6->setFont(f);
    Label6->installEventFilter(this);
    l->addWidget(Label6, 1, 0, 1, 3);
    const char* rotulos[3] = {
        "Arquivo de medicamentos:", "Arquivo de soluções parenterais:", "Arquivo de materiais hospitalares:"};
    const char* nomes[3] = {"txtArquivoMedicamentos", "txtArquivoSolucoes", "txtArquivosMateriais"};
    for (int i = 0; i < 3; ++i) {
        l->addWidget(Rotulo(QString::fromUtf8(rotulos[i])), 2 + i, 0);
        m_arquivos[i] = new QLineEdit;
        m_arquivos[i]->setObjectName(QString::fromLatin1(nomes[i]));
        m_arquivos[i]->setReadOnly(true);
        QPalette p = m_arquivos[i]->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Button));
        m_arquivos[i]->setPalette(p);
        m_arquivos[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
        l->addWidget(m_arquivos[i], 2 + i, 1);
        auto* b = Botao(QStringLiteral("...."), "btnEscolheArquivo");
        b->setObjectName(QStringLiteral("btnEscolheArquivo_%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { escolheArquivo(i); });
        l->addWidget(b, 2 + i, 2);
    }
    auto* botoes = new QHBoxLayout;
    auto* iniciar = Botao(QStringLiteral("Iniciar"), "cmdIniciarWindows");
    auto* fechar = Botao(QStringLiteral("Fechar"), "cmdFecharWindows");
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
    l->addWidget(Rotulo(
        QStringLiteral("Utilize esta opção para importar os dados das versões DOS do BrasIndice"), "Label3"));
    tabAtualiza = new QStackedWidget;
    tabAtualiza->setObjectName(QStringLiteral("tabAtualiza"));
    // Page 0: the folder.
    auto* p0 = new QWidget;
    auto* l0 = new QGridLayout(p0);
    l0->addWidget(
        Rotulo(QStringLiteral("Este processo irá atualizar o seu sistema com os dados do Sistema BrasIndice. "
                              "Você deve informar a pasta onde estão os arquivos do Sistema BrasIndice e a "
                              "seguir pressionar o botão Iniciar."),
               "Label1"),
        0, 0, 1, 2);
    l0->addWidget(Rotulo(QStringLiteral("Informe a pasta do programa Revista:"), "Label2"), 1, 0, 1, 2);
    txtCaminhoBD = new QLineEdit;
    txtCaminhoBD->setObjectName(QStringLiteral("txtCaminhoBD"));
    l0->addWidget(txtCaminhoBD, 2, 0);
    auto* cmdCaminhoBD = Botao(QStringLiteral("...."), "cmdCaminhoBD");
    l0->addWidget(cmdCaminhoBD, 2, 1);
    auto* b0 = new QHBoxLayout;
    auto* cmdIniciar = Botao(QStringLiteral("Iniciar"), "cmdIniciar");
    auto* cmdFechar0 = Botao(QStringLiteral("Fechar"), "cmdFechar_0");
    b0->addStretch();
    b0->addWidget(cmdIniciar);
    b0->addWidget(cmdFechar0);
    l0->setRowStretch(3, 1);
    l0->addLayout(b0, 4, 0, 1, 2);
    // Page 1: the progress.
    auto* p1 = new QWidget;
    auto* l1 = new QVBoxLayout(p1);
    l1->addWidget(Rotulo(QStringLiteral("Importando Arquivos..."), "Label5"));
    lblMensagem = Rotulo({}, "lblMensagem");
    l1->addWidget(lblMensagem);
    prgAtualiza = new QProgressBar;
    prgAtualiza->setObjectName(QStringLiteral("prgAtualiza"));
    l1->addWidget(prgAtualiza);
    cmdCancel = Botao(QStringLiteral("Cancelar"), "cmdCancel");
    l1->addStretch();
    l1->addWidget(cmdCancel, 0, Qt::AlignRight);
    // Page 2: the result.
    auto* p2 = new QWidget;
    auto* l2 = new QVBoxLayout(p2);
    auto* imagens = new QHBoxLayout;
    pctCerto = new QLabel;
    pctCerto->setObjectName(QStringLiteral("pctCerto"));
    pctCerto->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32));
    pctErrado = new QLabel;
    pctErrado->setObjectName(QStringLiteral("pctErrado"));
    pctErrado->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32));
    pctCerto->hide();
    pctErrado->hide();
    lblMsgFinal = Rotulo(QStringLiteral("Processo finalizado com sucesso."), "lblMsgFinal");
    lblMsgFinal->setAlignment(Qt::AlignCenter);
    imagens->addStretch();
    imagens->addWidget(pctCerto);
    imagens->addWidget(pctErrado);
    imagens->addStretch();
    l2->addLayout(imagens);
    l2->addWidget(lblMsgFinal);
    cmdFechar1 = Botao(QStringLiteral("Fechar"), "cmdFechar_1");
    l2->addStretch();
    l2->addWidget(cmdFechar1, 0, Qt::AlignRight);
    tabAtualiza->addWidget(p0);
    tabAtualiza->addWidget(p1);
    tabAtualiza->addWidget(p2);
    l->addWidget(tabAtualiza, 1);
    mostraPagina(0);

    connect(cmdCaminhoBD, &QPushButton::clicked, this, &frmAtualBrasIndice::escolhePasta);
    connect(cmdIniciar, &QPushButton::clicked, this, &frmAtualBrasIndice::iniciaDos);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { m_cancelado = true; });
    connect(cmdFechar0, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdFechar1, &QPushButton::clicked, this, &QDialog::reject);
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
        tabVersao->setTabVisible(1, true);
        tabVersao->setTabText(0, QStringLiteral("Versão Windows"));
    }
    return QDialog::eventFilter(o, e);
}

void frmAtualBrasIndice::mostraPagina(int pagina) {
    tabAtualiza->setCurrentIndex(pagina);
    for (int i = 0; i < tabAtualiza->count(); ++i)
        tabAtualiza->widget(i)->setEnabled(i == pagina);
}

void frmAtualBrasIndice::escolheArquivo(int indice) {
    QString pasta;
    const QString atual = m_arquivos[indice]->text();
    const QString ultima = caminhoAplicacao + QStringLiteral("ultimapastaBrasindice.txt");
    if (!atual.trimmed().isEmpty())
        pasta = atual.left(atual.lastIndexOf(QLatin1Char('/')) + 1);
    else if (QFile f(ultima); f.open(QIODevice::ReadOnly))
        pasta = QString::fromUtf8(f.readLine()).trimmed();
    else
        pasta = caminhoAplicacao;
    const QString escolhido = dialogos()
                                  .abreArquivo(QStringLiteral("Caminho do Arquivo"), pasta,
                                               QStringLiteral("Arquivos com extensão *.txt (*.txt)"))
                                  .trimmed();
    if (escolhido.isEmpty())
        return;
    m_arquivos[indice]->setText(escolhido);
    const QString nome = QFileInfo(escolhido).fileName();
    if (nome.size() < 5 || nome.right(4).compare(QStringLiteral(".txt"), Qt::CaseInsensitive) != 0)
        MsgBox(QStringLiteral(
                   "O nome do arquivo selecionado não está no formato correto. O nome do arquivo deve "
                   "ter a extensão .txt "),
               Botoes::OK, Icone::Exclamacao);
}

void frmAtualBrasIndice::iniciaWindows() {
    ImportacaoBrasindiceTexto imp;
    {
        const CursorEspera espera;
        imp.executa(m_arquivos[0]->text(), m_arquivos[1]->text(), m_arquivos[2]->text());
    }
    if (!imp.textoFalha().isEmpty())
        lblMsgFinal->setText(imp.textoFalha());
}

void frmAtualBrasIndice::escolhePasta() {
    const QString p = dialogos().escolhePasta(QStringLiteral("Selecione a pasta"), txtCaminhoBD->text());
    if (!p.isEmpty())
        txtCaminhoBD->setText(p);
    txtCaminhoBD->setFocus();
}

void frmAtualBrasIndice::iniciaDos() {
    QString pasta = txtCaminhoBD->text();
    if (!ValidaPastaImportacao(
            pasta, QStringLiteral("É necessário informar a pasta onde está o Sistema BrasIndice."),
            kTitulo)) {
        txtCaminhoBD->setFocus();
        return;
    }
    txtCaminhoBD->setText(pasta);
    m_cancelado = false;
    prgAtualiza->setRange(0, 100);
    prgAtualiza->setValue(0);
    lblMensagem->clear();
    mostraPagina(1);
    cmdCancel->setFocus();
    ImportacaoBrasindiceDbf imp;
    const auto r = imp.executa(
        pasta,
        [this](double valor, const QString& passo) {
            if (!passo.isEmpty())
                lblMensagem->setText(passo);
            prgAtualiza->setValue(static_cast<int>(valor));
            QApplication::processEvents();
            return m_cancelado;
        },
        lblMsgFinal->text());
    lblMsgFinal->setText(imp.textoFinal());
    pctCerto->setVisible(r == ImportacaoBrasindiceDbf::Resultado::Sucesso);
    pctErrado->setVisible(r != ImportacaoBrasindiceDbf::Resultado::Sucesso);
    mostraPagina(2);
    cmdFechar1->setFocus();
}

} // namespace zub
