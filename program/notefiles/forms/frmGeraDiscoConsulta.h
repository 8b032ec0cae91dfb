// frmGeraDiscoConsulta4
#pragma once

#include "program/notefiles/DiscoConsulta.h"
#include "program/notefiles/forms/frmGeraDiscoNota.h"

namespace zub {

class frmGeraDiscoConsulta : public frmGeraDiscoNota {
    Q_OBJECT
public:
    explicit frmGeraDiscoConsulta(frmMDI* mdi, QWidget* pai = nullptr);

    // The folder action "Gerar Arquivo": loads the window and shows it modally.
    static void Mostra(frmMDI* mdi, QWidget* pai);

    DiscoConsulta& disco;
};

} // namespace zub
