/*
 * Builds template paths and looks up a report's named values by name, ignoring case.
 */
#include "program/core/relatorios/DescricaoRelatorio.h"

#include "program/core/Globais.h"

namespace zub {

QString CaminhoModelo(const QString& nomeModelo, int iTipoRelat) {
    return caminhoAplicacao + QStringLiteral("Rpt/") + (iTipoRelat != 0 ? QStringLiteral("SL") : QString()) +
           nomeModelo;
}

QString DescricaoRelatorio::formula(const QString& nome) const {
    // A linear scan in the caller's order: with two values under one name, the earlier one is
    // returned.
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

} // namespace zub
