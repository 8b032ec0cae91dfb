// The page "Geral" of a date box's properties dialog: the weekday, enabled, locked and
// holidays-in-use marks and the date.
#pragma once

#include "EdicaoDataTextBox/Controle/PaginaPropriedades.h"
#include "EdicaoDataTextBox/Controle/ctlDatelva.h"

class QCheckBox;
class QLabel;

namespace zub::datelva {

class pagGeral : public PaginaPropriedades {
    Q_OBJECT
public:
    explicit pagGeral(ctlDatelva* controle, QWidget* parent = nullptr);
    void carrega() override;
    void aplica() override;

private:
    ctlDatelva* m_controle;
    QCheckBox* chkDiadaSemana;
    QCheckBox* chkEnabled;
    QLabel* lblDatevalue;
    QCheckBox* chkLocked;
    ctlDatelva* txtDatevalue;
    QCheckBox* chkUsar;
};

} // namespace zub::datelva
