// "Opções": the configuration database path, the installation's folders and the address of the
// web gateway (audit and appeal lists). OK opens a
// changed configuration database at once (keeping the previous one when it cannot be
// opened), checks the folders, sets the globals and writes "gerenciador.txt". With no
// configuration database in use, "Cancelar" ends the program.
#pragma once

#include "program/providers/Opcoes.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zub {

class frmOpcoes : public QDialog {
    Q_OBJECT
public:
    explicit frmOpcoes(QWidget* pai = nullptr);

    static void Mostra(QWidget* pai);

    QLineEdit* txtCaminhoBD;
    QLabel* lblPrestadorAtual;
    QLineEdit* txtBDPrestador;
    QLineEdit* txtCaminhoSMH;
    QLineEdit* txtPastaPDF;
    QLineEdit* txtPastaAuditoria;
    QLineEdit* txtPastaRecursoEletronico;
    QLineEdit* txtPastaSistema;
    QLineEdit* txtPastaNubrixel;
    // The web gateway of the audit and appeal lists.
    QLineEdit* txtEnderecoServicoWeb;

    void cmdOK_Click();
    void cmdCancelar_Click();
    void Command2_Click();

protected:
    void reject() override { cmdCancelar_Click(); }

private:
    void preenche();
    void escolhePasta(QLineEdit* campo, const QString& titulo, const QString& guardada);
    void escolheBanco();
    void aplicaRecusa(const Recusa& r);
    // The main window's caption and appeal tool follow the provider now open.
    static void AtualizaPrincipal();

    QString m_referencia; // the database path in force
    QList<QWidget*> m_linhaRecurso;
};

} // namespace zub
