// frmGeraDiscoAtendimentoComplementar4
#pragma once

#include "program/notefiles/DiscoAtendimentoComplementar.h"
#include "program/notefiles/forms/frmGeraDiscoNota.h"

namespace zub {

class frmGeraDiscoAtendimentoComplementar : public frmGeraDiscoNota {
    Q_OBJECT
public:
    explicit frmGeraDiscoAtendimentoComplementar(frmMDI* mdi, QWidget* pai = nullptr);

    // The folder action "Gerar Arquivo": loads the window and shows it modally.
    static void Mostra(frmMDI* mdi, QWidget* pai);

    DiscoAtendimentoComplementar& disco;
};

} // namespace zub
