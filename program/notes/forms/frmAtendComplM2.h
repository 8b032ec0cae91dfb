// The line dialog of a complementary-care note on the line dialog protocol (DialogoLinhaNota):
// the name, beneficiary number, requester type and CRM/CRO, day, fee code, quantity and the
// PDF file with the exam's result, chosen in the picker frmAtendComplM3 ("&Localizar") from the
// configured PDF folder; checked by CriticaAtendComplementar. Escape and "Limpar o campo"
// empty the file field without closing the dialog.
#pragma once

#include "program/notes/NotaAtendComplementar.h"
#include "program/notes/forms/DialogoLinhaNota.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace zub {

class frmAtendComplM2 : public DialogoLinhaNota {
    Q_OBJECT
public:
    // The header's list and the configured PDF folder.
    frmAtendComplM2(QWidget* pai, ListaLinhas& linhas, const QString& pastaPDF);

    // The buttons' work (public for the tests that drive them).
    void Localizar();
    void LimparCampo();

protected:
    Recusas valida() override;
    void preencheCampos() override;
    QStringList colunasDigitadas() override;
    int sequencia() const override;
    void preparaNova() override;
    void reject() override;

private:
    LinhaAtendComplementar linhaDigitada() const;

    QString m_pastaPDF;
    QLabel* m_lblSeq;
    QLineEdit* m_txtNome;
    QLineEdit* m_txtMatricula;
    QComboBox* m_cboTipoSolicitante;
    QLineEdit* m_txtCrmCro;
    QLineEdit* m_txtDia;
    QLineEdit* m_txtCodigoAtend;
    QLineEdit* m_txtQuantidade;
    QLineEdit* m_txtNomeArquivo;
};

} // namespace zub
