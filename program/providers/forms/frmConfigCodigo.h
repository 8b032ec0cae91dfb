// The code dialog of the parametrisation's code lists: adds a code to the selected list
// (zero-filled to the list's width, refused when already there) or changes the description
// and flag of the selected one.
#pragma once

#include "program/core/ui/FormularioEdicao.h"
#include "program/providers/Parametrizacao.h"

class QCheckBox;
class QLineEdit;

namespace zub {

class frmConfigCodigo : public FormularioEdicao {
    Q_OBJECT
public:
    // `entrada`: the code edited (ignored when adding); after OK, the entry typed.
    frmConfigCodigo(QWidget* pai, const NoCodigos& no, const ListaCodigos& lista, bool inclusao,
                    const EntradaCodigo& entrada = {});

    bool bInclusao;
    EntradaCodigo entrada() const { return m_entrada; }

    QLineEdit* txtCodigo;
    QLineEdit* txtDescricao;
    QCheckBox* chkPossui;

protected:
    Recusas carrega() override;
    Recusas valida() override;
    Recusas grava() override;
    bool precisaGravar() const override { return true; }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    const NoCodigos& m_no;
    const ListaCodigos& m_lista;
    EntradaCodigo m_entrada;
};

} // namespace zub
