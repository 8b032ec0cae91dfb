// The provider fields shared by the current provider's form and the local-mode provider
// dialog: name, code, type, CPF or CNPJ, telephone, person responsible, address and city, with
// their limits, key filters and what each does when entered (its text selected) and left
// (name formatting, the code zero-filled and looked up, the document and the telephone
// formatted).
#pragma once

#include "program/core/TabelaCampos.h"
#include "program/providers/RegrasPrestador.h"

#include <QObject>
#include <functional>

class QBoxLayout;
class QComboBox;
class QDialog;
class QFormLayout;
class QPushButton;
class QLineEdit;
class QWidget;

namespace zub {

class CamposPrestador : public QObject {
    Q_OBJECT
public:
    // `codigoExiste` answers whether a code left in the code field is already registered.
    CamposPrestador(QWidget* form, QFormLayout* layout, std::function<bool(const QString&)> codigoExiste);

    // Fills the type list (the entry's data is the code).
    void defineTipos(const QList<TipoPrestadorOpcao>& tipos);
    const QList<TipoPrestadorOpcao>& tipos() const { return m_tipos; }

    void preenche(const FichaPrestador& f);
    // What the fields hold.
    FichaPrestador ficha() const;
    // OK's first step: the name trimmed, the code zero-filled.
    void normaliza();
    // The fields in their tab order.
    QList<QWidget*> todos() const;
    // After the first showing: the name's trimmed length selected, the focus on the first field.
    void selecionaNome();

    QLineEdit* txtNome;
    QLineEdit* txtNumero;
    QComboBox* cboTipoPrest;
    QLineEdit* txtCGC;
    QLineEdit* txtTelefone;
    QLineEdit* txtRespInfo;
    QLineEdit* txtEndereco;
    QLineEdit* txtCidade;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void saiDoCodigo();

    QWidget* m_form;
    std::function<bool(const QString&)> m_codigoExiste;
    QList<TipoPrestadorOpcao> m_tipos;
};

// The two buttons of a provider window, at the right end of `linha`: the first is the default
// button ("OK", "&Sim"), the second the one Esc reaches ("Cancelar", "&Não").
std::pair<QPushButton*, QPushButton*> BotoesConfirmacao(QWidget* pai, QBoxLayout* linha,
                                                        const QString& texto1, const char* nome1,
                                                        const QString& texto2, const char* nome2);

// The row of "OK" (cmdOK) and "Cancelar" (cmdCancelar) added at the bottom of `principal`.
std::pair<QPushButton*, QPushButton*> LinhaOkCancelar(QWidget* pai, QBoxLayout* principal);

// Shows a provider window modally once `carrega` filled it (a failed filling closes it unseen),
// then lets the folders follow the current provider's type, whatever way it closed.
void MostraJanelaPrestador(QDialog& janela, const std::function<bool()>& carrega);

// The field table of the provider fields.
const TabelaCampos& TabelaCamposPrestador();

} // namespace zub
