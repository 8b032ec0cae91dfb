/*
 * Lists the MDI area's visible child windows in a modal dialog and activates the one the user
 * picks. The constructor fills a sorted list and tags each entry with the window's position in
 * subWindowList, so sorting does not break the link back to the window. ativaEscolhida later finds
 * the window again by that position. Mostra is the usual entry point: it builds the dialog on the
 * stack and runs it until OK, a double click or Cancelar ends it.
 */
#include "program/shell/forms/frmMaisJanelas.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zub {

// A null `area` leaves the list empty, and OK then only closes the dialog.
frmMaisJanelas::frmMaisJanelas(QMdiArea* area, QWidget* dono) : QDialog(dono), m_area(area) {
    setObjectName(QStringLiteral("frmMaisJanelas"));
    setWindowTitle(QStringLiteral("Ativar"));
    // A fixed dialog: no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* rotulo = new QLabel(QStringLiteral("&Ativar:"), this);
    rotulo->setObjectName(QStringLiteral("Label1"));
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("lstJanelas"));
    m_lista->setSortingEnabled(true);
    rotulo->setBuddy(m_lista);
    auto* botoes = new QDialogButtonBox(this);
    QPushButton* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rotulo);
    layout->addWidget(m_lista, 1);
    layout->addWidget(botoes);

    // The shown child windows; the one selected is the last of the active window's caption.
    QListWidgetItem* escolhido = nullptr;
    if (m_area) {
        const QList<QMdiSubWindow*> janelas = m_area->subWindowList();
        const QMdiSubWindow* ativa = m_area->activeSubWindow();
        const QString tituloAtiva = ativa ? ativa->windowTitle() : QString();
        // `i` counts every child, hidden ones included, so the stored index still matches
        // subWindowList where entries are skipped; with windows A, hidden B and C, the entry for C
        // carries 2.
        for (int i = 0; i < janelas.size(); ++i) {
            if (janelas[i]->isHidden())
                continue;
            auto* item = new QListWidgetItem(janelas[i]->windowTitle());
            item->setData(Qt::UserRole, i);
            m_lista->addItem(item);
            if (ativa && janelas[i]->windowTitle() == tituloAtiva)
                escolhido = item;
        }
    }
    if (escolhido)
        m_lista->setCurrentItem(escolhido);

    connect(botoes, &QDialogButtonBox::accepted, this, &frmMaisJanelas::ativaEscolhida);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, &frmMaisJanelas::ativaEscolhida);

    // The list is at least 24 'M' widths wide and never under 280 pixels: with an 'M' 10 pixels
    // wide, 240 gives way to 280. The height leaves room for about nine text lines.
    const int largura = std::max(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24, 280);
    m_lista->setMinimumSize(largura, fontMetrics().height() * 9);
}

// OK and a double click both run this. The stored index is checked against the current child list,
// so a missing entry or an out-of-range index only closes the dialog.
void frmMaisJanelas::ativaEscolhida() {
    const QListWidgetItem* item = m_lista->currentItem();
    hide();
    if (item && m_area) {
        const int i = item->data(Qt::UserRole).toInt();
        const QList<QMdiSubWindow*> janelas = m_area->subWindowList();
        if (i >= 0 && i < janelas.size()) {
            m_area->setActiveSubWindow(janelas[i]);
            janelas[i]->setFocus();
        }
    }
    // The dialog is accepted whether or not a window was activated.
    accept();
}

void frmMaisJanelas::Mostra(QMdiArea* area, QWidget* dono) {
    frmMaisJanelas f(area, dono);
    f.exec();
}

} // namespace zub
