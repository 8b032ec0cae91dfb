// The provider type dialog of the parametrisation: adds a type to the form's list or changes
// the selected one (its code then locked). It writes only the in-memory list; the
// parametrisation's OK stores it.
#pragma once

#include "program/core/ui/FormularioEdicao.h"
#include "program/providers/Parametrizacao.h"

class QCheckBox;
class QLineEdit;

namespace zub {

class frmConfigPrestador : public FormularioEdicao {
    Q_OBJECT
public:
    // `indice`: the row changed (ignored when adding).
    frmConfigPrestador(QWidget* pai, Parametrizacao& p, bool inclusao, int indice);

    bool bInclusao;
    // The row written (its index in the list), after OK.
    int indice() const { return m_indice; }

    QLineEdit* txtCodigo;
    QLineEdit* txtDescricao;
    QCheckBox* chkCGC;
    QCheckBox* chkCPF;
    QCheckBox* chk25;
    QCheckBox* chk35;
    QCheckBox* chk55;
    QCheckBox* chk75;
    QCheckBox* chk85;

protected:
    Recusas carrega() override;
    Recusas valida() override;
    Recusas grava() override;
    bool precisaGravar() const override { return true; }

private:
    std::array<QCheckBox*, 7> caixas() const { return {chkCGC, chkCPF, chk25, chk35, chk55, chk75, chk85}; }
    Parametrizacao& m_p;
    int m_indice;
};

} // namespace zub
