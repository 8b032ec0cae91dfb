// What the fee, expense and service line forms share: a modal dialog over the bill form that
// types one line of a list, new ("Salvar e Novo", staying open for the next line) or the
// list's selected line ("OK"). It lives as a child of the bill form, so its code lists are
// read once per bill and it closes with the bill form. The positions, limits, formats and
// rows come from the logic (program/bills/LinhaFormulario.h); the check from Criticas.
#pragma once

#include "program/bills/LinhaFormulario.h"
#include "program/core/Recusa.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zub {

class frmConta;

namespace datelva {
class ctlDatelva;
}

class FormularioLinha : public QDialog {
    Q_OBJECT
public:
    FormularioLinha(frmConta* conta, ListaConta lista, const QString& nome);

    // Sets the dialog up for a new line or for the list's selected line and shows it modally.
    // A new line with no room left shows the maximum message and opens nothing.
    void abre(bool inclusao);

    bool bInclusao() const { return m_inclusao; }
    // The position shown for the line.
    QString posicao() const { return TextoPosicao(m_lista, m_posicao); }
    // Some field changed while the dialog was loaded (bAlterado).
    bool bAlterado() const { return m_alterado; }

protected:
    // The kind-dependent parts.
    virtual QString legenda(bool inclusao) const = 0;
    // Fills the fields from a row of the list (an edit).
    virtual void preencheDe(const QStringList& celulas) = 0;
    // Empties the fields for a new line; `continuacao`: after "Salvar e Novo", where the start
    // date and the CNPJ/CPF stay.
    virtual void limpa(bool continuacao) = 0;
    // Runs the line's check on the fields (writing back what it normalises) and answers the
    // row of the line at `posicao`, or the refusal.
    virtual Recusas critica(QStringList& celulas, const QString& posicao) = 0;
    // A new line may be added to a list of `linhas` lines (the fee limit).
    virtual bool cabe(int /*linhas*/) const { return true; }

    // Builds the frame of the position, the fields' grid and the buttons; the subclass then
    // puts its fields into grade() and calls termina().
    QGridLayout* grade() const { return m_grade; }
    void termina(const QList<QWidget*>& ordem);
    // Field helpers: a right-aligned text box with its label at (linha, coluna).
    QLineEdit* caixa(const QString& nome, const QString& rotulo, int linha, int coluna, int largura,
                     int maximo, int filtro);
    QComboBox* combo(const QString& nome, const QString& rotulo, int linha, int coluna, bool editavel);
    datelva::ctlDatelva* data() const { return m_inicio; }
    CampoData campoData() const;
    frmConta* conta() const { return m_conta; }
    // Every change of this field marks the line as changed; focus selects its text.
    void acompanha(QWidget* w);
    // Selects the entry of `c` whose item data is the number of `texto` (none when absent).
    static void selecionaPorDado(QComboBox* c, const QString& texto);
    // On leaving a combo without a chosen entry: the entry whose number is the text's.
    static void escolhePeloTexto(QComboBox* c);
    static QStringList Entradas(const QComboBox* c);
    void preenche(QComboBox* c, const QList<CodigoLista>& codigos);
    // The leaving formats: the code in eight digits, the money, the CNPJ/CPF mask, the
    // combos' entry of a typed code (any of them may be null).
    void formatosAoSair(QLineEdit* codigo, QLineEdit* valor, QLineEdit* cgc, const QList<QComboBox*>& combos);
    // A code combo as the checks see it, and what the check normalised written back.
    static CaixaCodigo Caixa(const QComboBox* c);
    static void DevolveCaixa(QComboBox* c, const CaixaCodigo& k);
    // Only digits may be typed into the combo's edit field.
    static void SoDigitos(QComboBox* c);
    // What leaving the field does (its format, the entry of a typed code).
    void aoSair(QWidget* w, std::function<void()> f);

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void prepara();
    void salvarENovo();
    bool salvar();
    void maximo();
    // The field with its right-aligned label at (linha, coluna), its changes followed.
    void poe(QWidget* c, const QString& rotulo, int linha, int coluna);
    void mostraPosicao();
    void aplica(const Recusa& r);

    frmConta* m_conta;
    ListaConta m_lista;
    bool m_inclusao = true;
    bool m_alterado = false;
    bool m_enchendo = false;
    PosicaoLinha m_posicao;
    QLabel* m_lblFolha = nullptr;
    QLabel* m_lblSeq = nullptr;
    datelva::ctlDatelva* m_inicio = nullptr;
    QGridLayout* m_grade = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_cancelar = nullptr;
    QHash<QObject*, std::function<void()>> m_aoSair;
};

} // namespace zub
