// The windows of the billing-file reports. frmRelatorioExterno ("Relatório de Arquivo
// Externo "): the user picks a billing file of the billing-file folder; the progress window
// runs its ImportaDados, which loads the file and shows the kind's relation report.
// frmRelatorioResumo ("Resumo de Arquivo Externo "): the same pick; the progress window runs
// its LeDados, which reads the file and shows the summary. Both close after every run.
#pragma once

#include "program/core/progresso/Progresso.h"
#include "program/reports/RelatorioArquivo.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace zub {

// What the two file pickers share: the folder label, the list of "SMH*.*" files of the
// billing-file folder refreshed at every activation, OK and Cancelar.
class EscolhaArquivoSMH : public QDialog, public TrabalhoProgresso {
    Q_OBJECT
public:
    EscolhaArquivoSMH(QWidget* pai, const QString& legenda);

    QLabel* lblArquivosEm;
    QListWidget* File1;
    QPushButton* cmdOK;
    QPushButton* cmdCancelar;

    // Activation: the label, the list, its first entry selected.
    void Form_Activate();
    // OK: checks the choice, then hands the work to the progress window.
    void cmdOK_Click();

protected:
    // From the length test on, for the path already in caminhoArquivoSMH; `tituloVazio` is
    // the title of the message about an empty file. `trabalho` is what the progress window
    // runs (through the error window).
    void iniciaComCaminho(const QString& captionProgresso, const QString& tituloVazio,
                          const std::function<void()>& trabalho);
    virtual void inicia() = 0;
    void showEvent(QShowEvent* e) override;
    // The report window with a request of the logic.
    void mostraRelatorio(const relatorios::PedidoRelatorio& p, bool comDados);
};

class frmRelatorioExterno : public EscolhaArquivoSMH {
    Q_OBJECT
public:
    explicit frmRelatorioExterno(QWidget* pai = nullptr);
    QString nomeForm() const override { return QStringLiteral("frmRelatorioExterno"); }
    void ImportaDados();
    static void Mostra(QWidget* pai);

protected:
    void inicia() override;
};

class frmRelatorioResumo : public EscolhaArquivoSMH {
    Q_OBJECT
public:
    explicit frmRelatorioResumo(QWidget* pai = nullptr);
    QString nomeForm() const override { return QStringLiteral("frmRelatorioResumo"); }
    void LeDados();
    static void Mostra(QWidget* pai);
    // The diskette route: the summary of the file already in caminhoArquivoSMH, without
    // showing this window.
    static void ResumeCaminho(QWidget* pai);

    // Set by the provider-information window's "Cancelar".
    bool bCancel = false;

protected:
    void inicia() override;
};

// The provider-information window ("frmInfoPrest" of the providers' subsystem), which the
// summary opens when the file is another provider's or the provider's data are incomplete.
// Until that subsystem installs it, the summary tells the user that it is not available and
// ends without a report.
void DefineJanelaInfoPrestador(relatorios::PedeInfoPrestador janela);

} // namespace zub
