// The note editing frame's header window, shared by the three note kinds: the period and number
// boxes, the line list with "&Adicionar...", "&Editar..." and "&Remover", the reading of a
// stored note at the first showing, OK's checks (the kind's rule table; its notices shown on
// the way), the save in one transaction and the note's item in its open folder. A kind adds
// its fields, its line dialog and its rules.
#pragma once

#include "program/core/ui/FormularioEdicao.h"
#include "program/notes/EdicaoNota.h"

#include <QHash>

class QLineEdit;
class QTabWidget;
class QTreeWidget;

namespace zub {

class ConstrutorCampos;

class JanelaNota : public FormularioEdicao {
    Q_OBJECT
public:
    // `titulo`: the caption of the messages (and of the window unless the kind sets another);
    // `ajudaNova`/`ajudaGuardada`: the help contexts of a new and of a stored note.
    JanelaNota(const TipoNota& tipo, const QString& titulo, int ajudaNova, int ajudaGuardada, QWidget* pai);

    bool bInclusao = true;
    qint64 lNrLote = 0;

    // Shows the kind's window `J` for a new note (`inclusao`) or for the stored note `lote`.
    template <class J> static void MostraJanela(QWidget* pai, bool inclusao, qint64 lote) {
        J f(pai);
        f.bInclusao = inclusao;
        f.lNrLote = lote;
        f.exec();
    }

    // The note as the window holds it (its list included).
    const NotaEmEdicao& nota() const { return m_nota; }
    int contextoAjuda() const { return m_contextoAjuda; }

    // The buttons' work (public for the tests that drive them).
    void Adicionar();
    void Editar();
    void Remover();

protected:
    // The list with its column headers (after "Ref."), named lvwReferencias, and its label.
    QTreeWidget* criaLista(const QStringList& cabecalhos, QWidget* pai);
    // The list wide enough for all its columns as they are set now.
    void alargaLista();
    // The three list buttons in a row.
    QLayout* criaBotoesLista(QWidget* pai);
    // The row of "OK" and "Cancelar" (the form's buttons).
    QLayout* criaBotoesOK();
    // The two pages of the emergency-care and complementary-care windows: "&Geral" (the given
    // page) and "Referência&s" (the list with its label and buttons). A page brought to the
    // front gives the focus to the period box or to the list.
    QTabWidget* criaAbas(const QString& nome, QWidget* geral, const QStringList& cabecalhos);
    // The window of two pages laid out: the list widened to its columns, the pages above "OK"
    // and "Cancelar", the window at its natural size.
    void concluiAbas(QTabWidget* abas);
    // Shows the kind's line dialog for a new line or for the selected one; true when it changed
    // the list.
    bool executaLinha(class DialogoLinhaNota& d, bool inclusao);
    // The boxes the frame reads: period and number.
    void defineCabecalho(QLineEdit* mesAno, QLineEdit* numero);
    // The same from the period and number boxes the builder made.
    void defineCabecalho(const ConstrutorCampos& campos);
    // A money box of the header: left with an amount, it shows it with two decimals; left with
    // a text typed since that is not an amount, `mensagem` is shown (page `aba` first) and the
    // box gets the focus back, once.
    void defineCaixaValor(QLineEdit* caixa, const QString& mensagem, int aba);

    // The kind's reading and saving (the frame's by default).
    virtual bool carregaNota() { return CarregaNota(m_tipo, m_nota); }
    virtual Recusas gravaNota() { return GravaNota(m_tipo, m_nota); }
    virtual const RegrasNota& regras() const = 0;
    virtual Recusas podeAdicionar() const = 0;
    // Opens the kind's line dialog; true when it changed the list.
    virtual bool abreLinha(bool inclusao) = 0;
    // The header's further boxes from the note (after reading or for a new note) and back.
    virtual void mostraValores() {}
    virtual void copiaCampos();
    // After every line action (the material-and-medicine total of a kind).
    virtual void linhasMudaram() {}
    // The field that gets the focus when the window opens.
    virtual QWidget* focoInicial() const;

    Recusas carrega() override;
    Recusas valida() override;
    Recusas grava() override;
    bool eventFilter(QObject* o, QEvent* e) override;

    void mostraLinhas(int selecionada);
    int linhaSelecionada() const;

    const TipoNota& m_tipo;
    const QString m_titulo;
    NotaEmEdicao m_nota;
    QLineEdit* m_mskMesAno = nullptr;
    QLineEdit* m_txtNumero = nullptr;
    QTreeWidget* m_lvwReferencias = nullptr;

private:
    void abreELista(bool inclusao);
    void deixaCaixaValor(QLineEdit* caixa);

    struct CaixaValor {
        QString mensagem;
        int aba = -1;
        bool digitada = false;
    };
    QHash<QLineEdit*, CaixaValor> m_caixasValor;

    int m_ajudaNova;
    int m_ajudaGuardada;
    int m_contextoAjuda;
};

// A button of the note windows: named, never the default through Enter in a field.
class QPushButton* BotaoNota(const QString& nome, const QString& texto, QWidget* pai);

} // namespace zub
