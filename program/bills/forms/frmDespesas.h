// The expense line form: one expense line of the open bill, numbered by sheet (25 lines each,
// sheets 01 to 99) and sequence. The Brasíndice code and the unit of measure are open only
// for the expense code 701; "Consulta BrasIndice" opens the Brasíndice browser
// ("frmBrasindice") through the forms registry, which reads and writes this form's
// "txtBrasindi" (the request's parent is this form; "txtBrasindi" and "habilitado" give its
// text and whether it is open).
#pragma once

#include "program/bills/forms/FormularioLinha.h"

namespace zub {

// The page that publishes the units-of-measure table, named by the "?" button's message.
inline const QString EnderecoTabelaUnidades = QStringLiteral("http://www.zub.com.br");

class frmDespesas : public FormularioLinha {
    Q_OBJECT
public:
    // Reads the urgency list of the bill's kind and the units of measure (errors go on to the
    // caller).
    explicit frmDespesas(frmConta* conta);

    // The code-701 switch: the Brasíndice code and the unit open (window colour) or closed
    // (button-face colour); their contents stay.
    void habilitaBrasindice(bool sim);

protected:
    QString legenda(bool inclusao) const override;
    void preencheDe(const QStringList& celulas) override;
    void limpa(bool continuacao) override;
    Recusas critica(QStringList& celulas, const QString& posicao) override;

private:
    void consultaBrasindice();
    void ajudaUnidade();

    QLineEdit* m_dias = nullptr;
    QLineEdit* m_ocorr = nullptr;
    QLineEdit* m_codigo = nullptr;
    QLineEdit* m_valor = nullptr;
    QComboBox* m_urgencia = nullptr;
    QLineEdit* m_brasindice = nullptr;
    QComboBox* m_unidade = nullptr;
    QLineEdit* m_cgc = nullptr;
};

} // namespace zub
