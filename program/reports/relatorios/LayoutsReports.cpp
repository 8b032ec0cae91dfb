/*
 * Registers six report templates by name, each with a display title and a function that builds its
 * Documento from the report description and the data source. The three note relations share
 * RelacaoNotas and differ only in the TipoRelacaoNotas passed. The hospital and outpatient bill
 * relations share RelacaoContas, with `hospitalar` set to true or false.
 */
#include "program/reports/relatorios/LayoutsReports.h"

#include "program/core/relatorios/RegistroLayouts.h"

namespace zub {

void RegistraLayoutsReports() {
    using namespace layout;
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
    // The summary ignores the data source: all of its values come from the description's formulas.
    RegistraLayout(QStringLiteral("RelatorioResumo.Rpt"), QStringLiteral("Resumo de Arquivo"),
                   [](const DescricaoRelatorio& d, const FonteDados&) { return Resumo(d); });
}

} // namespace zub
