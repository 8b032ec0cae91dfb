// The billing-file transmission: the kind chooser (frmLaudosOnlineTipoArquivo), the window that
// lists the billing files of the kind, re-validates the one picked in the progress window, checks
// its PDFs and sends it (frmLaudosOnlineTransmitir), and the six-page help
// (frmLaudosOnlineAjuda).
#pragma once

#include "program/core/progresso/Progresso.h"

#include <QDialog>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace zub {

// Runs `validacao` in the progress window, validating only; true when it ran to its end and
// found the file clean (never an earlier run's outcome).
bool CriticaNaJanelaDeProgresso(QWidget* dono, const std::function<ResultadoCritica(Progresso&)>& validacao);

// The critique report of a billing file in the report window, modally.
void MostraRelatorioCritica(QWidget* pai, const QString& caption, const QString& modelo);

class frmLaudosOnlineTipoArquivo : public QDialog {
    Q_OBJECT
public:
    explicit frmLaudosOnlineTipoArquivo(QWidget* pai = nullptr);
    // The main window's tool "transmissaoZUB": the chooser, then the transmission window.
    static void Mostra(QWidget* pai);

    QRadioButton* opt35;
    QRadioButton* opt55;
    QRadioButton* opt75;
    QRadioButton* opt85;

private:
    void cmdOK_Click();
};

class frmLaudosOnlineTransmitir : public QDialog, public TrabalhoProgresso {
    Q_OBJECT
public:
    explicit frmLaudosOnlineTransmitir(QWidget* pai = nullptr);
    static void Mostra(QWidget* pai);

    QString nomeForm() const override { return QStringLiteral("frmLaudosOnlineTransmitir"); }

    // Lists the PDFs the picked file names, tests them, and enables Transmit when all pass.
    void verificaArquivosPDF();
    // The file picked and validated, to be sent by Transmit; empty when none.
    const QString& arquivoAprovado() const { return m_aprovado; }

    QLabel* Label1;
    QListWidget* File1;
    QLabel* lblArquivosEm;
    QLabel* Label2;
    QTreeWidget* lvwPDF;
    QLabel* lblContaArquivos;
    QLabel* Label4;
    QLabel* Label5;
    QFrame* frmAguarde;
    QLabel* lblMensagem;
    QPushButton* cmdTransmitir;
    QPushButton* Command2;

private:
    void File1_Click();
    void cmdTransmitir_Click();
    void ocupado(bool sim, const QString& mensagem);
    void escolhe();

    QString m_aprovado;
    QString m_pastaEscolha;
};

class frmLaudosOnlineAjuda : public QDialog {
    Q_OBJECT
public:
    explicit frmLaudosOnlineAjuda(QWidget* pai = nullptr);
    static void Mostra(QWidget* pai);

    int pagina() const { return m_pagina; }
    QLabel* lblPagina;

private:
    void mostraPagina(int p);

    int m_pagina = 0;
    QList<QWidget*> m_paginas;
};

} // namespace zub
