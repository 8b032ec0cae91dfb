/*
 * Looks things up in the ModelosRelatorio table and in a report's formulas: a layout's table
 * entry, a template's file path, the layout a file name stands for, and named values.
 * MontaRelatorio then hands a description to the layout function for its modelo. Every name
 * comparison here ignores case.
 */
#include "program/shell/relatorios/DescricaoRelatorio.h"

#include "program/core/Globais.h"
#include "program/shell/relatorios/LayoutsComuns.h"

namespace zub {

// Linear scan of the table. A value matching no entry gets the first entry, the Critica one,
// instead of an error.
const InfoModelo& Info(ModeloRelatorio m) {
    for (const auto& i : ModelosRelatorio) {
        if (i.modelo == m)
            return i;
    }
    return ModelosRelatorio[0];
}

// Example: "RelatorioResumo.Rpt" with iTipoRelat 2 gives caminhoAplicacao +
// "Rpt/SLRelatorioResumo.Rpt"; any nonzero look adds "SL". caminhoAplicacao is joined directly, so
// it must end with a separator.
QString CaminhoModelo(const QString& nomeModelo, int iTipoRelat) {
    return caminhoAplicacao + QStringLiteral("Rpt/") + (iTipoRelat != 0 ? QStringLiteral("SL") : QString()) +
           nomeModelo;
}

std::optional<ModeloEscolhido> ModeloDoArquivo(const QString& caminho) {
    // With no slash, lastIndexOf gives -1 and the +1 keeps the whole string. A trailing slash
    // leaves an empty name that matches nothing.
    QString nome = caminho.mid(caminho.lastIndexOf(QLatin1Char('/')) + 1);
    for (const auto& i : ModelosRelatorio) {
        const QString arquivo = QLatin1String(i.arquivo);
        if (nome.compare(arquivo, Qt::CaseInsensitive) == 0)
            return ModeloEscolhido{i.modelo, false};
        // Only the exact prefix "SL" marks the data-only look, so "XXRelatorioCritica.Rpt" gives
        // nullopt.
        if (nome.compare(QStringLiteral("SL") + arquivo, Qt::CaseInsensitive) == 0)
            return ModeloEscolhido{i.modelo, true};
    }
    return std::nullopt;
}

// The first formula with the name wins when the caller gave the same name twice.
QString DescricaoRelatorio::formula(const QString& nome) const {
    for (const auto& f : formulas) {
        if (f.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return f.valor;
    }
    return {};
}

bool DescricaoRelatorio::temFormula(const QString& nome) const {
    for (const auto& f : formulas) {
        if (f.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Documento MontaRelatorio(const DescricaoRelatorio& d, const FonteDados& dados) {
    switch (d.modelo) {
    case ModeloRelatorio::Critica:
    case ModeloRelatorio::CriticaConta:
        return layout::Critica(d, dados);
    case ModeloRelatorio::RelacaoConsulta:
    case ModeloRelatorio::RelacaoAtendimentoComplementar:
    case ModeloRelatorio::RelacaoProntoAtendimento:
        return layout::RelacaoNotas(d, dados);
    case ModeloRelatorio::RelacaoContaHospitalar:
    case ModeloRelatorio::RelacaoContaAmbulatorial:
        return layout::RelacaoContas(d, dados);
    case ModeloRelatorio::Resumo:
        return layout::Resumo(d);
    }
    // Reached only for a value outside the listed enumerators.
    return layout::Resumo(d);
}

} // namespace zub
