// The checks of a bill: the header (CriticaConta) before the bill is saved, and the fee,
// expense and service lines (CriticaHonorarios, CriticaDespesas, CriticaServicos) before a
// line form writes its line into the bill. Each runs its rules in a fixed order and answers
// the first that fails as a refusal: message, title, icon, tab page, row of a list, field to
// focus and whether its text is selected. They show nothing; the forms apply the refusal.
#pragma once

#include "program/bills/ConsultasConta.h"
#include "program/bills/Conta.h"
#include "program/core/Recusa.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace zub {

// The header check: empty when the bill may be saved. `hoje` is the date that the end date
// may not pass. A line whose start date cannot be read raises error 13.
Recusas CriticaConta(const Conta& conta, ConsultasConta& consultas, const QDate& hoje);
// The bill's period as the bill form checks it (filled, valid dates, the end neither after today
// nor before the start, at most 120 days): the refusal on txtDataInicio or txtDataFinal, without
// a title.
std::optional<Recusa> CriticaPeriodoConta(const CampoData& inicio, const CampoData& fim, const QDate& hoje);

// A code box of a line form: what it shows, its list's entries (as texts) and the chosen
// entry. The optional and required code box rules write the result back: "00" into a blank
// optional box, the matching entry chosen.
struct CaixaCodigo {
    QString texto;
    QStringList entradas;
    int selecionada = -1;
};

struct LinhaHonorario {
    CampoData inicio;
    QString dias, ocorrencias, codigo, cgcCpf, valor;
    CaixaCodigo auxiliar, urgencia, viasAcesso;
};

struct LinhaDespesa {
    CampoData inicio;
    QString dias, ocorrencias, codigo, valor, brasindice, cgcCpf;
    CaixaCodigo urgencia;
};

struct LinhaServico {
    CampoData inicio;
    QString dias, ocorrencias, codigo, valor, cgcCpf;
    CaixaCodigo urgencia;
};

inline const QString TituloHonorario = QStringLiteral("Honorário Profissional");
inline const QString TituloServicos = QStringLiteral("Serviços Complementares");

// The line checks. An entry of a code box that is not a number raises error 13; a failure of
// the Brasíndice lookup goes on to the caller.
Recusas CriticaHonorarios(LinhaHonorario& l);
Recusas CriticaDespesas(LinhaDespesa& l, int iTipo, ConsultasConta& consultas);
Recusas CriticaServicos(LinhaServico& l);

// The optional and required code box rules: true when the box passes (and is normalised).
bool RegraCaixaOpcional(CaixaCodigo& c);
bool RegraCaixaObrigatoria(CaixaCodigo& c);

} // namespace zub
