// The note editing frame's header window, shared by the three note kinds: the period and number
// boxes, the line list with "&Adicionar...", "&Editar..." and "&Remover", the reading of a
// stored note at the first showing, OK's checks (the kind's rule table; its notices shown on
// the way), the save in one transaction and the note's item in its open folder. A kind adds
// its fields, its line dialog and its rules.
#pragma once

#include "program/core/ui/FormularioEdicao.h"
#include "program/notes/EdicaoNota.h"

class QLineEdit;
class QTreeWidget;

namespace zub {

class JanelaNota : public FormularioEdicao {
    Q_OBJECT
public:
    // `titulo`: the caption of the messages (and of the window unless the kind sets another);
    // `ajudaNova`/`ajudaGuardada`: the help contexts of a new and of a stored note.
    JanelaNota(const TipoNota& tipo, const QString& titulo, int ajudaNova, int ajudaGuardada, QWidget* pai);

    bool bInclusao = true;
    qint64 lNrLote = 0;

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
    // The three list buttons in a row.
    QLayout* criaBotoesLista(QWidget* pai);
    // The boxes the frame reads: period and number.
    void defineCabecalho(QLineEdit* mesAno, QLineEdit* numero);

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

    int m_ajudaNova;
    int m_ajudaGuardada;
    int m_contextoAjuda;
};

// A button of the note windows: named, never the default through Enter in a field.
class QPushButton* BotaoNota(const QString& nome, const QString& texto, QWidget* pai);

} // namespace zub
