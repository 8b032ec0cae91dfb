/*
 * Builds the properties dialog of one ctlDatelva: a "Geral" page and a "Feriados" page, both made
 * on the same control, plus OK, Cancelar and Aplicar. Each page is loaded from the control with
 * carrega when the dialog is built. Aplicar starts disabled and is enabled whenever either page
 * emits alterou. aplica writes back only the pages that report alterada, clears their mark and
 * disables Aplicar again. OK applies and then accepts; Cancelar rejects without applying.
 */
#include "EdicaoDataTextBox/Controle/frmPropriedadesDatelva.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zub::datelva {

frmPropriedadesDatelva::frmPropriedadesDatelva(ctlDatelva* controle, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPropriedadesDatelva"));
    setWindowTitle(QStringLiteral("Propriedades"));
    tabPaginas = new QTabWidget(this);
    tabPaginas->setObjectName(QStringLiteral("tabPaginas"));
    // The pages are made without a parent; addTab below gives them the tab widget as their parent.
    m_geral = new pagGeral(controle);
    m_feriados = new pagFeriados(controle);
    tabPaginas->addTab(m_geral, QStringLiteral("Geral"));
    tabPaginas->addTab(m_feriados, QStringLiteral("Feriados"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAplicar->setObjectName(QStringLiteral("cmdAplicar"));
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    cmdOK->setDefault(true);
    cmdAplicar->setEnabled(false);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdCancelar);
    botoes->addWidget(cmdAplicar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabPaginas);
    layout->addLayout(botoes);

    // Each page is loaded before its alterou is connected, so any alterou raised while loading
    // does not enable Aplicar.
    for (PaginaPropriedades* p :
         {static_cast<PaginaPropriedades*>(m_geral), static_cast<PaginaPropriedades*>(m_feriados)}) {
        p->carrega();
        connect(p, &PaginaPropriedades::alterou, cmdAplicar, [this] { cmdAplicar->setEnabled(true); });
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        aplica();
        accept();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAplicar, &QPushButton::clicked, this, &frmPropriedadesDatelva::aplica);
}

void frmPropriedadesDatelva::aplica() {
    for (PaginaPropriedades* p :
         {static_cast<PaginaPropriedades*>(m_geral), static_cast<PaginaPropriedades*>(m_feriados)}) {
        // A page with no changes is skipped, so its controls do not overwrite the control's
        // current values.
        if (p->alterada()) {
            p->aplica();
            p->limpaAlterada();
        }
    }
    cmdAplicar->setEnabled(false);
}

} // namespace zub::datelva
