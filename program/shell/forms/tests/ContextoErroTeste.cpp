// The error window shows the SQL statement and the file line of the work that failed, never
// those that earlier, unrelated work left behind.
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/programa/ui/JanelaPrincipalSemeada.h"

#include <QApplication>

namespace zub::teste {
namespace {

class ContextoErro : public JanelaPrincipalSemeada {
protected:
    void TearDown() override {
        RegistraFormulario(QStringLiteral("Sobre"), {});
        JanelaPrincipalSemeada::TearDown();
    }
    // Runs the tool "Sobre" with `trabalho` in place of its window, after earlier work left
    // its context; the error window's data.
    DadosErro falhaDepoisDeOutroTrabalho(std::function<void()> trabalho) {
        ultimoSQL = "SELECT * FROM NotaDes WHERE Lote = 7";
        linhaArquivo = "250000123 linha de uma crítica anterior";
        campoArquivo = "Matricula 3,13";
        RegistraFormulario(QStringLiteral("Sobre"), [trabalho](const PedidoFormulario&) { trabalho(); });
        dialogos().limpa();
        dialogos().respondeErro(false);
        m_mdi->ActiveBar()->clica(m_mdi->ActiveBar()->banda("mnuAjuda")->ferramenta("Sobre"));
        QApplication::processEvents();
        for (const Exibicao& e : dialogos().exibidas())
            if (e.tipo == Exibicao::Erro)
                return e.erro;
        ADD_FAILURE() << "a janela de erro não foi mostrada";
        return {};
    }
};

TEST_F(ContextoErro, FalhaDeArquivoNaoMostraOSQLNemALinhaDeAntes) {
    abreJanelaPrincipal();
    const DadosErro d =
        falhaDepoisDeOutroTrabalho([] { LancaErro(erros::ArquivoNaoEncontrado, "lista.txt"); });
    EXPECT_EQ(d.codigo, "53");
    EXPECT_EQ(d.sql, "");
    EXPECT_EQ(d.linha, "");
    EXPECT_EQ(d.campo, " (coluna, tamanho)");
}

TEST_F(ContextoErro, FalhaDoBancoMostraASuaInstrucao) {
    abreJanelaPrincipal();
    const DadosErro d = falhaDepoisDeOutroTrabalho(
        [] { bdPrestador.executa(QStringLiteral("SELECT Nada FROM TabelaQueNaoHa")); });
    EXPECT_EQ(d.sql, "SELECT Nada FROM TabelaQueNaoHa");
    EXPECT_EQ(d.linha, "");
}

// A folder action is new work too.
TEST_F(ContextoErro, AcaoDePastaComecaSemContexto) {
    abreJanelaPrincipal();
    ultimoSQL = "SELECT antigo";
    linhaArquivo = "linha antiga";
    campoArquivo = "Campo 1,2";
    bool aberta = false;
    RegistraFormulario(QStringLiteral("frmConsultaM1"), [&](const PedidoFormulario&) {
        aberta = true;
        EXPECT_EQ(ultimoSQL, "");
        EXPECT_EQ(linhaArquivo, "");
        EXPECT_EQ(campoArquivo, "");
    });
    m_mdi->ExecutaAcao("ConsultaMedica", "Ação_Novo");
    RegistraFormulario(QStringLiteral("frmConsultaM1"), {});
    EXPECT_TRUE(aberta);
}

} // namespace
} // namespace zub::teste
