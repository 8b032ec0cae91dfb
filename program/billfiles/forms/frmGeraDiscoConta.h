// The bill generation window, hospital or ambulatory by its iTipo: the month and year, the
// bills of that period with a check box each (pre-marked from the folder's selection when it
// opens), the path of the file, and "Gerar", which writes and validates the file in the
// progress window, asks the outcome, offers the critique report and moves the sent bills'
// folder items to "Enviado".
#pragma once

#include "program/billfiles/DiscoConta.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace zub {

class frmMDI;

class frmGeraDiscoConta : public QDialog {
    Q_OBJECT
public:
    // `mdi` gives the active folder and the bill folders; may be null. An empty caption gives
    // the kind's own.
    frmGeraDiscoConta(frmMDI* mdi, int iTipo, const QString& legenda = {}, QWidget* pai = nullptr);

    // The folder action "Gerar Arquivo": loads the window and shows it modally.
    static void Mostra(frmMDI* mdi, QWidget* pai, int iTipo, const QString& legenda);

    // The writer's and critique's state, which the progress window runs.
    DiscoConta disco;

    void MontaListView();
    void cmdGerar_Click();
    // "Geração de Arquivo de Hospitalar" / "... Ambulatorial": the title of its messages.
    QString tituloGeracao() const;

    QComboBox* cboMes;
    QComboBox* cboAno;
    QTreeWidget* lvwGeraDiscoCons;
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
    void CopiaItens();
    void MarcaEnviadas(const QSet<QString>& textos);
    QString nomePasta() const;

    frmMDI* m_mdi;
    bool m_primeiraVez = false;
    bool m_sair = false;
};

} // namespace zub
