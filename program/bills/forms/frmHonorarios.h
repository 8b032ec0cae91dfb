// The fee line form: one professional-fee line of the open bill, numbered in one running
// sequence up to the bill's limit (the "Sequencia" setting, at most 99).
#pragma once

#include "program/bills/forms/FormularioLinha.h"

namespace zub {

class frmHonorarios : public FormularioLinha {
    Q_OBJECT
public:
    // Reads the code lists and the limit of the bill's kind (errors go on to the caller).
    explicit frmHonorarios(frmConta* conta);

protected:
    QString legenda(bool inclusao) const override;
    void preencheDe(const QStringList& celulas) override;
    void limpa(bool continuacao) override;
    Recusas critica(QStringList& celulas, const QString& posicao) override;
    bool cabe(int linhas) const override { return CabeHonorario(linhas, m_limite); }

private:
    int m_limite = SequenciaMaximaHonorarios;
    QLineEdit* m_dias = nullptr;
    QLineEdit* m_ocorr = nullptr;
    QLineEdit* m_codigo = nullptr;
    QLineEdit* m_cgc = nullptr;
    QLineEdit* m_valor = nullptr;
    QComboBox* m_auxiliar = nullptr;
    QComboBox* m_vias = nullptr;
    QComboBox* m_urgencia = nullptr;
};

} // namespace zub
