// The line dialog of a consultation note ("Inclusão de Lançamento" / "Edição de Lançamento") on
// the line dialog protocol (DialogoLinhaNota): the name, the beneficiary number and the day,
// checked by CriticaConsulta against the header's period as the dialog opened with it.
#pragma once

#include "program/notes/NotaConsulta.h"
#include "program/notes/forms/DialogoLinhaNota.h"

class QLabel;
class QLineEdit;

namespace zub {

class frmConsultaM2 : public DialogoLinhaNota {
    Q_OBJECT
public:
    // The header's list, period text and number text, as they stand when the dialog opens.
    frmConsultaM2(QWidget* pai, ListaLinhas& linhas, const QString& mesAno, const QString& numero);

protected:
    Recusas valida() override;
    void preencheCampos() override;
    QStringList colunasDigitadas() override { return linhaDigitada().colunas(); }
    int sequencia() const override;
    void preparaNova() override;

private:
    LinhaConsulta linhaDigitada() const;

    QString m_mesAno;
    QString m_numero;
    QLabel* m_lblMesano;
    QLabel* m_lblNumero;
    QLineEdit* m_txtNrSeq;
    QLineEdit* m_txtNome;
    QLineEdit* m_txtMatricula;
    QLineEdit* m_txtDia;
};

// A bordered label of a line dialog's frame (the header's values shown, never typed).
class QLabel* MolduraNota(const QString& nome, QWidget* pai);
// The read-only line number box of a line dialog.
QLineEdit* SequenciaNota(QWidget* pai);
// The line number shown as a bordered label (lblSeq).
class QLabel* MolduraNotaSequencia(QWidget* pai);

} // namespace zub
