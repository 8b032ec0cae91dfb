// The properties dialog of a date box: the page "Geral" (weekday, enabled, locked, holidays in
// use and the date) and the page "Feriados" (the holiday list), with OK, Cancelar and Aplicar.
// The holiday page works on the box's own list object, so additions and removals reach the box
// at once; a restored default list reaches it only when applied. Messages go through
// zub::MsgBox.
#pragma once

#include "EdicaoDataTextBox/Controle/PaginaPropriedades.h"
#include "EdicaoDataTextBox/Controle/ctlDatelva.h"
#include "EdicaoDataTextBox/Controle/pagFeriados.h"
#include "EdicaoDataTextBox/Controle/pagGeral.h"

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace zub::datelva {

class frmPropriedadesDatelva : public QDialog {
    Q_OBJECT
public:
    explicit frmPropriedadesDatelva(ctlDatelva* controle, QWidget* parent = nullptr);
    // Applies the pages that have changes.
    void aplica();

private:
    QTabWidget* tabPaginas;
    pagGeral* m_geral;
    pagFeriados* m_feriados;
    QPushButton* cmdOK;
    QPushButton* cmdCancelar;
    QPushButton* cmdAplicar;
};

} // namespace zub::datelva
