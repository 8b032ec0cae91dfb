// The one window in which every report is shown. The caller sets the caption (the report's
// title) and the report on the control RPT, then shows the window modally; the first
// activation produces the report and shows its pages at 100%. The user pages through it,
// zooms, prints it (printer dialog) or saves it as a PDF file (file picker). The summary
// report follows the window's width when the user resizes the window.
#pragma once

#include "program/core/relatorios/ControleRelatorio.h"

#include <QDialog>
#include <QList>
#include <QPrinter>
#include <QSize>

class QComboBox;
class QGraphicsItem;
class QGraphicsView;
class QLabel;
class QPrintPreviewWidget;
class QPushButton;
class QSpinBox;

namespace zub {

class frmRelatorioNoVideo : public QDialog {
    Q_OBJECT
public:
    explicit frmRelatorioNoVideo(QWidget* dono = nullptr);

    // The report control: template, named values, selection and data, set by the caller.
    ControleRelatorio RPT;

    // The zoom of the pages in percent.
    int zoom() const { return RPT.zoom(); }
    void defineZoom(int percentual);
    QPrintPreviewWidget* paginas() const { return m_preview; }

    // Print on a printer the user chooses; save as a PDF file the user names.
    void imprime();
    void salvaPdf();

    // The summary's zoom for a window `larguraTwips` wide.
    static int ZoomPorLargura(int larguraTwips);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Ativa();
    void produzido();
    void atualizaPaginas();
    // At 100% a page may be wider than the window: the window grows to show its width, as far
    // as the screen allows.
    void mostraLarguraDaPagina();
    void zoomEscolhido();
    // The preview's view, and the page shown in it (none before the report is produced).
    QGraphicsView* vista() const;
    const QGraphicsItem* paginaAtual() const;
    // Whether the top edge of the page shown is in sight.
    bool topoDaPaginaVisivel() const;
    // Scrolls to the top-left corner of the page shown.
    void mostraInicioDaPagina();

    QPrintPreviewWidget* m_preview;
    QPrinter m_impressora;
    QComboBox* cboZoom;
    QSpinBox* spnPagina;
    QLabel* lblPaginas;
    QPushButton* cmdImprimir;
    QPushButton* cmdSalvarPdf;
    bool m_primeiraAtivacao = true;
    bool m_primeiroResize = true;
    // The sizes the summary's window gave itself: the one it opened with and the one it took to
    // show its page. The window system may report them back once it has framed the window; they
    // are forgotten at the first size the user gives the window.
    QList<QSize> m_tamanhosProprios;
};

} // namespace zub
