// The note generation window, one frame for the three note kinds: the month and year, the
// notes of that month with a check box each (pre-marked from the folder's selection when it
// opens), the path of the file, and "Gerar", which writes and validates the file in the
// progress window, shows the outcome, offers the critique report and refreshes the folder.
// Each kind gives its values (caption, record type, folder, titles) and its job.
#pragma once

#include "program/notefiles/DiscoNota.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace zub {

class frmMDI;

// What a kind's window changes of the frame.
struct ValoresGeracao {
    QString nomeForm;
    QString caption;
    int tr = 0;
    QString tipo;    // "025", "035", "055"
    QString pasta;   // the folder for pre-marking and refresh
    int digitos = 3; // of a note's number in the list
    // Title of the warning without marked notes and of the target boxes other than "Erro";
    // empty: none for the first, "Unidade Destino" for the others.
    QString tituloAvisos;
    // The path is completed with the file name before the target tests.
    bool completaCaminho = false;
    QString tituloResultado;
    QString captionRelatorio;
    // After the outcome box an outcome 3 keeps the window open and only a clean run refreshes
    // the folder (emergency care); otherwise the folder is refreshed and the window closes.
    bool ficaAbertaNaRecusa = false;
};

class frmGeraDiscoNota : public QDialog {
    Q_OBJECT
public:
    // `mdi` gives the active folder and refreshes the folder; may be null.
    frmGeraDiscoNota(frmMDI* mdi, std::unique_ptr<DiscoNota> disco, const ValoresGeracao& valores,
                     QWidget* pai = nullptr);
    ~frmGeraDiscoNota() override;

    // The writer's and critique's state, which the progress window runs.
    DiscoNota& trabalho() { return *m_disco; }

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
    std::unique_ptr<DiscoNota> m_disco;
    const ValoresGeracao& m_valores;
    bool m_primeiraAtivacao = false;
    bool m_descarregaNaAtivacao = false;
};

// The path of the billing file with its name: `nomArq` appended (after a "/" unless the path
// ends in one) when the path does not end with it already (compared without regard to case).
QString CompletaCaminho(const QString& caminho, const QString& nomArq);

} // namespace zub
