// The line dialog of a consultation note ("Inclusão de Lançamento" / "Edição de Lançamento"):
// one line typed or changed, checked (CriticaConsulta) and written straight into the header
// window's line list; nothing reaches the database here. A new-line dialog stays open through
// "Salvar e Novo" until the list is full; an edit ends with its "OK".
#pragma once

#include "program/core/ui/FormularioEdicao.h"
#include "program/notes/NotaConsulta.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zub {

class frmConsultaM2 : public FormularioEdicao {
    Q_OBJECT
public:
    // The header's list, period text and number text, as they stand when the dialog opens.
    frmConsultaM2(QWidget* pai, ListaLinhas& linhas, const QString& mesAno, const QString& numero);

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
    Recusas carrega() override;
    Recusas valida() override;
    Recusas grava() override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool Salvar();
    void preparaNova();
    LinhaConsulta linhaDigitada() const;

    ListaLinhas& m_linhas;
    QString m_mesAno;
    QString m_numero;
    QLabel* m_lblMesano;
    QLabel* m_lblNumero;
    QLineEdit* m_txtNrSeq;
    QLineEdit* m_txtNome;
    QLineEdit* m_txtMatricula;
    QLineEdit* m_txtDia;
    QPushButton* m_cmdSalvarNovo;
    bool m_alterouLista = false;
    bool m_fechando = false;
};

} // namespace zub
