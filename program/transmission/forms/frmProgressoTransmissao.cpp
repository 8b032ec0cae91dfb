/*
 * Provides the modal progress window of library transfers and the adapter the library drives. abre
 * closes any window still open and creates a new one; faixa, posicao and etapa update it; fecha
 * deletes it. Each update ends by processing pending events other than input, so the change is
 * drawn while the library holds the thread. With no window open, every update does nothing.
 */
#include "program/transmission/forms/frmProgressoTransmissao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zub {

frmProgressoTransmissao::frmProgressoTransmissao(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmProgressoTransmissao"));
    setWindowModality(Qt::ApplicationModal);
    lblEtapa = new QLabel(this);
    lblEtapa->setObjectName(QStringLiteral("lblEtapa"));
    lblEtapa->setWordWrap(true);
    lblEtapa->setMinimumWidth(360);
    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    // The range 0 to 0 shows a busy bar until faixa sets a real range.
    barra->setRange(0, 0);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblEtapa);
    v->addWidget(barra);
}

void frmProgressoTransmissao::closeEvent(QCloseEvent* e) {
    // Ignoring the event keeps the window open when the title bar's close button or the keyboard
    // tries to close it.
    e->ignore();
}

int frmProgressoTransmissao::LarguraParaTitulo(const QFont& fonte, const QString& titulo) {
    QFont barraTitulo = fonte;
    barraTitulo.setBold(true);
    // pointSizeF is not positive when the font was set in pixels, so the bump applies only to
    // fonts sized in points.
    if (barraTitulo.pointSizeF() > 0)
        barraTitulo.setPointSizeF(barraTitulo.pointSizeF() + 1);
    constexpr int IconeEMargens = 100;
    return QFontMetrics(barraTitulo).horizontalAdvance(titulo) + IconeEMargens;
}

void frmProgressoTransmissao::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() != QEvent::WindowTitleChange && e->type() != QEvent::FontChange)
        return;
    const int layoutMinimo = layout() ? layout()->minimumSize().width() : 0;
    // For example, a layout minimum of 380 and a title needing 450 pixels set the minimum width to
    // 450.
    const int largura = std::max(layoutMinimo, LarguraParaTitulo(font(), windowTitle()));
    setMinimumWidth(largura);
    if (width() < largura)
        resize(largura, height());
}

bool JanelaProgressoQt::abre(const QString& titulo) {
    fecha();
    m_janela = new frmProgressoTransmissao(QApplication::activeWindow());
    // The window is deleted only in fecha, and the QPointer follows its lifetime.
    m_janela->setAttribute(Qt::WA_DeleteOnClose, false);
    m_janela->setWindowTitle(titulo);
    m_janela->show();
    repinta();
    return true;
}

void JanelaProgressoQt::faixa(int maximo) {
    if (!m_janela)
        return;
    m_janela->barra->setRange(0, std::max(maximo, 0));
    m_janela->barra->setValue(0);
    repinta();
}

void JanelaProgressoQt::posicao(int valor) {
    if (!m_janela)
        return;
    // The value is clamped to the bar's range; with a maximum of 10, a position of 15 shows as 10.
    m_janela->barra->setValue(std::clamp(valor, m_janela->barra->minimum(), m_janela->barra->maximum()));
    repinta();
}

void JanelaProgressoQt::etapa(const QString& texto) {
    if (!m_janela)
        return;
    m_janela->lblEtapa->setText(texto);
    repinta();
}

void JanelaProgressoQt::fecha() {
    if (!m_janela)
        return;
    m_janela->hide();
    // The QPointer becomes null after the delete, so later updates do nothing.
    delete m_janela.data();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void JanelaProgressoQt::repinta() {
    // The library holds the thread: what is drawn now is what the clerk sees until its next event.
    // Typing and clicks wait; the window is modal anyway.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace zub
