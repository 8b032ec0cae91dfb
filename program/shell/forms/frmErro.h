// The error window: shows an unexpected failure with its context and lets the user repeat the
// failed step, print an error sheet or give up. One instance for the whole program, hidden
// between errors.
#pragma once

#include "plataforma/Dialogos.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zub {

class frmErro : public QDialog {
    Q_OBJECT
public:
    explicit frmErro(QWidget* pai = nullptr);

    // True only after "Repetir".
    bool bRepetir = false;

    // Sets the seven boxes, in the order of the window.
    void preenche(const DadosErro& d);
    // Prints the error sheet on a printer the user chooses.
    void imprime();

    // The one instance, created on first use.
    static frmErro& instancia();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void ativa();

    QLineEdit* txtForm;
    QLineEdit* txtRotina;
    QLineEdit* txtCodigo;
    QPlainTextEdit* txtDescricao;
    QPlainTextEdit* txtSql;
    QPlainTextEdit* txtArquivoLinha;
    QPlainTextEdit* txtArquivoCampo;
    QLabel* Label10;
    QLabel* Label11;
    QPushButton* cmdRepetir;
    QString m_campo;
};

} // namespace zub
