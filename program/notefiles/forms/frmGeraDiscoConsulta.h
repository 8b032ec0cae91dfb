// The consultation generation window: the month and year, the notes of that month with a
// check box each (pre-marked from the folder's selection when it opens), the path of the
// file, and "Gerar", which writes and validates the file in the progress window, shows the
// outcome, offers the critique report and refreshes the consultation folder.
#pragma once

#include "program/notefiles/DiscoConsulta.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace zub {

class frmMDI;

class frmGeraDiscoConsulta : public QDialog {
    Q_OBJECT
public:
    // `mdi` gives the active folder and refreshes the consultation folder; may be null.
    explicit frmGeraDiscoConsulta(frmMDI* mdi, QWidget* pai = nullptr);

    // The folder action "Gerar Arquivo": loads the window and shows it modally.
    static void Mostra(frmMDI* mdi, QWidget* pai);

    // The writer's and critique's state, which the progress window runs.
    DiscoConsulta disco;

    void MontaListView();
    void cmdGerar_Click();

    QComboBox* cboMes;
    QComboBox* cboAno;
    QTreeWidget* lvwGeraDisco;
    QPushButton* cmdMarcar;
    QPushButton* cmdDesmarcar;
    QLabel* lblCaminho;
    QPushButton* cmdGerar;
    QPushButton* cmdCancelar;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Carrega();
    void MarcaTodas(bool marcar);
    // The marks of the list into the writer's items.
    void CopiaItens();

    frmMDI* m_mdi;
    bool m_primeiraAtivacao = false;
    bool m_descarregaNaAtivacao = false;
};

} // namespace zub
