// "Informações do Prestador": the four provider data the summary of a billing file prints
// (city, address, person responsible, telephone), asked for one report only. A fresh window
// for every report, so a cancellation never outlives its report; the close box counts as
// "Cancelar".
#pragma once

#include "program/core/ui/FormularioEdicao.h"
#include "program/reports/RelatorioArquivo.h"

class QLineEdit;

namespace zub {

class frmInfoPrest : public FormularioEdicao {
    Q_OBJECT
public:
    explicit frmInfoPrest(QWidget* pai = nullptr);

    QLineEdit* txtCidade;
    QLineEdit* txtEndereco;
    QLineEdit* txtRespInfo;
    QLineEdit* txtTelefone;

    // Shows the window with the fields of `info`; on OK, `info` takes the typed texts and the
    // answer is true; "Cancelar", Esc and the close box answer false.
    static bool Pede(relatorios::InfoPrestador& info);

protected:
    Recusas carrega() override;
    Recusas valida() override;
    Recusas grava() override;
    bool precisaGravar() const override { return true; }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    relatorios::InfoPrestador m_info;
};

} // namespace zub
