// The PDF association: the file-choice window (frmSelecionaArquivo), which validates a ".035"
// file in the progress window before the association window (frmAssociaPDF) opens over it with
// the file's exams and the PDF folder's files, and the association's help (frmAssociaPDFAjuda).
// The association itself is the model AssociacaoPDF of the logic library.
#pragma once

#include "program/core/progresso/Progresso.h"
#include "program/transmission/AssociacaoPDF.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zub {

class frmSelecionaArquivo : public QDialog, public TrabalhoProgresso {
    Q_OBJECT
public:
    explicit frmSelecionaArquivo(QWidget* pai = nullptr);
    // The main window's tool "associarPDF".
    static void Mostra(QWidget* pai);

    QString nomeForm() const override { return QStringLiteral("frmSelecionaArquivo"); }
    QString arquivoEscolhido() const { return m_arquivoDialogo; }

    QLineEdit* txtNomeArquivo;

private:
    void cmdBuscaArquivo_Click();
    void cmdOK_Click();
    void ok();

    QString m_arquivoDialogo;
};

class frmAssociaPDF : public QDialog {
    Q_OBJECT
public:
    // Loads the lists of the file `caminho` and of the PDF folder.
    frmAssociaPDF(const QString& caminho, QWidget* pai = nullptr);
    // Shows it modally; nothing when the user chose not to go on while loading.
    static void Mostra(const QString& caminho, QWidget* pai);

    bool recusada() const { return m_recusada; }
    const AssociacaoPDF& associacao() const { return m_a; }
    // The tree items of the entries (tests, screenshots).
    QTreeWidgetItem* itemExame(int i) const { return m_itensExame.value(i); }
    QTreeWidgetItem* itemPDF(int j) const { return m_itensPDF.value(j); }

    QTreeWidget* TV1;
    QTreeWidget* TV2;
    QCheckBox* chkMesmaMatricula;
    QLabel* lblContaExames;
    QLabel* lblContaPDF;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void atualiza();
    void TV1_NodeCheck(QTreeWidgetItem* item);
    void TV2_NodeCheck(QTreeWidgetItem* item);
    void Command8_Click();
    void Command7_Click();

    AssociacaoPDF m_a;
    bool m_recusada = false;
    bool m_atualizando = false;
    QList<QTreeWidgetItem*> m_itensExame;
    QList<QTreeWidgetItem*> m_itensPDF;
};

class frmAssociaPDFAjuda : public QDialog {
    Q_OBJECT
public:
    explicit frmAssociaPDFAjuda(QWidget* pai = nullptr);
};

} // namespace zub
