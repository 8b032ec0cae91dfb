// The page "Feriados" of a date box's properties dialog: the holiday list, worked on in the
// box's own list object, so additions and removals reach the box at once; a restored default
// list reaches it only when applied.
#pragma once

#include "EdicaoDataTextBox/Controle/PaginaPropriedades.h"
#include "EdicaoDataTextBox/Controle/ctlDatelva.h"

class QEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zub::datelva {

class pagFeriados : public PaginaPropriedades {
    Q_OBJECT
public:
    explicit pagFeriados(ctlDatelva* controle, QWidget* parent = nullptr);
    void carrega() override;
    void aplica() override;
    // The list the page works on.
    ColFeriados lista() const { return colLista; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void cmdAdd_Click();
    void cmdRem_Click();
    void cmdPadrao_Click();
    void lstFer_Click();
    void MontaListaFeriados();
    void LimpaCampos();

    ctlDatelva* m_controle;
    ColFeriados colLista;
    QLabel* lblFeriados;
    QLineEdit* txtFeriados;
    QLabel* Label1;
    QLineEdit* txtDataFer;
    QPushButton* cmdAdd;
    QPushButton* cmdRem;
    QLabel* Label2;
    QListWidget* lstFer;
    QPushButton* cmdPadrao;
    // Set once a box's text has changed since the boxes were last cleared.
    bool m_bMarcaData = false;
    bool m_bMarcaNome = false;
    bool m_bMontando = false;
};

} // namespace zub::datelva
