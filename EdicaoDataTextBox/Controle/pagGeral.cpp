/*
 * Shows and edits five settings of one date box: weekday shown, enabled, locked, holidays in use
 * and the date. carrega copies them from the control into four check boxes and a second ctlDatelva
 * of the page's own, then clears the page's changed mark. aplica writes all five back together,
 * whichever of them changed. A click on any check box, or a Change of the page's date box, calls
 * marcaAlterada.
 */
#include "EdicaoDataTextBox/Controle/pagGeral.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace zub::datelva {

pagGeral::pagGeral(ctlDatelva* controle, QWidget* parent) : PaginaPropriedades(parent), m_controle(controle) {
    setObjectName(QStringLiteral("pagGeral"));
    setMinimumSize(TamanhoPagina);
    chkDiadaSemana = new QCheckBox(QStringLiteral("Exibir dia da &semana"), this);
    chkEnabled = new QCheckBox(QStringLiteral("&Enabled"), this);
    lblDatevalue = new QLabel(QStringLiteral("&Datevalue:"), this);
    chkLocked = new QCheckBox(QStringLiteral("&Locked"), this);
    // The date on this page is edited in its own ctlDatelva.
    txtDatevalue = new ctlDatelva(this);
    chkUsar = new QCheckBox(QStringLiteral("&Usar Feriados"), this);
    chkDiadaSemana->setObjectName(QStringLiteral("chkDiadaSemana"));
    chkEnabled->setObjectName(QStringLiteral("chkEnabled"));
    lblDatevalue->setObjectName(QStringLiteral("lblDatevalue"));
    chkLocked->setObjectName(QStringLiteral("chkLocked"));
    txtDatevalue->setObjectName(QStringLiteral("txtDatevalue"));
    chkUsar->setObjectName(QStringLiteral("chkUsar"));

    // The page's own date box shows the weekday and knows no holidays.
    txtDatevalue->setDiadaSemana(true);
    // A new empty list keeps the page's box from sharing a list with the control being edited.
    txtDatevalue->setFeriados(std::make_shared<ColecaoFeriados>());
    lblDatevalue->setBuddy(txtDatevalue);

    Posiciona(chkDiadaSemana, 3480, 360, 1860, 195);
    Posiciona(chkEnabled, 3480, 720, 1020, 195);
    lblDatevalue->adjustSize();
    lblDatevalue->move(120 / 15, 420 / 15);
    Posiciona(chkLocked, 3480, 1080, 900, 195);
    // The height is 330 / 15 = 22 or the inner box's size hint, whichever is larger.
    txtDatevalue->setGeometry(1440 / 15, 360 / 15, 1695 / 15,
                              qMax(330 / 15, txtDatevalue->caixa()->sizeHint().height()));
    Posiciona(chkUsar, 3480, 1440, 1935, 195);
    setTabOrder(chkDiadaSemana, chkEnabled);
    setTabOrder(chkEnabled, chkLocked);
    setTabOrder(chkLocked, txtDatevalue);
    setTabOrder(txtDatevalue, chkUsar);

    // clicked is raised only by the user, not by setCheckState, so loading the boxes does not mark
    // the page changed.
    for (QCheckBox* c : {chkDiadaSemana, chkEnabled, chkLocked, chkUsar})
        connect(c, &QCheckBox::clicked, this, &pagGeral::marcaAlterada);
    connect(txtDatevalue, &ctlDatelva::Change, this, &pagGeral::marcaAlterada);
}

void pagGeral::carrega() {
    // The date is set while loading; the page's box may raise Change then, which is why the mark
    // is cleared at the end.
    m_bCarregando = true;
    chkDiadaSemana->setCheckState(m_controle->DiadaSemana() ? Qt::Checked : Qt::Unchecked);
    chkLocked->setCheckState(m_controle->Locked() ? Qt::Checked : Qt::Unchecked);
    txtDatevalue->setDatevalue(m_controle->Datevalue());
    chkEnabled->setCheckState(m_controle->Enabled() ? Qt::Checked : Qt::Unchecked);
    chkUsar->setCheckState(m_controle->UsarFeriado() ? Qt::Checked : Qt::Unchecked);
    m_bCarregando = false;
    // Clearing the mark last drops any mark set while the values were loaded.
    limpaAlterada();
}

void pagGeral::aplica() {
    // Only a ticked box writes True; a grey one writes False.
    m_controle->setDiadaSemana(chkDiadaSemana->checkState() == Qt::Checked);
    m_controle->setLocked(chkLocked->checkState() == Qt::Checked);
    // The date is copied from the page's box as it is, whether or not that box holds a valid date.
    m_controle->setDatevalue(txtDatevalue->Datevalue());
    // Enabled is written after DiadaSemana, Locked and the date; False greys and disables only the
    // control's inner box.
    m_controle->setEnabled(chkEnabled->checkState() == Qt::Checked);
    m_controle->setUsarFeriado(chkUsar->checkState() == Qt::Checked);
}

} // namespace zub::datelva
