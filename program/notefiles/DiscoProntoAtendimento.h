// The emergency-care billing file (".055"): its writer (Seleciona) from the marked notes, with
// the count of distinct beneficiaries and the material-and-medicine value of every line, and
// its critique (Critica), the two works the progress window runs for the emergency-care
// generation window.
#pragma once

#include "program/notefiles/DiscoNota.h"

namespace zub {

class DiscoProntoAtendimento : public DiscoNotaComRegras {
public:
    static constexpr int TR = 55;
    QString nomeForm() const override { return QStringLiteral("frmGeraDiscoProntoAtendimento"); }

    // Writes the file at `caminho`; true when it is complete.
    bool Seleciona(const QString& caminho) override;

protected:
    const RegrasCritica& regras() const override;
};

} // namespace zub
