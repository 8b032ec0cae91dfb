// The line dialog of an emergency-care note on the line dialog protocol (DialogoLinhaNota): the
// note's header shown in its upper frame; the name, beneficiary number, day, care code,
// quantity, the material-and-medicine value (open only for a code of the "HonMtMd" list) and
// the executing provider's CNPJ/CPF; checked by CriticaProntoAtendimento.
#pragma once

#include "program/notes/NotaProntoAtendimento.h"
#include "program/notes/forms/DialogoLinhaNota.h"

class QLabel;
class QLineEdit;

namespace zub {

class frmProntoAtendimentoM2 : public DialogoLinhaNota {
    Q_OBJECT
public:
    // The header's list and its period, number, total and material-and-medicine texts.
    frmProntoAtendimentoM2(QWidget* pai, ListaLinhas& linhas, const QString& mesAno, const QString& numero,
                           const QString& total, const QString& totalMatMed);

protected:
    Recusas valida() override;
    void preencheCampos() override;
    QStringList colunasDigitadas() override;
    int sequencia() const override;
    void preparaNova() override;
    void linhaGravada() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    LinhaProntoAtendimento linhaDigitada() const;
    void codigoMudou();

    QString m_mesAno, m_numero, m_total, m_totalMatMed;
    QLineEdit* m_fraMesAno;
    QLineEdit* m_fraNumero;
    QLineEdit* m_fraTotalNota;
    QLabel* m_lbltotalMatMed;
    QLineEdit* m_txtNrSeq;
    QLineEdit* m_txtNome;
    QLineEdit* m_txtMatricula;
    QLineEdit* m_txtDia;
    QLineEdit* m_txtCodigoAtend;
    QLineEdit* m_txtQuantidade;
    QLineEdit* m_txtValorMatMed;
    QLineEdit* m_txtCGC;
};

} // namespace zub
