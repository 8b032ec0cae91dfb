// What a report is made of: the template it is printed with (each template name stands for
// one layout in code), the "data only" look of the templates named with the prefix "SL", the
// named values its caller hands over (provider data, code lists), which copies of the bills a
// bill relation takes, and its title. Named values are data: they are printed, never
// interpreted as expressions.
#pragma once

#include "program/shell/relatorios/Documento.h"
#include "program/shell/relatorios/Tabela.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace zub {

enum class ModeloRelatorio {
    Critica,
    CriticaConta,
    RelacaoConsulta,
    RelacaoAtendimentoComplementar,
    RelacaoProntoAtendimento,
    RelacaoContaHospitalar,
    RelacaoContaAmbulatorial,
    Resumo,
};

struct InfoModelo {
    ModeloRelatorio modelo;
    const char* arquivo; // the template's file name
    const char* titulo;  // printed when the caller gives the window no caption
};

inline constexpr InfoModelo ModelosRelatorio[] = {
    {ModeloRelatorio::Critica, "RelatorioCritica.Rpt", "Relatório de Crítica"},
    {ModeloRelatorio::CriticaConta, "RelatorioCriticaConta.Rpt", "Relatório de Crítica de Contas"},
    {ModeloRelatorio::RelacaoConsulta, "RelacaoConsulta.Rpt", "Relação Consultas Médicas"},
    {ModeloRelatorio::RelacaoAtendimentoComplementar, "RelacaoAtendimentoComplementar.Rpt",
     "Relação Atendimento Complementar"},
    {ModeloRelatorio::RelacaoProntoAtendimento, "RelacaoProntoAtendimento.Rpt", "Relação Pronto Atendimento"},
    {ModeloRelatorio::RelacaoContaHospitalar, "RelacaoContaHospitalar.Rpt", "Relação Conta Hospitalar"},
    {ModeloRelatorio::RelacaoContaAmbulatorial, "RelacaoContaAmbulatorial.Rpt", "Relação Conta Ambulatorial"},
    {ModeloRelatorio::Resumo, "RelatorioResumo.Rpt", "Resumo de Arquivo"},
};

const InfoModelo& Info(ModeloRelatorio m);

// The template file of a report: the program folder + "Rpt/" + "SL" when the provider's
// report look `iTipoRelat` is not 0 + the template name.
QString CaminhoModelo(const QString& nomeModelo, int iTipoRelat);

struct ModeloEscolhido {
    ModeloRelatorio modelo;
    bool somenteDados;
};
// The layout a template path stands for, by its file name (without regard to case, as file
// names were matched); nullopt for a name no layout answers to.
std::optional<ModeloEscolhido> ModeloDoArquivo(const QString& caminho);

struct Formula {
    QString nome;
    QString valor;
};

struct DescricaoRelatorio {
    ModeloRelatorio modelo = ModeloRelatorio::Critica;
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

// Lays the report out from its description and the tables of `dados`.
Documento MontaRelatorio(const DescricaoRelatorio& d, const FonteDados& dados);

} // namespace zub
