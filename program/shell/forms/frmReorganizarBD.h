// The progress window of the database reorganisation: shown modally, it runs the
// compaction when it is first shown and can only be left by OK, which is enabled once the
// compaction has returned.
#pragma once

#include "program/core/bd/Reorganiza.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zub {

class frmReorganizarBD : public QDialog, public JanelaReorganizacao {
    Q_OBJECT
public:
    explicit frmReorganizarBD(QWidget* pai = nullptr);

    // The main window's tool "ReorganizaBD": asks first, then shows the window modally.
    static void PerguntaEReorganiza(QWidget* pai);

    QString nome() const override { return objectName(); }
    void progresso(int valor) override;
    void situacao(const QString& texto) override;
    void habilitaOK() override;
    // The situation text as given, without the break marks of its display.
    const QString& textoSituacao() const { return m_situacao; }

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Ativa();

    QProgressBar* m_pgbReorganiza;
    QLabel* m_lblSituacao;
    QPushButton* m_cmdOK;
    QString m_situacao;
    bool m_ativado = false;
    bool m_terminado = false;
};

} // namespace zub
