// The report window driven headless: the first activation produces the report and shows it
// at 100%, pages are browsed, the summary follows the window's width, and the report is
// printed and saved as PDF through the dialog door.
#include "plataforma/ui/CursorEspera.h"
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/core/Globais.h"
#include "program/reports/relatorios/LayoutsReports.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"
#include "program/shell/forms/tests/TextosInteiros.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace zub;

namespace {

QString TextoPdf(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext falhou: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

class FrmRelatorioNoVideo : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        RegistraLayoutsArquivos();
        RegistraLayoutsReports();
        caminhoAplicacao = pasta();
    }
    void TearDown() override {
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // A critique of `achados` findings, as the critique reports are set up.
    static void critica(frmRelatorioNoVideo& f, int achados, int iTipoRelat = 0) {
        QList<QVariantMap> linhas;
        for (int i = 1; i <= achados; ++i)
            linhas.append({{"Arquivo", "SMH12345.025"},
                           {"TR", 25},
                           {"Data", "2026-12-12"},
                           {"Prestador", "CLÍNICA SÃO JOSÉ LTDA"},
                           {"NotaInicial", i},
                           {"Ocorrencia", QStringLiteral("Dia do atendimento inválido na nota %1.").arg(i)}});
        auto dados = std::make_shared<DadosMemoria>();
        dados->define("Ocorrencia", Tabela::DeMapas(linhas));
        f.setWindowTitle("Relatório de Crítica de Consulta Médica");
        f.RPT.ArquivoRelatorio(CaminhoModelo("RelatorioCritica.Rpt", iTipoRelat));
        f.RPT.Dados(dados);
    }
    static void resumo(frmRelatorioNoVideo& f) {
        f.setWindowTitle("Resumo de Pronto Atendimento");
        f.RPT.ArquivoRelatorio(CaminhoModelo("RelatorioResumo.Rpt", 1));
        f.RPT.FormulasRelatorio(0, "CodPrestador", "123456");
        f.RPT.FormulasRelatorio(7, "TipoRelat", "ZUB - Resumo de Pronto Atendimento");
    }
    // Shows the window and lets its first activation run.
    static void mostra(frmRelatorioNoVideo& f) {
        f.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.RPT.SituacaoRelatorio() == 1; }, 5000));
        QCoreApplication::processEvents();
    }
    // Where the top-left corner of page `n` lies in the preview's view, in the view's pixels.
    static QPoint cantoDaPagina(const frmRelatorioNoVideo& f, int n) {
        const auto* vista = f.paginas()->findChild<QGraphicsView*>();
        QList<QGraphicsItem*> paginas = vista->scene()->items();
        std::sort(paginas.begin(), paginas.end(),
                  [](const QGraphicsItem* a, const QGraphicsItem* b) { return a->pos().y() < b->pos().y(); });
        return vista->mapFromScene(paginas.at(n - 1)->pos());
    }
    // The page's top edge is in sight with no more than the grey margin above it, and so is
    // its left edge.
    static testing::AssertionResult mostraOTopo(const frmRelatorioNoVideo& f, int n) {
        const QPoint canto = cantoDaPagina(f, n);
        if (canto.y() >= 0 && canto.y() <= 45 && canto.x() >= 0)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "canto da página " << n << " em (" << canto.x() << ", " << canto.y() << ")";
    }
    // The page's whole width is in sight, or the window is as wide as the screen allows; either
    // way the window stays inside the screen.
    static testing::AssertionResult mostraALarguraDaPagina(const frmRelatorioNoVideo& f) {
        const QRect livre = f.screen()->availableGeometry();
        const int rolagem = f.paginas()->findChild<QGraphicsView*>()->horizontalScrollBar()->maximum();
        if (livre.contains(f.frameGeometry()) && (rolagem == 0 || f.frameGeometry().width() == livre.width()))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "janela de " << f.frameGeometry().width() << " px numa tela de "
                                           << livre.width() << " px, rolagem horizontal até " << rolagem;
    }
    static void escolheZoom(frmRelatorioNoVideo& f, const QString& texto) {
        auto* zoom = teste::Filho<QComboBox>(f, "cboZoom");
        zoom->lineEdit()->setText(texto);
        QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    }
};

TEST_F(FrmRelatorioNoVideo, PrimeiraAtivacaoProduzEMostraA100PorCento) {
    frmRelatorioNoVideo f;
    critica(f, 150);
    f.RPT.ZoomRelatorio(75); // a caller's zoom is replaced by the window's own
    AmpulhetaPrograma(true);
    mostra(f);
    const int paginas = static_cast<int>(f.RPT.documento().paginas.size());
    ASSERT_GE(paginas, 3);
    EXPECT_EQ(f.paginas()->pageCount(), paginas);
    EXPECT_EQ(f.zoom(), 100);
    EXPECT_DOUBLE_EQ(f.paginas()->zoomFactor(), 1.0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "o ponteiro volta ao normal";
    EXPECT_FALSE(AmpulhetaProgramaLigada());
    EXPECT_EQ(teste::Filho<QLabel>(f, "lblPaginas")->text(), QStringLiteral("de %1").arg(paginas));
    // At 100% the page's width is shown: the window grows to it, within the screen.
    const QRect livre = f.screen()->availableGeometry();
    EXPECT_TRUE(livre.contains(f.frameGeometry())) << "dentro da tela";
    auto* vista = f.paginas()->findChild<QGraphicsView*>();
    ASSERT_NE(vista, nullptr);
    EXPECT_GE(f.width(), 784);
    if (f.frameGeometry().width() < livre.width())
        EXPECT_EQ(vista->horizontalScrollBar()->maximum(), 0) << "a página cabe na largura da janela";
    else
        EXPECT_EQ(f.frameGeometry().width(), livre.width()) << "tão larga quanto a tela permite";
    teste::FotografaSePedido(&f, "frmRelatorioNoVideo");
    EXPECT_TRUE(f.isModal());
    EXPECT_EQ(f.parentWidget(), nullptr);

    teste::Filho<QPushButton>(f, "cmdProxima")->click();
    EXPECT_EQ(f.paginas()->currentPage(), 2);
    EXPECT_EQ(teste::Filho<QSpinBox>(f, "spnPagina")->value(), 2);
    teste::Filho<QPushButton>(f, "cmdUltima")->click();
    EXPECT_EQ(f.paginas()->currentPage(), paginas);
    teste::Filho<QPushButton>(f, "cmdProxima")->click();
    EXPECT_EQ(f.paginas()->currentPage(), paginas);
    teste::Filho<QSpinBox>(f, "spnPagina")->setValue(2);
    EXPECT_EQ(f.paginas()->currentPage(), 2);
    teste::Filho<QPushButton>(f, "cmdPrimeira")->click();
    EXPECT_EQ(f.paginas()->currentPage(), 1);

    // Any report but the summary keeps its zoom when the window changes size.
    f.resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.zoom(), 100);
}

TEST_F(FrmRelatorioNoVideo, SoAAmpulhetaDoProgramaSaiQuandoORelatorioAparece) {
    // Another wait is held while the report comes up (a window's own work): it stays until its
    // holder gives it back, and the program's hourglass shows again when set again.
    auto outra = std::make_unique<CursorEspera>();
    AmpulhetaPrograma(true);
    {
        frmRelatorioNoVideo f;
        critica(f, 2);
        mostra(f);
        EXPECT_FALSE(AmpulhetaProgramaLigada());
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << "a espera de outro dono continua";
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    outra.reset();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    AmpulhetaPrograma(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr) << "a ampulheta volta a aparecer";
    AmpulhetaPrograma(true);
    AmpulhetaPrograma(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "ligar duas vezes pede um só desligar";
    EXPECT_EQ(CursorEspera::contagem(), 0);
}

TEST_F(FrmRelatorioNoVideo, ZoomDoResumoPelaLargura) {
    struct Caso {
        int twips, zoom;
    };
    for (const Caso& c : {Caso{11760, 93}, Caso{4000, 25}, Caso{2550, 26}, Caso{2450, 25}, Caso{2600, 25},
                          Caso{3900, 25}, Caso{5100, 26}, Caso{15000, 125}})
        EXPECT_EQ(frmRelatorioNoVideo::ZoomPorLargura(c.twips), c.zoom) << c.twips;

    frmRelatorioNoVideo f;
    resumo(f);
    mostra(f);
    EXPECT_EQ(f.zoom(), 100) << "o primeiro redimensionamento e a ativação dão 100";
    // The window opens wide enough for its page at that zoom, within the screen.
    auto* vista = f.paginas()->findChild<QGraphicsView*>();
    ASSERT_NE(vista, nullptr);
    const QRect livre = f.screen()->availableGeometry();
    EXPECT_TRUE(livre.contains(f.frameGeometry())) << "dentro da tela";
    if (f.frameGeometry().width() < livre.width())
        EXPECT_EQ(vista->horizontalScrollBar()->maximum(), 0) << "a página cabe na largura da janela";
    else
        EXPECT_EQ(f.frameGeometry().width(), livre.width()) << "tão larga quanto a tela permite";
    // The width is the window's outer width, frame included, in twips (15 to a pixel).
    const int moldura = f.frameGeometry().width() - f.width();
    f.resize(900 - moldura, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.zoom(), 110);
    f.resize(784 - moldura, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.zoom(), 93);
}

TEST_F(FrmRelatorioNoVideo, AbreNoTopoDaPrimeiraPagina) {
    // The callers of the critique set their zoom before the window opens; the window opens at
    // 100% whatever it was, showing the heading of page 1.
    struct Caso {
        bool ehResumo;
        int zoomDoChamador;
    };
    for (const Caso& c : {Caso{false, 75}, Caso{false, 25}, Caso{false, 100}, Caso{false, 150},
                          Caso{true, 75}, Caso{true, 100}}) {
        SCOPED_TRACE(
            QStringLiteral("resumo %1, zoom %2").arg(c.ehResumo).arg(c.zoomDoChamador).toStdString());
        frmRelatorioNoVideo f;
        if (c.ehResumo)
            resumo(f);
        else
            critica(f, 150);
        f.defineZoom(c.zoomDoChamador);
        mostra(f);
        EXPECT_EQ(f.zoom(), 100);
        EXPECT_EQ(f.paginas()->currentPage(), 1);
        EXPECT_TRUE(mostraOTopo(f, 1));
        // Just where the page buttons put page 1.
        const QPoint aberto = cantoDaPagina(f, 1);
        if (f.paginas()->pageCount() > 1) {
            teste::Filho<QPushButton>(f, "cmdProxima")->click();
            teste::Filho<QPushButton>(f, "cmdPrimeira")->click();
            EXPECT_EQ(cantoDaPagina(f, 1), aberto);
        }
    }
}

TEST_F(FrmRelatorioNoVideo, OTopoDaPaginaSeguraOsRedimensionamentosQueChegamDepois) {
    // Under a window system the sizes the window went through reach it again after it opened,
    // and the summary zooms by each width.
    frmRelatorioNoVideo f;
    resumo(f);
    f.defineZoom(75);
    mostra(f);
    ASSERT_TRUE(mostraOTopo(f, 1));
    for (int largura : {500, 780, 640}) {
        f.resize(largura, f.height());
        QCoreApplication::processEvents();
        EXPECT_EQ(f.zoom(), frmRelatorioNoVideo::ZoomPorLargura(f.frameGeometry().width() * 15));
        EXPECT_TRUE(mostraOTopo(f, 1)) << largura;
    }
}

TEST_F(FrmRelatorioNoVideo, OResumoNaoSegueOsTamanhosQueAJanelaSeDeuQuandoVoltamDoSistemaDeJanelas) {
    // Once it has framed the window, a window system reports again the sizes the window gave
    // itself (the one it opened with, then the one it took to show its page), or the same size
    // again. None of them is the user's: the summary stays at 100%, its page in sight.
    enum Eco { Abertura, Propria, PropriaDeNovo };
    for (const QList<Eco>& ecos : {QList<Eco>{Abertura, Propria}, QList<Eco>{PropriaDeNovo},
                                   QList<Eco>{Abertura, Propria, PropriaDeNovo, Abertura, Propria}}) {
        SCOPED_TRACE(ecos.size());
        frmRelatorioNoVideo f;
        resumo(f);
        f.defineZoom(75);
        const QSize aberta = f.size();
        mostra(f);
        const QSize propria = f.size();
        ASSERT_NE(propria, aberta) << "a janela se alarga para a página";
        for (Eco eco : ecos) {
            if (eco == PropriaDeNovo) {
                QResizeEvent repetido(propria, propria);
                QApplication::sendEvent(&f, &repetido);
            } else {
                f.resize(eco == Abertura ? aberta : propria);
            }
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(f.zoom(), 100);
        EXPECT_EQ(f.size(), propria);
        EXPECT_TRUE(mostraALarguraDaPagina(f));
        EXPECT_TRUE(mostraOTopo(f, 1));

        // The user's sizes follow the width, the window's own ones among them once the user has
        // resized it.
        for (const QSize& tamanho : {QSize(propria.width() - 150, propria.height()), aberta}) {
            f.resize(tamanho);
            QCoreApplication::processEvents();
            EXPECT_EQ(f.zoom(), frmRelatorioNoVideo::ZoomPorLargura(f.frameGeometry().width() * 15))
                << tamanho.width();
            EXPECT_NE(f.zoom(), 100) << tamanho.width();
        }
    }
}

TEST_F(FrmRelatorioNoVideo, ZoomGuardaOTopoDaPaginaLidaDoComecoEOLugarNoMeioDela) {
    frmRelatorioNoVideo f;
    critica(f, 150);
    mostra(f);
    teste::Filho<QPushButton>(f, "cmdProxima")->click();
    ASSERT_TRUE(mostraOTopo(f, 2));
    escolheZoom(f, "200%");
    EXPECT_EQ(f.zoom(), 200);
    EXPECT_EQ(f.paginas()->currentPage(), 2);
    EXPECT_TRUE(mostraOTopo(f, 2));
    escolheZoom(f, "50");
    EXPECT_TRUE(mostraOTopo(f, 2));

    // Read from the middle of the page, the zoom keeps the point in the middle of the view.
    escolheZoom(f, "100%");
    auto* vista = f.paginas()->findChild<QGraphicsView*>();
    vista->verticalScrollBar()->setValue(vista->verticalScrollBar()->value() + 400);
    const QPoint meio = vista->viewport()->rect().center();
    const QPointF antes = vista->mapToScene(meio);
    escolheZoom(f, "150%");
    EXPECT_EQ(f.zoom(), 150);
    EXPECT_LT(cantoDaPagina(f, 2).y(), 0) << "a vista não volta ao topo";
    EXPECT_LT(QLineF(vista->mapToScene(meio), antes).length(), 20.0);
}

TEST_F(FrmRelatorioNoVideo, ImprimeNaImpressoraEscolhida) {
    frmRelatorioNoVideo f;
    critica(f, 3);
    mostra(f);
    const QString pdf = caminho("impresso.pdf");
    dialogos().respondeImpressora(false);
    teste::Filho<QPushButton>(f, "cmdImprimir")->click();
    EXPECT_FALSE(QFile::exists(pdf));

    dialogos().respondeImpressora(true, pdf);
    teste::Filho<QPushButton>(f, "cmdImprimir")->click();
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains("ZUB - Relatório de Crítica de Consulta Médica")) << texto.toStdString();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(texto.contains(QStringLiteral("%1 Dia do atendimento inválido na nota %1.").arg(i)));
    EXPECT_TRUE(texto.contains("Página 1 de 1"));
    EXPECT_TRUE(dialogos().naoRoteirizadas().isEmpty());
}

TEST_F(FrmRelatorioNoVideo, SalvaComoPdf) {
    frmRelatorioNoVideo f;
    critica(f, 2, 1);
    mostra(f);
    // Cancelled: nothing written.
    dialogos().respondeArquivo("");
    teste::Filho<QPushButton>(f, "cmdSalvarPdf")->click();
    EXPECT_TRUE(QDir(pasta()).entryList({"*.pdf"}).isEmpty());

    // The extension is added when the name lacks it.
    dialogos().respondeArquivo(caminho("critica"));
    teste::Filho<QPushButton>(f, "cmdSalvarPdf")->click();
    const QString texto = TextoPdf(caminho("critica.pdf"));
    EXPECT_TRUE(
        texto.contains("1 Dia do atendimento inválido na nota 1. 2 Dia do atendimento inválido na nota 2."))
        << texto.toStdString();

    // A folder that does not exist: the user is told, nothing is reported as saved.
    dialogos().respondeArquivo(caminho("nao/existe/critica.pdf"));
    teste::Filho<QPushButton>(f, "cmdSalvarPdf")->click();
    ASSERT_FALSE(dialogos().mensagens().isEmpty());
    EXPECT_TRUE(dialogos().mensagens().last().startsWith("Não foi possível gravar o arquivo " +
                                                         caminho("nao/existe/critica.pdf")));
    EXPECT_EQ(dialogos().exibidas().last().icone, Icone::Critico);
    const auto salvas = dialogos().exibidas();
    EXPECT_EQ(std::count_if(salvas.begin(), salvas.end(),
                            [](const teste::Exibicao& e) { return e.tipo == teste::Exibicao::SalvaArquivo; }),
              3);
}

TEST_F(FrmRelatorioNoVideo, ModeloDesconhecidoVaiAJanelaDeErroEAJanelaContinuaUsavel) {
    frmRelatorioNoVideo f;
    f.setWindowTitle("Relatório");
    f.RPT.ArquivoRelatorio(caminho("Rpt/RelatorioQueNaoExiste.Rpt"));
    dialogos().respondeErro(true).respondeErro(false);
    f.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogos().pendentes() == 0; }, 5000));
    QCoreApplication::processEvents();
    const auto& e = dialogos().exibidas();
    ASSERT_EQ(e.size(), 2) << "\"Repetir\" tenta de novo";
    EXPECT_EQ(e[0].erro.rotina, "Form_Activate");
    EXPECT_EQ(e[0].erro.codigo, "53");
    EXPECT_TRUE(e[0].erro.descricao.contains("RelatorioQueNaoExiste.Rpt"));
    EXPECT_EQ(f.RPT.SituacaoRelatorio(), 0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(teste::Filho<QPushButton>(f, "cmdImprimir")->isEnabled());
    EXPECT_FALSE(teste::Filho<QPushButton>(f, "cmdSalvarPdf")->isEnabled());
    teste::Filho<QPushButton>(f, "cmdFechar")->click();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FrmRelatorioNoVideo, MostraModalVoltaQuandoOUsuarioFecha) {
    frmRelatorioNoVideo f;
    critica(f, 1);
    bool produzidoAntesDeFechar = false;
    auto modal = teste::NaProximaModal([&](QDialog* d) {
        EXPECT_EQ(d, &f);
        produzidoAntesDeFechar = QTest::qWaitFor([&] { return f.RPT.SituacaoRelatorio() == 1; }, 5000) &&
                                 f.paginas()->pageCount() == 1;
        teste::Filho<QPushButton>(f, "cmdFechar")->click();
    });
    f.exec();
    EXPECT_TRUE(produzidoAntesDeFechar);
}

} // namespace
