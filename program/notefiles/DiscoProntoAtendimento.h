// The emergency-care billing file (".055"): its writer (Seleciona) from the marked notes, with
// the count of distinct beneficiaries and the material-and-medicine value of every line, and
// its critique (Critica), the two works the progress window runs for the emergency-care
// generation window.
#pragma once

#include "program/notefiles/DiscoNota.h"

namespace zub {

class DiscoProntoAtendimento : public DiscoNota {
public:
    static constexpr int TR = 55;
    QString nomeForm() const override { return QStringLiteral("frmGeraDiscoProntoAtendimento"); }

    // Writes the file at caminhoArquivoSMH; true when it is complete.
    bool Seleciona() override;
    // Validates the file at `caminho` (generation mode unless progresso().bSomenteCritica);
    // the outcome goes to iModoCritica.
    void Critica(QString& caminho) override;
    int modo() const override { return m_modo; }

private:
    int m_modo = 0;
};

} // namespace zub
