/*
 * Registers the critique layout under two template names: the note report calls Critica with
 * contas false, and the bill report calls it with contas true.
 */
#include "program/arquivos/relatorios/LayoutsArquivos.h"

#include "program/core/relatorios/RegistroLayouts.h"

namespace zub {

void RegistraLayoutsArquivos() {
    using namespace layout;
    RegistraLayout(QStringLiteral("RelatorioCritica.Rpt"), QStringLiteral("Relatório de Crítica"),
                   [](const DescricaoRelatorio& d, const FonteDados& f) { return Critica(d, f, false); });
    RegistraLayout(QStringLiteral("RelatorioCriticaConta.Rpt"),
                   QStringLiteral("Relatório de Crítica de Contas"),
                   [](const DescricaoRelatorio& d, const FonteDados& f) { return Critica(d, f, true); });
}

} // namespace zub
