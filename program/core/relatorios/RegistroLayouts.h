// The report layouts by template name. Each subsystem registers the layouts of its templates
// ("RelatorioCritica.Rpt", ...) in its registration call at start-up, each with the title it
// prints when the caller gives none and the function that lays the report out; the report
// control finds the layout from the template's file name. A template may also be asked for
// with the prefix "SL", its "data only" look.
//
// Error style: MontaRelatorio raises zub::Erro 53 for a template no layout answers to; the
// rest raises nothing.
#pragma once

#include "program/core/relatorios/DescricaoRelatorio.h"
#include "program/core/relatorios/Documento.h"
#include "program/core/relatorios/Tabela.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zub {

using FabricaLayout = std::function<Documento(const DescricaoRelatorio&, const FonteDados&)>;

// Registers (or replaces) the layout of a template name; names compare without regard to
// case. An empty function removes it.
void RegistraLayout(const QString& modelo, const QString& titulo, FabricaLayout fabrica);
bool LayoutRegistrado(const QString& modelo);
// The registered template names, as registered, in the order of their first registration.
QStringList LayoutsRegistrados();
// The title of a template's layout; empty for a name no layout answers to.
QString TituloModelo(const QString& modelo);

struct ModeloEscolhido {
    QString modelo; // the template name as registered
    bool somenteDados;
};
// The layout a template path stands for, by its file name (the whole name, without regard to
// case; "SL" + name for the data-only look); nullopt for a name no layout answers to.
std::optional<ModeloEscolhido> ModeloDoArquivo(const QString& caminho);

// Lays the report out with the layout of `d.modelo` from the tables of `dados`. Raises
// zub::Erro 53 when no layout answers to that name.
Documento MontaRelatorio(const DescricaoRelatorio& d, const FonteDados& dados);

} // namespace zub
