// "Parametrização": the installation's parametrisation and the current provider's report look
// and appeal switch, edited in memory over three tabs ("Geral", "Prestador", "Outros") and
// written by OK in one transaction; "Cancelar" and the close box write nothing.
#pragma once

#include "program/core/ui/FormularioEdicao.h"
#include "program/providers/Parametrizacao.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zub {

class frmConfigura : public FormularioEdicao {
    Q_OBJECT
public:
    explicit frmConfigura(QWidget* pai = nullptr);

    static void Mostra(QWidget* pai);
    // The main window's appeal tool follows the switch (when there is a main window).
    static void MostraRecurso(bool visivel);

    QTabWidget* ssTab;
    QLineEdit* txtValidConsulta;
    QLineEdit* txtValidPronto;
    QLineEdit* txtValidAtend;
    QLineEdit* txtSeqHosp;
    QLineEdit* txtSeqAmbu;
    QRadioButton* opTipoRelat[2];
    QTreeWidget* lvwPrestador;
    QTreeWidget* tvw;
    QLabel* lblMensagem;
    QListWidget* lstCodigos;
    QCheckBox* chkFazRecursoEletronico;

    void cmdAdicionar_Click();
    void cmdEditar_Click();
    void cmdRemover_Click();
    void tvw_NodeClick(QTreeWidgetItem* no);
    void cmdAdd_Click();
    void cmdEd_Click();
    void cmdDel_Click();

protected:
    Recusas carrega() override;
    Recusas valida() override { return {}; }
    Recusas grava() override;
    bool precisaGravar() const override { return true; }

private:
    void mostraTipos(int selecionado);
    // The list of the selected leaf; nullptr when a group is selected.
    const NoCodigos* noSelecionado() const;
    void mostraCodigos(int linha);

    Parametrizacao m_p;
    QPushButton* m_add;
    QPushButton* m_ed;
    QPushButton* m_del;
};

} // namespace zub
