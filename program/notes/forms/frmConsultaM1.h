// "Consulta Médica": the header window of a consultation note, the first window of the note
// editing frame (JanelaNota). The opener sets bInclusao (and lNrLote for a stored note) and
// shows it modally; the lines are typed in frmConsultaM2 and kept in the window's list until
// OK, which checks the note (RegrasConsulta), saves it in one transaction and updates the
// note's item in the folder "ConsultaMedica".
#pragma once

#include "program/notes/NotaConsulta.h"
#include "program/notes/forms/JanelaNota.h"

namespace zub {

class frmConsultaM1 : public JanelaNota {
    Q_OBJECT
public:
    explicit frmConsultaM1(QWidget* pai = nullptr);

    // Opens the window for the request of the registry of forms.
    static void Mostra(QWidget* pai, bool inclusao, qint64 lote);

protected:
    const RegrasNota& regras() const override { return RegrasConsulta(); }
    Recusas podeAdicionar() const override { return PodeAdicionarLinha(m_nota); }
    bool abreLinha(bool inclusao) override;
    QWidget* focoInicial() const override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace zub
