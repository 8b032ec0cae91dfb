// The generation window every kind of billing file shares, note or bill: the month and year,
// the items of that period with a check box each (pre-marked from the folder's selection when
// it opens), the path of the file, and "Gerar", which writes and validates the file in the
// progress window, shows the outcome, offers the critique report and closes. A kind gives its
// names, its items and folder, its target test and what follows the outcome.
#pragma once

#include "plataforma/Dialogos.h"
#include "program/arquivos/Geracao.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace zub {

class clsItem;
class frmMDI;

// What a kind changes of the frame's look.
struct DesenhoGeracao {
    QString nomeForm;
    QString caption;
    QString nomeLista; // the list's object name
    int larguraMinima = 440;
};

// One item of the window's list: its text, the value its job reads from it (the item's data)
// and its key among the folder's items.
struct ItemGeracao {
    QString texto;
    qint64 dado = 0;
    QString chave;
};

class JanelaGeracao : public QDialog {
    Q_OBJECT
public:
    ~JanelaGeracao() override;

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
    // `mdi` gives the active folder and refreshes folders; may be null.
    JanelaGeracao(frmMDI* mdi, const DesenhoGeracao& desenho, QWidget* pai);
    // Loads the window (the folder's selection, the months, the years, the list) and then
    // follows the period's combos: the last step of the kind's constructor.
    void inicia();
    void showEvent(QShowEvent* e) override;

    // ---- the kind's part ----
    virtual TrabalhoDisco& job() = 0;
    // The year and month of the folder's selected item, as its columns give them.
    virtual void periodoDaPasta(const clsItem& item, QString& ano, QString& mes) const = 0;
    // A failure reading the folder closes the window (else the defaults stand).
    virtual bool fechaSePastaFalha() const { return false; }
    // A window opened only to hold a critique still takes its path on its first activation.
    virtual bool ativaSoParaCritica() const { return false; }
    // The kind's extension ("025", "075"), for the file's name.
    virtual QString extensao() const = 0;
    virtual QStringList anosComItens() = 0;
    virtual QList<ItemGeracao> itensDoPeriodo(int ano, int mes) = 0;
    // The folder whose selection pre-marks the list.
    virtual QString pasta() const = 0;
    // The list into the job: emptied, then each item's text, data and mark in the list's order.
    virtual void limpaItens() = 0;
    virtual void poeItem(const QString& texto, qint64 dado, bool marcado) = 0;
    virtual bool algumMarcado() const = 0;
    // The message when no item is marked.
    virtual void avisaSemItens() = 0;
    // The path of the file the window writes, from the configured one.
    virtual QString completaCaminho(const QString& caminho) const = 0;
    // Tests the target; false after showing why it cannot be written.
    virtual bool destinoAceito(const QString& caminho) = 0;
    // The outcome's message box; Sim opens the critique report.
    virtual Resposta mostraResultado(const ResultadoCritica& r) = 0;
    virtual QString tituloRelatorio() const = 0;
    virtual QString modeloRelatorio() const = 0;
    // After the outcome and the report: refreshes the folder and closes the window as the kind
    // does.
    virtual void depoisDoResultado(const ResultadoCritica& r) = 0;

    frmMDI* m_mdi;

private:
    void Carrega();
    void MarcaTodas(bool marcar);
    // The marks of the list into the job's items, with the month and year.
    void CopiaItens();

    bool m_primeiraAtivacao = false;
    bool m_fechaNaAtivacao = false;
};

} // namespace zub
