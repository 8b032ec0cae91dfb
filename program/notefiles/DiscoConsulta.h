// The consultation billing file (".025"): its writer (Seleciona) from the marked notes and
// its critique (Critica), the two works the progress window runs for the consultation
// generation window. The window keeps one of these as its state and hands it to the progress
// window; the logic shows nothing but the writer's two warnings and the error window.
#pragma once

#include "program/notefiles/DiscoNota.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zub {

class DiscoConsulta : public DiscoNota {
public:
    static constexpr int TR = 25;
    QString nomeForm() const override { return QStringLiteral("frmGeraDiscoConsulta"); }

    // Public members of the window that the progress window and the callers read (NomArq:
    // "SMH" + five digits + ".025").
    QString NomePrest;  // the header's provider-name field as read (46 bytes)
    QString NumeroNota; // positions 27-29 of the designativo under examination

    // Writes the file at `caminho`; true when it is complete.
    bool Seleciona(const QString& caminho) override;
    ResultadoCritica critica(const QString& caminho, bool geracao) override;
};

} // namespace zub
