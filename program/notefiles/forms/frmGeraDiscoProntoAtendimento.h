// frmGeraDiscoProntoAtendimento4
#pragma once

#include "program/notefiles/DiscoProntoAtendimento.h"
#include "program/notefiles/forms/frmGeraDiscoNota.h"

namespace zub {

class frmGeraDiscoProntoAtendimento : public frmGeraDiscoNota {
    Q_OBJECT
public:
    explicit frmGeraDiscoProntoAtendimento(frmMDI* mdi, QWidget* pai = nullptr);

    // The folder action "Gerar Arquivo": loads the window and shows it modally.
    static void Mostra(frmMDI* mdi, QWidget* pai);

    DiscoProntoAtendimento& disco;
};

} // namespace zub
