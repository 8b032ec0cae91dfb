// The report control of the report window: the caller names the template, hands over the
// named values, the selection of bill copies and the data, and the window has it produce the
// report. Producing lays the pages out once; the window shows, prints and saves those pages.
//
// Error style: producing raises zub::Erro (a template no registered layout answers to is
// error 53); the window reports it through the error window.
#pragma once

#include "program/core/relatorios/DescricaoRelatorio.h"
#include "program/core/relatorios/Documento.h"
#include "program/core/relatorios/Tabela.h"

#include <QMap>
#include <QString>
#include <memory>
#include <optional>

namespace zub {

class ControleRelatorio {
public:
    // Full path of the template (CaminhoModelo); its file name chooses the layout and look.
    void ArquivoRelatorio(const QString& caminho) { m_arquivo = caminho; }
    const QString& ArquivoRelatorio() const { return m_arquivo; }
    // Named value number i: a name and a value, kept as given.
    void FormulasRelatorio(int i, const QString& nome, const QString& valor);
    // Bill relations: print the bills whose `Tmp` is this (0 stored, 1 loaded from a file).
    void FormulaSelecao(int tmp) { m_selecao = tmp; }
    // Where the rows come from.
    void Dados(std::shared_ptr<const FonteDados> dados) { m_dados = std::move(dados); }
    // The title printed on the report: the report window's caption.
    void Titulo(const QString& titulo) { m_titulo = titulo; }

    // Produces the report from what was set. Raises zub::Erro: error 53 for an unknown
    // template, error 51 when a report that prints rows (any but the summary) was given no
    // data source.
    void ExecutaRelatorio();
    // 0 while the report has not been produced, 1 once it has.
    int SituacaoRelatorio() const { return m_situacao; }
    // The zoom the report is shown with, in percent.
    void ZoomRelatorio(int percentual) { m_zoom = percentual; }
    int zoom() const { return m_zoom; }

    // True for the summary template, the one the window re-zooms to its width.
    bool ehResumo() const;
    const Documento& documento() const { return m_documento; }
    // What was set, as the layout receives it. Raises zub::Erro for an unknown template.
    DescricaoRelatorio descricao() const;

private:
    QString m_arquivo;
    QMap<int, Formula> m_formulas;
    std::optional<int> m_selecao;
    std::shared_ptr<const FonteDados> m_dados;
    QString m_titulo;
    Documento m_documento;
    int m_situacao = 0;
    int m_zoom = 100;
};

} // namespace zub
