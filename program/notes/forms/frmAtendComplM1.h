// The header window of a complementary-care note ("Inclusão de Atendimentos Complementares" /
// "Alteração de Atendimentos Complementares") on the note editing frame (JanelaNota), with two
// pages ("&Geral": period, number, the material-and-medicine value and the note's total, both
// typed; "Referência&s": the lines, typed in frmAtendComplM2 with their PDF files).
#pragma once

#include "program/notes/NotaAtendComplementar.h"
#include "program/notes/forms/JanelaNota.h"

class QTabWidget;

namespace zub {

class frmAtendComplM1 : public JanelaNota {
    Q_OBJECT
public:
    explicit frmAtendComplM1(QWidget* pai = nullptr);

    static void Mostra(QWidget* pai, bool inclusao, qint64 lote);

protected:
    const RegrasNota& regras() const override { return RegrasAtendComplementar(); }
    Recusas podeAdicionar() const override { return PodeAdicionarLinhaAtendComplementar(m_nota); }
    bool abreLinha(bool inclusao) override;
    void mostraValores() override;
    void copiaCampos() override;

private:
    QTabWidget* m_abas;
    QLineEdit* m_txtMatMed;
    QLineEdit* m_txtTotalNota;
};

} // namespace zub
