#include "program/shell/forms/frmRelatorioNoVideo.h"

#include "plataforma/Dialogos.h"
#include "plataforma/ui/CursorEspera.h"
#include "program/core/TrataErro.h"
#include "program/core/relatorios/Documento.h"
#include "program/shell/forms/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace zub {
namespace {

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto, QStyle::StandardPixmap icone,
                   const QString& dica) {
    auto* b = new QPushButton(pai->style()->standardIcon(icone), texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

const int ZoomsPadrao[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
const QString LarguraPagina = QStringLiteral("Largura da página");
const QString PaginaInteira = QStringLiteral("Página inteira");

} // namespace

frmRelatorioNoVideo::frmRelatorioNoVideo(QWidget* dono)
    : QDialog(dono), m_impressora(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("frmRelatorioNoVideo"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
    setSizeGripEnabled(true);
    resize(Px(11760), Px(8235));

    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(4, 4, 4, 0);
    auto* cmdPrimeira =
        Botao(this, "cmdPrimeira", {}, QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira página"));
    auto* cmdAnterior =
        Botao(this, "cmdAnterior", {}, QStyle::SP_MediaSeekBackward, QStringLiteral("Página anterior"));
    spnPagina = new QSpinBox(this);
    spnPagina->setObjectName(QStringLiteral("spnPagina"));
    spnPagina->setRange(1, 1);
    spnPagina->setToolTip(QStringLiteral("Página mostrada"));
    lblPaginas = new QLabel(QStringLiteral("de 1"), this);
    lblPaginas->setObjectName(QStringLiteral("lblPaginas"));
    auto* cmdProxima =
        Botao(this, "cmdProxima", {}, QStyle::SP_MediaSeekForward, QStringLiteral("Próxima página"));
    auto* cmdUltima =
        Botao(this, "cmdUltima", {}, QStyle::SP_MediaSkipForward, QStringLiteral("Última página"));
    cboZoom = new QComboBox(this);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(true);
    cboZoom->setInsertPolicy(QComboBox::NoInsert);
    cboZoom->setToolTip(QStringLiteral("Zoom"));
    for (int z : ZoomsPadrao)
        cboZoom->addItem(QStringLiteral("%1%").arg(z));
    cboZoom->addItem(LarguraPagina);
    cboZoom->addItem(PaginaInteira);
    cboZoom->setMinimumContentsLength(14);
    cmdImprimir = Botao(this, "cmdImprimir", QStringLiteral("Imprimir..."), QStyle::SP_DialogSaveButton,
                        QStringLiteral("Imprimir o relatório"));
    cmdImprimir->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    cmdSalvarPdf = Botao(this, "cmdSalvarPdf", QStringLiteral("Salvar PDF..."), QStyle::SP_DialogSaveButton,
                         QStringLiteral("Salvar o relatório em um arquivo PDF"));
    auto* cmdFechar = Botao(this, "cmdFechar", QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton,
                            QStringLiteral("Fechar o relatório"));
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPrimeira, cmdAnterior, spnPagina, lblPaginas,
                                                      cmdProxima, cmdUltima, cboZoom})
        barra->addWidget(w);
    barra->addStretch(1);
    barra->addWidget(cmdImprimir);
    barra->addWidget(cmdSalvarPdf);
    barra->addWidget(cmdFechar);

    m_preview = new QPrintPreviewWidget(&m_impressora, this);
    // The control that shows the report keeps its designed name.
    m_preview->setObjectName(QStringLiteral("RPT"));
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(barra);
    layout->addWidget(m_preview, 1);

    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { Imprime(RPT.documento(), *p); });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &frmRelatorioNoVideo::atualizaPaginas);
    // The preview tells of page changes made by scrolling only; the buttons update the count.
    auto irPara = [this](int pagina) {
        m_preview->setCurrentPage(std::clamp(pagina, 1, std::max(1, m_preview->pageCount())));
        atualizaPaginas();
    };
    connect(cmdPrimeira, &QPushButton::clicked, this, [irPara] { irPara(1); });
    connect(cmdAnterior, &QPushButton::clicked, this,
            [this, irPara] { irPara(m_preview->currentPage() - 1); });
    connect(cmdProxima, &QPushButton::clicked, this,
            [this, irPara] { irPara(m_preview->currentPage() + 1); });
    connect(cmdUltima, &QPushButton::clicked, this, [this, irPara] { irPara(m_preview->pageCount()); });
    connect(spnPagina, &QSpinBox::valueChanged, this, [this, irPara](int p) {
        if (p != m_preview->currentPage())
            irPara(p);
    });
    connect(cboZoom, &QComboBox::activated, this, &frmRelatorioNoVideo::zoomEscolhido);
    connect(cboZoom->lineEdit(), &QLineEdit::returnPressed, this, &frmRelatorioNoVideo::zoomEscolhido);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmRelatorioNoVideo::imprime);
    connect(cmdSalvarPdf, &QPushButton::clicked, this, &frmRelatorioNoVideo::salvaPdf);
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::accept);

    cmdImprimir->setEnabled(false);
    cmdSalvarPdf->setEnabled(false);
    defineZoom(100);
}

int frmRelatorioNoVideo::ZoomPorLargura(int larguraTwips) {
    const float w = static_cast<float>(larguraTwips) / 100.0f;
    const float d = w >= 26.0f ? w - 25.0f : w;
    // Halves go to the even neighbour (the default rounding mode).
    const int z = static_cast<int>(std::nearbyint(d));
    return z < 25 ? 25 : z;
}

void frmRelatorioNoVideo::defineZoom(int percentual) {
    RPT.ZoomRelatorio(percentual);
    // The preview zooms around the middle of what it shows: a page whose top was in sight
    // would slide out of it, its heading with it. A page read from its top is kept so.
    const bool noTopo = topoDaPaginaVisivel();
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(percentual / 100.0);
    cboZoom->setEditText(QStringLiteral("%1%").arg(percentual));
    if (noTopo)
        mostraInicioDaPagina();
}

QGraphicsView* frmRelatorioNoVideo::vista() const {
    auto* v = m_preview->findChild<QGraphicsView*>();
    return v && v->scene() ? v : nullptr;
}

const QGraphicsItem* frmRelatorioNoVideo::paginaAtual() const {
    const QGraphicsView* v = vista();
    if (!v)
        return nullptr;
    // The scene holds the pages alone, one under the other.
    QList<QGraphicsItem*> paginas = v->scene()->items();
    std::sort(paginas.begin(), paginas.end(),
              [](const QGraphicsItem* a, const QGraphicsItem* b) { return a->pos().y() < b->pos().y(); });
    const qsizetype i = m_preview->currentPage() - 1;
    return i >= 0 && i < paginas.size() ? paginas[i] : nullptr;
}

bool frmRelatorioNoVideo::topoDaPaginaVisivel() const {
    const QGraphicsItem* pagina = paginaAtual();
    if (!pagina)
        return false;
    const int y = vista()->mapFromScene(pagina->pos()).y();
    return y >= 0 && y < vista()->viewport()->height();
}

void frmRelatorioNoVideo::mostraInicioDaPagina() {
    const QGraphicsItem* pagina = paginaAtual();
    if (!pagina)
        return;
    // Where the preview puts a page the user goes to: its top-left corner, a little margin
    // around it.
    QGraphicsView* v = vista();
    const QPointF canto = v->transform().map(pagina->pos());
    v->verticalScrollBar()->setValue(int(canto.y()) - 10);
    v->horizontalScrollBar()->setValue(int(canto.x()) - 10);
}

void frmRelatorioNoVideo::zoomEscolhido() {
    const QString t = cboZoom->currentText().trimmed();
    if (t == LarguraPagina || t == PaginaInteira) {
        if (t == LarguraPagina)
            m_preview->fitToWidth();
        else
            m_preview->fitInView();
        RPT.ZoomRelatorio(static_cast<int>(std::lround(m_preview->zoomFactor() * 100)));
        return;
    }
    static const QRegularExpression numero(QStringLiteral("^(\\d{1,4})\\s*%?$"));
    const auto m = numero.match(t);
    const int z = m.hasMatch() ? m.captured(1).toInt() : 0;
    // A zoom that is no zoom puts back the one in force.
    defineZoom(z >= 10 && z <= 1000 ? z : RPT.zoom());
}

void frmRelatorioNoVideo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_primeiraAtivacao)
        return;
    m_primeiraAtivacao = false;
    // The window is drawn first; the report is produced once the modal loop runs.
    QTimer::singleShot(0, this, &frmRelatorioNoVideo::Ativa);
}

void frmRelatorioNoVideo::Ativa() {
    repaint();
    RPT.Titulo(windowTitle());
    if (Tenta(QStringLiteral("Form_Activate"), [this] { RPT.ExecutaRelatorio(); }))
        produzido();
    defineZoom(100);
    mostraLarguraDaPagina();
    // Callers show the program's hourglass while they prepare a report; the user now reads it.
    // Only that switch goes off: a wait held elsewhere ends with its holder.
    AmpulhetaPrograma(false);
}

void frmRelatorioNoVideo::produzido() {
    m_impressora.setPageLayout(LayoutPagina(RPT.documento()));
    m_impressora.setDocName(windowTitle());
    m_preview->updatePreview();
    // The preview moves to a page only when it is not the current one already.
    m_preview->setCurrentPage(1);
    mostraInicioDaPagina();
    cmdImprimir->setEnabled(true);
    cmdSalvarPdf->setEnabled(true);
    atualizaPaginas();
}

void frmRelatorioNoVideo::mostraLarguraDaPagina() {
    // The summary too: it follows the width the user gives the window with its own zoom, but
    // the width the window gives itself here keeps the zoom it opened with.
    if (RPT.SituacaoRelatorio() == 0)
        return;
    const QGraphicsView* v = vista();
    if (!v)
        return;
    const int pagina = int(std::ceil(v->sceneRect().width() * v->transform().m11()));
    const int falta = pagina + 2 - v->viewport()->width();
    const QScreen* tela = screen();
    if (falta <= 0 || !tela)
        return;
    // Wider by what the page lacks, within the screen, which the window is kept inside.
    const QRect livre = tela->availableGeometry();
    const QSize moldura = frameGeometry().size() - size();
    const int largura = std::min(width() + falta, livre.width() - moldura.width());
    const int altura = std::min(height(), livre.height() - moldura.height());
    if (RPT.ehResumo())
        m_tamanhosProprios.append(QSize(largura, altura));
    resize(largura, altura);
    const int x =
        std::clamp(frameGeometry().x(), livre.left(), livre.right() + 1 - (largura + moldura.width()));
    const int y =
        std::clamp(frameGeometry().y(), livre.top(), livre.bottom() + 1 - (altura + moldura.height()));
    move(x, y);
}

void frmRelatorioNoVideo::atualizaPaginas() {
    const int total = std::max(1, m_preview->pageCount());
    spnPagina->blockSignals(true);
    spnPagina->setRange(1, total);
    spnPagina->setValue(std::max(1, m_preview->currentPage()));
    spnPagina->blockSignals(false);
    lblPaginas->setText(QStringLiteral("de %1").arg(total));
}

void frmRelatorioNoVideo::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Only the summary follows the window's width.
    if (!RPT.ehResumo())
        return;
    if (m_primeiroResize) {
        m_primeiroResize = false;
        m_tamanhosProprios.append(e->size());
        defineZoom(100);
        return;
    }
    // A size the window gave itself, or the window system telling it again once it has framed
    // the window (before the widening, too): the zoom stays.
    if (m_tamanhosProprios.contains(e->size()))
        return;
    m_tamanhosProprios.clear();
    defineZoom(ZoomPorLargura(frameGeometry().width() * 15));
}

void frmRelatorioNoVideo::imprime() {
    if (RPT.SituacaoRelatorio() == 0)
        return;
    const Documento& doc = RPT.documento();
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(LayoutPagina(doc));
    impressora.setDocName(windowTitle());
    impressora.setFromTo(1, static_cast<int>(doc.paginas.size()));
    if (!dialogos().escolheImpressora(impressora))
        return;
    bool ok;
    {
        const CursorEspera espera;
        ok = Imprime(doc, impressora, impressora.fromPage(), impressora.toPage());
    }
    if (!ok)
        MsgBox(QStringLiteral("Não foi possível imprimir o relatório."), Botoes::OK, Icone::Critico,
               windowTitle());
}

void frmRelatorioNoVideo::salvaPdf() {
    if (RPT.SituacaoRelatorio() == 0)
        return;
    // The report's title makes the suggested name, without characters a file name cannot hold.
    QString nome = windowTitle().trimmed();
    nome.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral(" "));
    if (nome.isEmpty())
        nome = QStringLiteral("Relatório");
    QString caminho =
        dialogos().salvaArquivo(QStringLiteral("Salvar relatório em PDF"),
                                QDir::homePath() + QLatin1Char('/') + nome + QStringLiteral(".pdf"),
                                QStringLiteral("Arquivos PDF (*.pdf)"));
    if (caminho.isEmpty())
        return;
    if (!caminho.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        caminho += QStringLiteral(".pdf");
    bool ok;
    {
        const CursorEspera espera;
        ok = GravaPdf(RPT.documento(), caminho, windowTitle());
    }
    if (!ok)
        MsgBox(QStringLiteral("Não foi possível gravar o arquivo ") + caminho +
                   QStringLiteral(". Verifique se a pasta existe e se há permissão de escrita."),
               Botoes::OK, Icone::Critico, QStringLiteral("Salvar relatório em PDF"));
}

} // namespace zub
