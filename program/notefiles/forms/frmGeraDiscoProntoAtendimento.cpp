/*
 * Emergency-care generation window: record type 55, extension "055", five-digit note numbers, and
 * the path completed with the file name. After the result, only a clean run refreshes the folder,
 * and a refusal can leave the window open.
 */
#include "program/notefiles/forms/frmGeraDiscoProntoAtendimento.h"

namespace zub {

namespace {
const ValoresGeracao Valores{
    QStringLiteral("frmGeraDiscoProntoAtendimento"),
    QStringLiteral("Geração de arquivo de Pronto Atendimento"),
    55,
    QStringLiteral("055"),
    QStringLiteral("ProntoAtendimento"),
    5,
    QString(),
    true,
    QStringLiteral("Arquivo de Pronto Atendimento"),
    QStringLiteral("Relatório de Crítica de Pronto Atendimento"),
    true,
};
} // namespace

// disco refers to the job created here, so it lives exactly as long as the window that owns it.
frmGeraDiscoProntoAtendimento::frmGeraDiscoProntoAtendimento(frmMDI* mdi, QWidget* pai)
    : frmGeraDiscoNota(mdi, std::make_unique<DiscoProntoAtendimento>(), Valores, pai),
      disco(static_cast<DiscoProntoAtendimento&>(trabalho())) {}

void frmGeraDiscoProntoAtendimento::Mostra(frmMDI* mdi, QWidget* pai) {
    frmGeraDiscoProntoAtendimento f(mdi, pai);
    f.exec();
}

} // namespace zub
