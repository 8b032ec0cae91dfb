// What a report is made of: the template it is printed with (each template name stands for
// one layout in code, found in the registry of layouts), the "data only" look of the
// templates named with the prefix "SL", the named values its caller hands over (provider
// data, code lists), which copies of the bills a bill relation takes, and its title. Named values are data:
// they are printed, never interpreted as expressions.
#pragma once

#include "program/core/relatorios/Documento.h"
#include "program/core/relatorios/Tabela.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace zub {

// The template file of a report: the program folder + "Rpt/" + "SL" when the provider's
// report look `iTipoRelat` is not 0 + the template name.
QString CaminhoModelo(const QString& nomeModelo, int iTipoRelat);

struct Formula {
    QString nome;
    QString valor;
};

struct DescricaoRelatorio {
    // The template name as its layout was registered ("RelatorioCritica.Rpt").
    QString modelo;
    bool somenteDados = false; // the "SL" look: the data without separating lines
    QString titulo;            // the report window's caption
    QList<Formula> formulas;   // in the caller's order
    // Bill relations: the bills whose `Tmp` is this (0 stored bills, 1 bills loaded from a file).
    std::optional<int> selecaoTmp;
    QDate emissao;

    // The value of a named formula (name without regard to case); empty when not given.
    QString formula(const QString& nome) const;
    bool temFormula(const QString& nome) const;
};

} // namespace zub
