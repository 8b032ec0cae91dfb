/*
 * Complementary-care generation window: record type 35, extension "035", five-digit note numbers,
 * warnings titled "Atendimento Complementar", and the path completed with the file name. After the
 * result, the folder is refreshed and the window closes.
 */
#include "program/notefiles/forms/frmGeraDiscoAtendimentoComplementar.h"

namespace zub {

namespace {
const ValoresGeracao Valores{
    QStringLiteral("frmGeraDiscoAtendimentoComplementar"),
    QStringLiteral("Geração de arquivo de Atendimento Complementar"),
    35,
    QStringLiteral("035"),
    QStringLiteral("AtendimentoComplementar"),
    5,
    QStringLiteral("Atendimento Complementar"),
    true,
    QStringLiteral("Arquivo de Atendimento Complementar"),
    QStringLiteral("Relatório de Crítica de Atendimento Complementar"),
    false,
};
} // namespace

// disco is bound to the job just created as a DiscoAtendimentoComplementar, so the static_cast
// matches the object's real type.
frmGeraDiscoAtendimentoComplementar::frmGeraDiscoAtendimentoComplementar(frmMDI* mdi, QWidget* pai)
    : frmGeraDiscoNota(mdi, std::make_unique<DiscoAtendimentoComplementar>(), Valores, pai),
      disco(static_cast<DiscoAtendimentoComplementar&>(trabalho())) {}

void frmGeraDiscoAtendimentoComplementar::Mostra(frmMDI* mdi, QWidget* pai) {
    frmGeraDiscoAtendimentoComplementar f(mdi, pai);
    f.exec();
}

} // namespace zub
