// What every report template of the program shares, on the program's own layouts: both looks,
// the template chosen by file name, no report without its data, and the registry by name.
#include "plataforma/Erro.h"
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/core/relatorios/LayoutsComuns.h"
#include "program/core/relatorios/tests/ApoioLayouts.h"
#include "program/reports/relatorios/LayoutsReports.h"

using namespace zub;

namespace {

// Fixture for every test below; its registra hook fills the registry from both layout sets, and
// the registry test expects exactly the eight names these two calls put there.
class Layouts : public teste::AmbienteLayouts {
protected:
    void registra() override {
        RegistraLayoutsArquivos();
        RegistraLayoutsReports();
    }
};

// The "SL" templates print the same data without a single separating line.
TEST_F(Layouts, AparenciaSomenteDadosNaoTemLinhas) {
    const QVariant nulo;
    // One shared source holds a table for each layout's data, so every registered layout can be
    // produced from it in the loop.
    auto todos = std::make_shared<DadosMemoria>();
    todos->define("Ocorrencia",
                  Tabela::DeMapas({ocorrencia("SMH12345.025", 25, nulo, 3, nulo, nulo, "Dia inválido.")}));
    todos->define("TempRelacao", Tabela::DeMapas({{{"TR", 25},
                                                   {"Ano", 2026},
                                                   {"Mes", 3},
                                                   {"Numero", 5},
                                                   {"Lote", 1},
                                                   {"Sequencia", 1},
                                                   {"Nome", "MARIA DAS DORES"},
                                                   {"Matricula", 1.0},
                                                   {"Dia", 3}}}));
    todos->define("ContaHospitalar",
                  Tabela::DeMapas({{{"Tmp", 0}, {"Ano", 2026}, {"Mes", 3}, {"Numero", 1}}}));
    todos->define("ContaAmbulatorial",
                  Tabela::DeMapas({{{"Tmp", 0}, {"Ano", 2026}, {"Mes", 3}, {"Numero", 1}}}));
    // Two bill rows that differ only in TR ("75" and "85").
    todos->define("TempRelacaoConta", Tabela::DeMapas({{{"Ano", 2026},
                                                        {"Mes", "03"},
                                                        {"NroNota", 1},
                                                        {"TR", "75"},
                                                        {"Folha", "00"},
                                                        {"Sequencia", 1},
                                                        {"CodigoAtividade", "10101012"},
                                                        {"Valor", 10.0}},
                                                       {{"Ano", 2026},
                                                        {"Mes", "03"},
                                                        {"NroNota", 1},
                                                        {"TR", "85"},
                                                        {"Folha", "00"},
                                                        {"Sequencia", 1},
                                                        {"CodigoAtividade", "10101012"},
                                                        {"Valor", 10.0}}}));
    for (const QString& nome : LayoutsRegistrados()) {
        SCOPED_TRACE(nome.toStdString());
        // Look 0 is the lined template and look 1 the data-only one, the same numbering
        // CaminhoModelo uses to add the "SL" prefix.
        const Documento comLinhas = produz(nome, 0, todos, prestador(), 0);
        const Documento semLinhas = produz(nome, 1, todos, prestador(), 0);
        // Counted on the built document, before any PDF is written: lines in the lined look, none
        // at all in the other.
        EXPECT_GT(comLinhas.quantidadeLinhas(), 0);
        EXPECT_EQ(semLinhas.quantidadeLinhas(), 0);
        // Same data either way.
        EXPECT_EQ(semLinhas.textoPagina(0), comLinhas.textoPagina(0));
        // And on paper: the lined page has rules across it, the other no stroke near as long.
        EXPECT_GT(teste::TracoMaisLongo(pdf(comLinhas, "com.pdf"), 1, pasta()), 0.8);
        // textoPagina counts pages from 0 and pdftoppm from 1, so both checks read the first page;
        // at 100 dots per inch a rule over 80% of the width is a page-wide line, and the data-only
        // page must keep every dark run under 40%.
        EXPECT_LT(teste::TracoMaisLongo(pdf(semLinhas, "sem.pdf"), 1, pasta()), 0.4);
    }
}

TEST_F(Layouts, ModeloPeloNomeDoArquivo) {
    struct Caso {
        QString caminho;
        std::optional<QString> modelo;
        bool somenteDados;
    };
    // Matching ignores the directory and letter case and answers the canonical spelling; an "SL"
    // prefix marks the data-only look. An unknown prefix, a trailing ".bak", a bare "SL", a
    // directory alone and an empty path give no template.
    const Caso casos[] = {
        {"/p/Rpt/RelatorioCritica.Rpt", "RelatorioCritica.Rpt", false},
        {"/p/Rpt/SLRelatorioCritica.Rpt", "RelatorioCritica.Rpt", true},
        {"/p/Rpt/slrelatoriocriticaconta.rpt", "RelatorioCriticaConta.Rpt", true},
        {"RelacaoConsulta.Rpt", "RelacaoConsulta.Rpt", false},
        {"/p/Rpt/SLRelacaoContaAmbulatorial.Rpt", "RelacaoContaAmbulatorial.Rpt", true},
        {"/p/Rpt/RELATORIORESUMO.RPT", "RelatorioResumo.Rpt", false},
        {"/p/Rpt/XXRelatorioCritica.Rpt", std::nullopt, false},
        {"/p/Rpt/RelatorioCritica.Rpt.bak", std::nullopt, false},
        {"/p/Rpt/SL", std::nullopt, false},
        {"/p/Rpt/", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        const auto m = ModeloDoArquivo(c.caminho);
        // ASSERT ends the case before *c.modelo is read when only one side has a value.
        ASSERT_EQ(m.has_value(), c.modelo.has_value());
        if (m) {
            EXPECT_EQ(m->modelo, *c.modelo);
            EXPECT_EQ(m->somenteDados, c.somenteDados);
        }
    }
    // Look 0 gives the plain file under pasta() + "Rpt/"; looks 1 and 2 both give the "SL" file.
    EXPECT_EQ(CaminhoModelo("RelatorioCriticaConta.Rpt", 0), pasta() + "Rpt/RelatorioCriticaConta.Rpt");
    EXPECT_EQ(CaminhoModelo("RelatorioCriticaConta.Rpt", 1), pasta() + "Rpt/SLRelatorioCriticaConta.Rpt");
    EXPECT_EQ(CaminhoModelo("RelacaoProntoAtendimento.Rpt", 2),
              pasta() + "Rpt/SLRelacaoProntoAtendimento.Rpt");
}

// A path naming no registered template makes ExecutaRelatorio throw error 53 with the file name in
// its text, and the status stays 0.
TEST_F(Layouts, ModeloDesconhecidoNaoProduzRelatorio) {
    ControleRelatorio rpt;
    rpt.ArquivoRelatorio(pasta() + "Rpt/RelatorioInexistente.Rpt");
    try {
        rpt.ExecutaRelatorio();
        ADD_FAILURE() << "devia falhar";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 53);
        EXPECT_TRUE(e.descricao().contains("RelatorioInexistente.Rpt"));
    }
    EXPECT_EQ(rpt.SituacaoRelatorio(), 0);
}

// The registry is open: the program's templates are there by name with their titles, and a
// layout registered by any other name is found the same way, in both looks.
TEST_F(Layouts, RegistroDeLayoutsPorNome) {
    // Order matters: LayoutsRegistrados() is compared with this list as a whole.
    const QList<QPair<QString, QString>> esperados = {
        {"RelatorioCritica.Rpt", "Relatório de Crítica"},
        {"RelatorioCriticaConta.Rpt", "Relatório de Crítica de Contas"},
        {"RelacaoConsulta.Rpt", "Relação Consultas Médicas"},
        {"RelacaoAtendimentoComplementar.Rpt", "Relação Atendimento Complementar"},
        {"RelacaoProntoAtendimento.Rpt", "Relação Pronto Atendimento"},
        {"RelacaoContaHospitalar.Rpt", "Relação Conta Hospitalar"},
        {"RelacaoContaAmbulatorial.Rpt", "Relação Conta Ambulatorial"},
        {"RelatorioResumo.Rpt", "Resumo de Arquivo"},
    };
    QStringList nomes;
    for (const auto& [nome, titulo] : esperados) {
        nomes << nome;
        EXPECT_EQ(TituloModelo(nome).toStdString(), titulo.toStdString());
    }
    EXPECT_EQ(LayoutsRegistrados(), nomes);
    // Registering again replaces; no name appears twice.
    RegistraLayoutsArquivos();
    // Registering both sets a second time must leave the same eight names in the same order.
    RegistraLayoutsReports();
    EXPECT_EQ(LayoutsRegistrados(), nomes);

    // Collects each description the new builder receives, to see what the registry passes it.
    QList<DescricaoRelatorio> recebidas;
    RegistraLayout(
        "RelatorioNovo.Rpt", "Relatório Novo", [&](const DescricaoRelatorio& d, const FonteDados&) {
            recebidas << d;
            Documento doc;
            doc.paginas.append(Pagina{{ItemTexto{QRectF(0, 0, 100, 10), "novo", {}, Alinha::Esquerda}}, {}});
            return doc;
        });
    // The name is found whatever its letter case.
    EXPECT_TRUE(LayoutRegistrado("relatorionovo.rpt"));
    // Look 1 with formula X = 1: the builder must get the model name, somenteDados set, and the
    // formula back when asked for "x".
    const Documento doc = produz("RelatorioNovo.Rpt", 1, std::make_shared<DadosMemoria>(), {{"X", "1"}});
    EXPECT_EQ(doc.textoPagina(0), "novo");
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas[0].modelo, "RelatorioNovo.Rpt");
    EXPECT_TRUE(recebidas[0].somenteDados);
    EXPECT_EQ(recebidas[0].formula("x"), "1");
    // No caption was given, so TituloDe falls back to the title the layout was registered with.
    EXPECT_EQ(layout::TituloDe(recebidas[0]), "Relatório Novo") << "sem legenda, o título do modelo";

    // Removed, its name is unknown again: an error, not an empty report.
    RegistraLayout("RELATORIONOVO.RPT", {}, {});
    // An empty title and no builder removed the entry, even under a name differing in case.
    EXPECT_FALSE(LayoutRegistrado("RelatorioNovo.Rpt"));
    EXPECT_EQ(LayoutsRegistrados(), nomes);
    DescricaoRelatorio d;
    d.modelo = "RelatorioNovo.Rpt";
    try {
        // The removed name makes MontaRelatorio throw 53 instead of returning an empty document,
        // and the old builder is not called again.
        MontaRelatorio(d, DadosMemoria());
        ADD_FAILURE() << "devia falhar";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 53);
        EXPECT_TRUE(e.descricao().contains("RelatorioNovo.Rpt"));
    }
    EXPECT_EQ(recebidas.size(), 1);
}

} // namespace

namespace {

// Each template here prints rows: run with no data source it throws 51 naming the template, the
// status stays 0 and the document has no pages.
TEST_F(Layouts, RelatorioSemOrigemDeDadosNaoSaiLimpo) {
    // A report that prints rows, set up without its data: an error, never "no findings".
    for (const char* modelo : {"RelatorioCritica.Rpt", "RelatorioCriticaConta.Rpt", "RelacaoConsulta.Rpt",
                               "RelacaoContaHospitalar.Rpt"}) {
        SCOPED_TRACE(modelo);
        ControleRelatorio rpt;
        rpt.ArquivoRelatorio(CaminhoModelo(modelo, 1));
        rpt.Titulo("Relatório de Crítica");
        try {
            rpt.ExecutaRelatorio();
            ADD_FAILURE() << "devia falhar sem dados";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), 51);
            EXPECT_TRUE(e.descricao().contains(modelo)) << e.descricao().toStdString();
        }
        EXPECT_EQ(rpt.SituacaoRelatorio(), 0);
        EXPECT_TRUE(rpt.documento().paginas.isEmpty());
    }
    // The summary prints only the named values its caller gives: no data source needed.
    ControleRelatorio resumo;
    // The summary gets one formula and no Dados, yet must run and set the status to 1.
    resumo.ArquivoRelatorio(CaminhoModelo("RelatorioResumo.Rpt", 1));
    resumo.FormulasRelatorio(0, "TipoRelat", "ZUB - Resumo de Consultas Médicas");
    resumo.ExecutaRelatorio();
    EXPECT_EQ(resumo.SituacaoRelatorio(), 1);
    // An empty source is a source: a critique with no findings says so.
    ControleRelatorio vazio;
    // An empty DadosMemoria given through Dados still counts as a source: the critique runs and
    // its PDF says nothing was found.
    vazio.ArquivoRelatorio(CaminhoModelo("RelatorioCritica.Rpt", 0));
    vazio.Dados(std::make_shared<DadosMemoria>());
    vazio.ExecutaRelatorio();
    EXPECT_TRUE(teste::TextoPdf(pdf(vazio.documento())).contains("Nenhuma ocorrência registrada."));
}

} // namespace
