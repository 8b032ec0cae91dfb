// The folder search dialog: asks for a note or bill number, a period and, in the bill
// folders, a matrícula and a name; checks them, writes the folder's search filter and has the
// folder refilled by the main window.
#pragma once

#include "program/folders/Pesquisa.h"

#include <QDialog>
#include <QIcon>
#include <QString>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zub {

class frmPesquisar : public QDialog {
    Q_OBJECT
public:
    // How the main window refills a folder, by name ("ConsultaMedica", ...), with the filter
    // just stored. Its answer is not used: a fill reports its own failures.
    using MontaPasta = std::function<void(const QString& sObjeto)>;

    explicit frmPesquisar(MontaPasta montaPasta, QWidget* pai = nullptr);

    // The folder to search, set before showing: its caption, the number's length, the period
    // masks (months for notes, days for bills) and whether the tab "Identificação" is shown.
    void defineObjeto(const QString& sObjeto);
    QString objeto() const { return m_sObjeto; }

    // The folder action "Pesquisar": a fresh dialog for the folder, with the icon of the
    // folder window (`icone`; when null, that of the active window of the main window's
    // MDI area), shown modally.
    static void Pesquisa(QWidget* pai, const QString& sObjeto, MontaPasta montaPasta,
                         const QIcon& icone = {});

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cmdPesquisar_Click();
    void SSTab1_Click(int aba);
    void voltaPara(QWidget* campo, int aba);

    MontaPasta m_montaPasta;
    QString m_sObjeto;
    MascaraPeriodo m_mascara = MascaraPeriodo::Dias;
    bool m_primeiraAtivacao = true;
    int m_abaAnterior = 0;

    QTabWidget* m_SSTab1;
    QFrame* m_fraTab0;
    QFrame* m_fraTab1;
    QLineEdit* m_txtNumero;
    QLineEdit* m_MskDataInicial;
    QLineEdit* m_MskDataFinal;
    QLabel* m_lblMasc1;
    QLabel* m_lblMasc2;
    QLineEdit* m_txtMatricula;
    QLineEdit* m_txtNome;
    QPushButton* m_cmdPesquisar;
    QPushButton* m_cmdCancelar;
};

} // namespace zub
