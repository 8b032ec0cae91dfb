/*
 * Medical-consultation generation window: record type 25, extension "035"'s sibling "025",
 * three-digit note numbers, no warning title, and the path used as typed. The folder is refreshed
 * and the window closes after the result.
 */
#include "program/notefiles/forms/frmGeraDiscoConsulta.h"

namespace zub {

namespace {
const ValoresGeracao Valores{
    QStringLiteral("frmGeraDiscoConsulta"),
    QStringLiteral("Geração de arquivo de Consulta Médica"),
    25,
    QStringLiteral("025"),
    QStringLiteral("ConsultaMedica"),
    3,
    QString(),
    false,
    QStringLiteral("Arquivo de Consulta Médica"),
    QStringLiteral("Relatório de Crítica de Consulta Médica"),
    false,
};
} // namespace

// The static_cast holds because trabalho() returns the DiscoConsulta created in this same
// initializer.
frmGeraDiscoConsulta::frmGeraDiscoConsulta(frmMDI* mdi, QWidget* pai)
    : frmGeraDiscoNota(mdi, std::make_unique<DiscoConsulta>(), Valores, pai),
      disco(static_cast<DiscoConsulta&>(trabalho())) {}

void frmGeraDiscoConsulta::Mostra(frmMDI* mdi, QWidget* pai) {
    frmGeraDiscoConsulta f(mdi, pai);
    f.exec();
}

} // namespace zub
