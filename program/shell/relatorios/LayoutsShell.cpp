/*
 * Registers this subsystem's eight report layouts under their template file names, each with its
 * default title. Each layout is a lambda that passes the description and data to a shared layout
 * function with a variant fixed. Critica serves both critiques, told apart by a bool. RelacaoNotas
 * serves the three note relations by TipoRelacaoNotas, and RelacaoContas serves hospital and
 * outpatient bills by a bool. The tests expect LayoutsRegistrados to list the names in this call
 * order, and a second call to replace the entries rather than add copies.
 */
#include "program/shell/relatorios/LayoutsShell.h"

#include "program/shell/relatorios/LayoutsComuns.h"
#include "program/shell/relatorios/RegistroLayouts.h"

namespace zub {

void RegistraLayoutsShell() {
    using namespace layout;
    // The title registered here is the one printed when the caller gives the report no caption.
    RegistraLayout(QStringLiteral("RelatorioCritica.Rpt"), QStringLiteral("Relatório de Crítica"),
                   [](const DescricaoRelatorio& d, const FonteDados& f) { return Critica(d, f, false); });
    RegistraLayout(QStringLiteral("RelatorioCriticaConta.Rpt"),
                   QStringLiteral("Relatório de Crítica de Contas"),
                   [](const DescricaoRelatorio& d, const FonteDados& f) { return Critica(d, f, true); });
    RegistraLayout(QStringLiteral("RelacaoConsulta.Rpt"), QStringLiteral("Relação Consultas Médicas"),
                   [](const DescricaoRelatorio& d, const FonteDados& f) {
                       return RelacaoNotas(d, f, TipoRelacaoNotas::Consulta);
                   });
    RegistraLayout(QStringLiteral("RelacaoAtendimentoComplementar.Rpt"),
                   QStringLiteral("Relação Atendimento Complementar"),
                   [](const DescricaoRelatorio& d, const FonteDados& f) {
                       return RelacaoNotas(d, f, TipoRelacaoNotas::AtendimentoComplementar);
                   });
    RegistraLayout(QStringLiteral("RelacaoProntoAtendimento.Rpt"),
                   QStringLiteral("Relação Pronto Atendimento"),
                   [](const DescricaoRelatorio& d, const FonteDados& f) {
                       return RelacaoNotas(d, f, TipoRelacaoNotas::ProntoAtendimento);
                   });
    RegistraLayout(
        QStringLiteral("RelacaoContaHospitalar.Rpt"), QStringLiteral("Relação Conta Hospitalar"),
        [](const DescricaoRelatorio& d, const FonteDados& f) { return RelacaoContas(d, f, true); });
    RegistraLayout(
        QStringLiteral("RelacaoContaAmbulatorial.Rpt"), QStringLiteral("Relação Conta Ambulatorial"),
        [](const DescricaoRelatorio& d, const FonteDados& f) { return RelacaoContas(d, f, false); });
    // The summary ignores the data source: it prints only the caller's formulas, so it runs even
    // when no source was set.
    RegistraLayout(QStringLiteral("RelatorioResumo.Rpt"), QStringLiteral("Resumo de Arquivo"),
                   [](const DescricaoRelatorio& d, const FonteDados&) { return Resumo(d); });
}

} // namespace zub
