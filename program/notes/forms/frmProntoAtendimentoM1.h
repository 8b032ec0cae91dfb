// "Pronto Atendimento": the header window of an emergency-care note on the note editing frame
// (JanelaNota), with two pages ("&Geral": period, number, the note's total and the
// material-and-medicine value the lines add up to; "Referência&s": the lines). Lines are
// typed in frmProntoAtendimentoM2; the material-and-medicine value follows the list after
// every line action.
#pragma once

#include "program/notes/NotaProntoAtendimento.h"
#include "program/notes/forms/JanelaNota.h"

class QLabel;
class QTabWidget;

namespace zub {

class frmProntoAtendimentoM1 : public JanelaNota {
    Q_OBJECT
public:
    explicit frmProntoAtendimentoM1(QWidget* pai = nullptr);

    static void Mostra(QWidget* pai, bool inclusao, qint64 lote);

protected:
    bool carregaNota() override { return CarregaProntoAtendimento(m_nota); }
    Recusas gravaNota() override { return GravaProntoAtendimento(m_nota); }
    const RegrasNota& regras() const override { return RegrasProntoAtendimento(); }
    Recusas podeAdicionar() const override { return PodeAdicionarLinhaProntoAtendimento(m_nota); }
    bool abreLinha(bool inclusao) override;
    void mostraValores() override;
    void copiaCampos() override;
    void linhasMudaram() override;

private:
    QTabWidget* m_abas;
    QLineEdit* m_txtTotalNota;
    QLabel* m_lbltotalMatMed;
};

} // namespace zub
