// The line dialog protocol the three note kinds share: opened by the header window over its
// line list for a new line (bInclusao, iProxSeq, iNrMaxSeq) or for its selected line; "Salvar
// e Novo" (OK when editing) checks the line and writes it straight into the list, then
// prepares the next one until the list is full; "Cancelar", Escape and the close box ask
// whether to save a new line that was typed in. Nothing reaches the database here. A kind adds
// its fields, its check and its list columns.
#pragma once

#include "program/core/ui/FormularioEdicao.h"
#include "program/notes/ListaLinhas.h"

class QLineEdit;
class QPushButton;

namespace zub {

class DialogoLinhaNota : public FormularioEdicao {
    Q_OBJECT
public:
    // `titulo`: the title of the cancel question; the captions of a new and of an edited line.
    DialogoLinhaNota(QWidget* pai, ListaLinhas& linhas, const QString& titulo, const QString& legendaInclusao,
                     const QString& legendaEdicao);

    bool bInclusao = true;
    // The number of the next new line; every saved line makes it its own number + 1.
    int iProxSeq = 1;
    // The most lines the note may hold.
    int iNrMaxSeq = 30;
    // The edited line's row in the list.
    int linha = -1;

    // True once a line was added, or an edited line saved after a field was typed in.
    bool alterouLista() const { return m_alterouLista; }

    // The buttons' work (public for the tests that drive them).
    void SalvarNovo();
    void Cancelar();

protected:
    // The two buttons, in a row ("Salvar e Novo" the default one).
    QLayout* criaBotoes();
    // The name box, rewritten by FormataTexto when it is left.
    void defineNome(QLineEdit* nome) { m_txtNome = nome; }
    // Selects the whole text of these boxes when they get the focus; changes set the changed flag.
    void acompanha(const QList<QWidget*>& campos);

    // The kind's fields from the list's line (edit) or empty (new), then the focus.
    virtual void preencheCampos() = 0;
    // The list's values of the line as typed; called once the check has passed.
    virtual QStringList colunasDigitadas() = 0;
    // The line's number shown.
    virtual int sequencia() const = 0;
    // After "Salvar e Novo" of a new line: the fields for the next one (iProxSeq is set).
    virtual void preparaNova() = 0;
    // After a line was written into the list.
    virtual void linhaGravada() {}

    Recusas carrega() override;
    Recusas grava() override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    ListaLinhas& m_linhas;
    QPushButton* m_cmdSalvarNovo = nullptr;
    bool m_fechando = false;

private:
    bool Salvar();

    QString m_titulo;
    QString m_legendaInclusao;
    QString m_legendaEdicao;
    QLineEdit* m_txtNome = nullptr;
    bool m_alterouLista = false;
};

} // namespace zub
