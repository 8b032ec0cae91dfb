// The manual inclusion of one Brasíndice code, opened by the browser's "Incluir novo código";
// accepted when the inclusion was written (the browser then fills its lists again).
#pragma once

#include "program/tables/InclusaoBrasindice.h"

#include <QDialog>

class QLineEdit;

namespace zub {

class frmBrasindiceInclui : public QDialog {
    Q_OBJECT
public:
    explicit frmBrasindiceInclui(QWidget* pai = nullptr);

private:
    void consultaMedicamento();
    void consultaApresentacao();
    void ok();

    InclusaoBrasindice m_inclusao;
    bool m_medicamentoMudou = false;
    bool m_apresentacaoMudou = false;
    QLineEdit* txtCodigoLaboratorio;
    QLineEdit* txtCodigoMedicamento;
    QLineEdit* txtDescricaoMedicamento;
    QLineEdit* txtCodigoApresentacao;
    QLineEdit* txtDescricaoApresentacao;
};

} // namespace zub
