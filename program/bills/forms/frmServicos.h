// The service line form: one complementary-service line of the open bill, numbered by sheet
// (23 lines each, sheets 01 to 99) and sequence.
#pragma once

#include "program/bills/forms/FormularioLinha.h"

namespace zub {

class frmServicos : public FormularioLinha {
    Q_OBJECT
public:
    // Reads the urgency list of the bill's kind (errors go on to the caller).
    explicit frmServicos(frmConta* conta);

protected:
    QString legenda(bool inclusao) const override;
    void preencheDe(const QStringList& celulas) override;
    void limpa(bool continuacao) override;
    Recusas critica(QStringList& celulas, const QString& posicao) override;

private:
    QLineEdit* m_dias = nullptr;
    QLineEdit* m_ocorr = nullptr;
    QLineEdit* m_codigo = nullptr;
    QLineEdit* m_valor = nullptr;
    QLineEdit* m_cgc = nullptr;
    QComboBox* m_urgencia = nullptr;
};

} // namespace zub
