// The base of the entry forms (notes, bills, providers, tables): a modal dialog over a record
// whose rules live in the logic. The form fills its fields in carrega() at its first
// showing, answers its record's refusals in valida() and saves in grava(); the base does the
// rest the same way for every form:
//   - OK (confirma): nothing changed -> the form closes; otherwise the first refusal of
//     valida() is applied and the form stays open; otherwise grava() runs through the one
//     retry helper (Tenta), so "Repetir" in the error window runs the whole save again, and
//     a refusal found by the save (a duplicate, the change stamp) is applied like the others;
//   - a refusal is applied in the order the forms need: the tab page to the front, the row of
//     a line list selected and scrolled to, the message, the focus to the field, its text
//     selected;
//   - changes of the fields set the changed flag, which the first filling does not;
//   - OK takes the focus before its checks, so the field being left finishes its formatting.
#pragma once

#include "program/core/Recusa.h"

#include <QDialog>
#include <QPointer>

#include <QPushButton>
#include <QTabWidget>

namespace zub {

class FormularioEdicao : public QDialog {
    Q_OBJECT
public:
    explicit FormularioEdicao(QWidget* pai = nullptr);

    // The OK button's work. True when the form was saved (or had nothing to save) and closed.
    bool confirma();

    // Brings the refusal to the user: page, row, message, focus, selection.
    void aplicaRecusa(const Recusa& r);

    bool alterado() const { return m_alterado; }
    void defineAlterado(bool a) { m_alterado = a; }
    // True once carrega() has run to its end.
    bool carregado() const { return m_carregado; }

    // Every change of these fields (text, choice, check, date) sets the changed flag.
    void acompanhaAlteracoes(QWidget* campo);

protected:
    // Fills the fields from the record. A refusal (the record no longer exists) closes the
    // form after showing its message. Errors go to the error window under "Form_Activate";
    // when the user does not repeat, the form closes.
    virtual Recusas carrega() = 0;
    // The record's checks, as the logic answers them; shows nothing.
    virtual Recusas valida() = 0;
    // The save (typically GravaNoBanco). Refusals it finds are applied; errors go to the
    // error window under rotinaGravacao().
    virtual Recusas grava() = 0;
    // Whether OK must check and save; by default when something changed.
    virtual bool precisaGravar() const { return m_alterado; }
    virtual QString rotinaGravacao() const { return QStringLiteral("cmdOK_Click"); }

    // The form's tab widget, for the refusals' pages; none by default.
    void defineAbas(QTabWidget* abas) { m_abas = abas; }
    // OK runs confirma() (and is the default button, so Enter in a field reaches it);
    // Cancelar closes without saving (Esc reaches it too). Before its checks, OK takes the
    // focus, so the field that had it runs its leaving handling (formatting "7" as "007")
    // even when OK was reached with Enter.
    void defineBotoes(QPushButton* ok, QPushButton* cancelar);

    void showEvent(QShowEvent* e) override;

private:
    void primeiraExibicao();
    void focaCampo(const Recusa& r);

    QPointer<QTabWidget> m_abas;
    QPointer<QPushButton> m_ok;
    bool m_alterado = false;
    bool m_carregado = false;
    bool m_primeira = true;
    bool m_preenchendo = false;
};

} // namespace zub
