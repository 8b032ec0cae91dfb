// "Consulta Médica": the header window of a consultation note, the first window of the note
// editing frame. The opener sets bInclusao (and lNrLote for a stored note) and shows it
// modally; the lines are typed in frmConsultaM2 and kept in the window's list until OK, which
// checks the note (RegrasConsulta), saves it in one transaction and updates the note's item in
// the folder "ConsultaMedica".
#pragma once

#include "program/core/ui/FormularioEdicao.h"
#include "program/notes/NotaConsulta.h"

class QLineEdit;
class QTreeWidget;

namespace zub {

class frmConsultaM1 : public FormularioEdicao {
    Q_OBJECT
public:
    explicit frmConsultaM1(QWidget* pai = nullptr);

    bool bInclusao = true;
    qint64 lNrLote = 0;

    // The note as the window holds it (its list included).
    const NotaEmEdicao& nota() const { return m_nota; }
    // The help context: 19 for a new note, 39 for a stored one.
    int contextoAjuda() const { return m_contextoAjuda; }

    // The buttons' work (public for the tests that drive them).
    void Adicionar();
    void Editar();
    void Remover();

    // Opens the window for the request of the registry of forms.
    static void Mostra(QWidget* pai, bool inclusao, qint64 lote);

protected:
    Recusas carrega() override;
    Recusas valida() override;
    Recusas grava() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void copiaCampos();
    void mostraLinhas(int selecionada);
    int linhaSelecionada() const;
    void abreLinha(bool inclusao);

    NotaEmEdicao m_nota;
    QLineEdit* m_mskMesAno;
    QLineEdit* m_txtNumero;
    QTreeWidget* m_lvwReferencias;
    int m_contextoAjuda = 19;
};

} // namespace zub
