// Shows the report window with the summary of an emergency-care file and tells, on the standard
// output, each resize the window gets (its size, its frame's size, whether the window system sent
// it) and the zoom after it. Two seconds after it opened it tells the zoom, the width of the page
// against the view's and where the page's top-left corner lies; with a file name as argument it
// then saves a picture of the whole screen there and ends. Run under an X server with a window
// manager to see the sizes the window system reports back.
//
//     resumo_demo [picture.png]
#include "plataforma/Regional.h"
#include "program/reports/relatorios/LayoutsReports.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPixmap>
#include <QPrintPreviewWidget>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

using namespace zub;

namespace {

class JanelaResumo : public frmRelatorioNoVideo {
protected:
    void resizeEvent(QResizeEvent* e) override {
        frmRelatorioNoVideo::resizeEvent(e);
        std::printf("resize %dx%d -> %dx%d, frame %dx%d, %s, zoom %d%%\n", e->oldSize().width(),
                    e->oldSize().height(), e->size().width(), e->size().height(), frameGeometry().width(),
                    frameGeometry().height(), e->spontaneous() ? "window system" : "program", zoom());
        std::fflush(stdout);
    }
};

void Relata(const frmRelatorioNoVideo& janela) {
    const auto* vista = janela.paginas()->findChild<QGraphicsView*>();
    if (janela.RPT.SituacaoRelatorio() == 0 || !vista || !vista->scene()) {
        std::printf("the report was not produced\n");
        return;
    }
    const QList<QGraphicsItem*> paginas = vista->scene()->items();
    const QGraphicsItem* primeira = nullptr;
    for (const QGraphicsItem* p : paginas)
        if (!primeira || p->pos().y() < primeira->pos().y())
            primeira = p;
    const QPoint canto = primeira ? vista->mapFromScene(primeira->pos()) : QPoint();
    const int pagina = int(vista->sceneRect().width() * vista->transform().m11());
    std::printf("zoom %d%%, window %dx%d, frame %dx%d, page %d px in a view %d px wide, horizontal "
                "scroll bar %s, page's top-left corner at (%d, %d)\n",
                janela.zoom(), janela.width(), janela.height(), janela.frameGeometry().width(),
                janela.frameGeometry().height(), pagina, vista->viewport()->width(),
                vista->horizontalScrollBar()->maximum() > 0 ? "shown" : "hidden", canto.x(), canto.y());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    RegistraLayoutsReports();
    defineDialogos(std::make_shared<DialogosPrograma>());
    defineRegional(RegionalBrasil());
    const QString saida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    JanelaResumo janela;
    janela.setWindowTitle("Resumo de Arquivo de Pronto Atendimento");
    janela.RPT.ArquivoRelatorio(CaminhoModelo("RelatorioResumo.Rpt", 1));
    const QList<std::pair<QString, QString>> formulas = {
        {"CodPrestador", "123456"},
        {"NomePrestador", "HOSPITAL E MATERNIDADE SANTA LUZIA LTDA"},
        {"DispCgc", "12.345.678/0001-95"},
        {"NomeArquivo", "SMH12345.055"},
        {"ValorTotal", "1234567"},
        {"DispPeriodo", "11/2026"},
        {"TipoRelat", "ZUB - Resumo de Arquivo de Pronto Atendimento"},
        {"QuantNotas", "42"},
        {"QuantRefer", "57"},
        {"TextoVlTot", "Valor Total da Nota"},
        {"CidadePrest", "Campinas"},
        {"EnderecoPrest", "Rua das Flores, 100 - Campinas"},
        {"FonePrest", "(19) 3333-4444"},
        {"RespPrest", "Maria da Silva"}};
    for (int i = 0; i < formulas.size(); ++i)
        janela.RPT.FormulasRelatorio(i, formulas[i].first, formulas[i].second);
    // The callers of the summary ask for 75%; the window opens at 100% whatever they asked.
    janela.defineZoom(75);
    // The report is produced as the window comes up; the window system is given time to report
    // its sizes back.
    QTimer::singleShot(2000, &janela, [&janela, saida] {
        Relata(janela);
        if (saida.isEmpty())
            return;
        const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(saida, "PNG");
        std::printf("%s: %s\n", qPrintable(saida), ok ? "saved" : "not saved");
        janela.accept();
    });
    janela.exec();
    return 0;
}
