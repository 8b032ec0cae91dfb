// The bill form: a new hospital or ambulatory bill, or a stored one, typed in four tabs (the
// header, the fee, expense and service lines). The lines live in the bill (Conta) until OK;
// the line forms, opened through the forms registry by name ("frmHonorarios", "frmDespesas",
// "frmServicos", with "bInclusao" and the bill form as their parent), change them through
// lista() and linhaAlterada(). OK checks the header and saves the whole bill in one
// transaction; the bill's folder item is brought up to date after the commit.
#pragma once

#include "program/bills/ConsultasConta.h"
#include "program/bills/Conta.h"
#include "program/core/ui/FormularioEdicao.h"

#include <QDate>
#include <QIcon>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace zub {

namespace datelva {
class ctlDatelva;
}

class frmConta : public FormularioEdicao {
    Q_OBJECT
public:
    // The opening protocol: new bill or the stored bill of a folder item's tag, of kind iTipo
    // (0 hospital, 1 ambulatory).
    frmConta(bool bInclusao, const QString& sChave, int iTipo, QWidget* pai = nullptr);
    ~frmConta() override;

    // Shows the form modally and waits until it closes; true when a bill was saved.
    static bool Mostra(QWidget* pai, bool bInclusao, const QString& sChave, int iTipo);

    bool bInclusao() const { return m_conta.inclusao; }
    int iTipo() const { return m_conta.iTipo; }
    const QString& sChave() const { return m_sChave; }

    // What the line forms use: the kind, the header dates, the lists.
    const TipoConta& tipo() const { return m_conta.tipo(); }
    QDate dataInicio() const;
    QDate dataFinal() const;
    QIcon icone() const { return windowIcon(); }
    ListaLinhas& lista(ListaConta l) { return m_conta.lista(l); }
    // The line of a list that Edit works on (-1: none).
    int linhaSelecionada(ListaConta l) const;
    // A line form changed list `l`: the list is shown again with line `selecionar` chosen, and
    // the bill counts as changed (bSalvar).
    void linhaAlterada(ListaConta l, int selecionar);

    // The bill as the form holds it now (the header read from the fields).
    const Conta& conta();

    // Cancelar, Esc and the close box: after a change, asks before closing.
    void reject() override;

protected:
    Recusas carrega() override;
    Recusas valida() override;
    Recusas grava() override;
    bool precisaGravar() const override { return m_conta.inclusao || alterado(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montaJanela();
    QWidget* montaAbaLinhas(ListaConta l);
    void carregaMotivos();
    void leCabecalho();
    void abaMudou(int aba);
    void mostraLista(ListaConta l, int selecionar = -1);
    void abreLinha(ListaConta l, bool inclusao);
    void removeLinha(ListaConta l);
    void atualizaPasta();

    QString m_sChave;
    Conta m_conta;
    bool m_enchendo = false;
    bool m_motivoVisivel = false;
    QTabWidget* m_abas = nullptr;
    QLineEdit* m_numero = nullptr;
    QLineEdit* m_guia = nullptr;
    QLineEdit* m_cid = nullptr;
    QLineEdit* m_matricula = nullptr;
    QLineEdit* m_nome = nullptr;
    QComboBox* m_motivo = nullptr;
    QLabel* m_rotuloMotivo = nullptr;
    datelva::ctlDatelva* m_inicio = nullptr;
    datelva::ctlDatelva* m_fim = nullptr;
    QPushButton* m_ok = nullptr;
    std::array<QTreeWidget*, 3> m_listas{};
};

// The names of the three line forms, by list.
QString FormularioDaLista(ListaConta l);

} // namespace zub
