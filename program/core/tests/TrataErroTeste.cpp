#include "program/core/ContadorGerenciador.h"
#include "program/core/Globais.h"
#include "program/core/LeitorLinhas.h"
#include "program/core/RecusasDoInicio.h"
#include "program/core/TrataErro.h"
#include "testsupport/AmbienteTeste.h"

#include <optional>
#include <set>
#include <vector>

using namespace zub;

namespace {
class TrataErroT : public teste::AmbienteTeste {
protected:
    void TearDown() override {
        ReiniciaGlobais();
        DefineFormularios({}, {});
        AmbienteTeste::TearDown();
    }
};
} // namespace

TEST_F(TrataErroT, RespondeQuatroParaRepetirEDoisParaCancelar) {
    dialogos().respondeErro(true).respondeErro(false);
    EXPECT_EQ(TrataErro("x", Erro(53, "Arquivo não encontrado")), 4);
    EXPECT_EQ(TrataErro("x", Erro(53, "Arquivo não encontrado")), 2);
}

TEST_F(TrataErroT, JanelaRecebeOContextoDoErro) {
    ultimoSQL = "SELECT * FROM NotaDes";
    linhaArquivo = "250000123";
    campoArquivo = "Matricula 3,13";
    DefineFormularios([] { return QStringLiteral("frmPastaConsulta"); }, {});
    dialogos().respondeErro(false);
    TrataErro("cmdOK_Click", Erro(3022, "duplicada"));
    const DadosErro& d = dialogos().exibidas().at(0).erro;
    EXPECT_EQ(d.form, "frmPastaConsulta");
    EXPECT_EQ(d.rotina, "cmdOK_Click");
    EXPECT_EQ(d.codigo, "3022");
    EXPECT_EQ(d.descricao, "duplicada");
    EXPECT_EQ(d.sql, "SELECT * FROM NotaDes");
    EXPECT_EQ(d.linha, "250000123");
    EXPECT_EQ(d.campo, "Matricula 3,13 (coluna, tamanho)");
}

TEST_F(TrataErroT, SemFormAtivoMostraFrmMDIECampoNuncaVazio) {
    dialogos().respondeErro(false);
    TrataErro("Main", Erro(5, "x"));
    const DadosErro& d = dialogos().exibidas().at(0).erro;
    EXPECT_EQ(d.form, "frmMDI");
    EXPECT_EQ(d.campo, " (coluna, tamanho)");
    EXPECT_TRUE(d.linha.isEmpty());
}

TEST_F(TrataErroT, TentaRepeteSoOPassoQueFalhou) {
    int primeiro = 0, segundo = 0, terceiro = 0;
    dialogos().respondeErro(true).respondeErro(true);
    ASSERT_TRUE(Tenta("rotina", [&] { ++primeiro; }));
    ASSERT_TRUE(Tenta("rotina", [&] {
        if (++segundo < 3)
            throw Erro(75, "acesso");
    }));
    ASSERT_TRUE(Tenta("rotina", [&] { ++terceiro; }));
    EXPECT_EQ(primeiro, 1);
    EXPECT_EQ(segundo, 3);
    EXPECT_EQ(terceiro, 1);
    EXPECT_EQ(dialogos().exibidas().size(), 2);
}

TEST_F(TrataErroT, TentaDesisteQuandoOUsuarioCancela) {
    int vezes = 0;
    dialogos().respondeErro(false);
    EXPECT_FALSE(Tenta("rotina", [&] {
        ++vezes;
        throw std::runtime_error("falhou");
    }));
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(dialogos().exibidas().at(0).erro.codigo, "51");
    EXPECT_EQ(dialogos().exibidas().at(0).erro.descricao, "Erro interno: falhou");
}

// The first look at each error: the errors it deals with end the step without the error
// window; the others reach the window, where "Repetir" runs the step again.
TEST_F(TrataErroT, TentaComPrimeiroTratamento) {
    struct Caso {
        const char* nome;
        std::vector<int> erros;   // thrown by the step, in order; then it succeeds
        std::vector<bool> janela; // the window's answers (true: Repetir)
        bool resultado;
        int vezes;
        std::vector<int> vistos; // numbers offered to the first look
        int janelas;
    };
    const Caso casos[] = {
        {"sem erro", {}, {}, true, 1, {}, 0},
        {"tratado antes", {3024}, {}, false, 1, {3024}, 0},
        {"janela e repete", {75, 75}, {true, true}, true, 3, {75, 75}, 2},
        {"janela e desiste", {75}, {false}, false, 1, {75}, 1},
        {"repete e depois tratado", {75, 3024}, {true}, false, 2, {75, 3024}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().limpa();
        for (bool repete : c.janela)
            dialogos().respondeErro(repete);
        int vezes = 0;
        std::vector<int> vistos;
        const bool r = Tenta(
            "rotina",
            [&] {
                if (vezes < int(c.erros.size())) {
                    const int n = c.erros[vezes++];
                    throw Erro(n, "x");
                }
                ++vezes;
            },
            [&](const Erro& e) {
                vistos.push_back(e.numero());
                return e.numero() == 3024;
            });
        EXPECT_EQ(r, c.resultado);
        EXPECT_EQ(vezes, c.vezes);
        EXPECT_EQ(vistos, c.vistos);
        EXPECT_EQ(dialogos().exibidas().size(), c.janelas);
    }
}

TEST_F(TrataErroT, FormCarregadoPerguntaAJanela) {
    EXPECT_FALSE(FormCarregado("frmMDI"));
    DefineFormularios({}, [](const QString& n) { return n.toUpper() == "FRMMANUTENCAOPRESTADOR"; });
    EXPECT_TRUE(FormCarregado("FRMMANUTENCAOPRESTADOR"));
}

TEST(ErroAcessoArquivoT, SoAsFalhasDeAcessoAArquivo) {
    for (int n : {53, 57, 70, 75})
        EXPECT_TRUE(ErroAcessoArquivo(Erro(n, "x"))) << n;
    for (int n : {13, 51, 61, 76, 3024, 3051})
        EXPECT_FALSE(ErroAcessoArquivo(Erro(n, "x"))) << n;
}

// The program's own refusals, by the names their handlers test them by, are one number each: an
// interrupted reading that reaches the error handler goes to the error window like any other error, and
// only a refusal worded in full is told in a plain box; neither passes for the other.
TEST_F(TrataErroT, SoARecusaExplicadaVaiParaACaixaSimples) {
    const struct {
        const char* nome;
        int numero;
        bool caixaSimples;
    } casos[] = {
        {"leitura interrompida", LeitorLinhas::Interrompido, false},
        {"arquivo recusado pelo leitor", LeitorLinhas::Recusado, false},
        {"codificação não escolhida", LeitorLinhas::Cancelado, false},
        {"contador recusado", ContadorRecusado, false},
        {"recusa explicada", RecusaExplicada, true},
    };
    std::set<int> numeros;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        numeros.insert(c.numero);
        dialogos().limpa();
        LimpaContextoErro();
        if (!c.caixaSimples)
            dialogos().respondeErro(false);
        EXPECT_EQ(TrataErro("x", Erro(c.numero, QString::fromUtf8(c.nome))), TrataErroSair);
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_EQ(dialogos().exibidas()[0].tipo,
                  c.caixaSimples ? teste::Exibicao::Mensagem : teste::Exibicao::Erro);
    }
    EXPECT_EQ(numeros.size(), std::size(casos)) << "um número dado a duas recusas";
}

// A refusal worded in full is told once in the work it belongs to: a new work (a click, a key) tells it
// again, but within the start-up the clerk's click on the first box starts no new telling of it; the
// rest of the error context is emptied all the same.
TEST_F(TrataErroT, RecusaDitaUmaVezNoInicioMesmoDepoisDeUmClique) {
    const Erro recusa(RecusaExplicada, QStringLiteral("O arquivo de parâmetros é um FIFO."));
    for (const bool noInicio : {false, true}) {
        SCOPED_TRACE(noInicio ? "no início" : "fora do início");
        dialogos().limpa();
        LimpaContextoErro();
        std::optional<RecusasDitasUmaVezNoInicio> inicio;
        if (noInicio)
            inicio.emplace();
        TrataErro("pastasNubrixel", recusa);
        TrataErro("pegaStringXML", recusa);
        EXPECT_EQ(dialogos().mensagens().size(), 1) << "duas etapas do mesmo trabalho";
        ultimoSQL = "SELECT 1";
        LimpaContextoErro(); // the clerk's click on the box's OK
        EXPECT_EQ(ultimoSQL, "");
        TrataErro("gravaStringXML", recusa);
        EXPECT_EQ(dialogos().mensagens().size(), noInicio ? 1 : 2);
    }
    // Once the start-up is over, the next work tells it again.
    dialogos().limpa();
    LimpaContextoErro();
    TrataErro("ToolClick", recusa);
    EXPECT_EQ(dialogos().mensagens().size(), 1);
}
