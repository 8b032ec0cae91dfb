// The properties dialog of a date box: the page "Geral" (weekday, enabled, locked, holidays in
// use and the date) and the page "Feriados" (the holiday list), with OK, Cancelar and Aplicar.
// The holiday page works on the box's own list object, so additions and removals reach the box
// at once; a restored default list reaches it only when applied. Messages go through
// zub::MsgBox.
#pragma once

#include "EdicaoDataTextBox/Controle/ctlDatelva.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace zub::datelva {

// A page of the dialog: loads from the box, applies to it, and says when it has changes.
class PaginaPropriedades : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void carrega() = 0;
    virtual void aplica() = 0;
    bool alterada() const { return m_bAlterada; }
    void limpaAlterada() { m_bAlterada = false; }

signals:
    void alterou();

protected:
    void marcaAlterada();
    bool m_bCarregando = false;

private:
    bool m_bAlterada = false;
};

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
