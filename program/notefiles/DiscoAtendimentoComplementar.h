// The complementary-care billing file (".035", also read from a file named ".TXT"): its writer
// (Seleciona) from the marked notes, each line ending with the name of its PDF attachment, and
// its critique (Critica), the two works the progress window runs for the complementary-care
// generation window.
#pragma once

#include "program/notefiles/DiscoNota.h"

namespace zub {

class DiscoAtendimentoComplementar : public DiscoNotaComRegras {
public:
    static constexpr int TR = 35;
    QString nomeForm() const override { return QStringLiteral("frmGeraDiscoAtendimentoComplementar"); }

    // Writes the file at `caminho`; true when it is complete.
    bool Seleciona(const QString& caminho) override;

protected:
    const RegrasCritica& regras() const override;
};

} // namespace zub
