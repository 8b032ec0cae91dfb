// The validation of a chosen billing file: the files the window lists and the kind of each
// file by its extension, with the critique report that kind prints.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zub {

// A kind of billing file as the validation window knows it.
struct TipoCritica {
    const char* extensao;
    const char* modelo;  // the report template
    const char* legenda; // the report window's caption
};

inline constexpr TipoCritica TiposCritica[] = {
    {".025", "RelatorioCritica.Rpt", "Resumo de Arquivo de Consulta Médica"},
    {".035", "RelatorioCritica.Rpt", "Resumo de Arquivo de Atendimento Complementar"},
    {".TXT", "RelatorioCritica.Rpt", "Resumo de Arquivo de Atendimento Complementar"},
    {".055", "RelatorioCritica.Rpt", "Resumo de Arquivo de Pronto Atendimento"},
    {".075", "RelatorioCriticaConta.Rpt", "Resumo de Arquivo de Conta Hospitalar"},
    {".085", "RelatorioCriticaConta.Rpt", "Resumo de Arquivo de Conta Ambulatorial"},
};

// The kind of the file by the upper-cased last four characters of its path; nothing for any
// other ending.
std::optional<TipoCritica> TipoDoArquivo(const QString& caminho);

// The files of `pasta` whose names begin with "SMH" (in any case), sorted by name.
QStringList ArquivosSMH(const QString& pasta);

} // namespace zub
