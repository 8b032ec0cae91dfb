// The summary of a billing file: the header's and the provider's data, the count, the value
// total and the period of each kind, and the provider-information question.
#include "program/core/progresso/Progresso.h"
#include "program/reports/RelatorioArquivo.h"
#include "program/reports/tests/ArquivosTeste.h"

using namespace zub;
using namespace zub::relatorios;
using namespace zub::teste;

namespace ResumoTeste {

// Test fixture that writes a billing file, reads its summary and counts every time the
// provider-information window is opened through resume.
class Resumo : public AmbienteRelatorios {
protected:
    void TearDown() override {
        // Unloads the progress before the base teardown; the cancel and error tests expect it
        // unloaded after a failed read, and this keeps one test's state out of the next.
        progresso().descarrega();
        AmbienteRelatorios::TearDown();
    }
    // The summary of a file; the provider-information window is not expected.
    std::optional<PedidoRelatorio> resume(const QString& nome, const QList<QByteArray>& linhas) {
        // The window callback always returns false, so any question raised through resume cancels
        // the read and gives no summary.
        return LeResumo(grava(nome, linhas), [this](InfoPrestador&) {
            ++m_perguntas;
            return false;
        });
    }
    // Stays 0 while the Prestador table holds complete data for the file's own provider; each
    // opening of the window through resume adds 1.
    int m_perguntas = 0;
};

// Each value-carrying record adds to the total, and the period comes from the last one read. In
// the .035 case 12345 + 5 gives 12350 with period 11/2030. In the .075 case only the two 75
// records count, 1000 + 1 = 1001, while the 76 sheet and the 01 line with 99999 in the total's
// place are left out.
TEST_F(Resumo, CadaTipoContaSomaEPegaOPeriodoDoUltimo) {
    const QByteArray bill = QByteArray(13, ' ');
    const struct {
        const char* nome;
        QList<QByteArray> linhas;
        QString total, periodo, titulo, servico, textoTotal;
    } casos[] = {
        {"SMH54321.025",
         {DesResumo25("11", "26"), "01 linha", "02 linha", DesResumo25("12", "31"), "01 x"},
         "0",
         "12/1931",
         "Resumo de Consultas Médicas",
         "Consultas Médicas",
         " "},
        {"SMH54321.035",
         {DesResumo35("0000000012345", "1030"), "01 linha", DesResumo35("0000000000005", "1130")},
         "12350",
         "11/2030",
         "Resumo de Atendimento Complementar",
         "Serviços Complementares",
         "Valor Total da Nota"},
        {"smh54321.TxT",
         {DesResumo35("0000000000100", "0126")},
         "100",
         "01/2026",
         "Resumo de Atendimento Complementar",
         "Serviços Complementares",
         "Valor Total da Nota"},
        {"SMH54321.055",
         {DesResumo55("0000000000250", "0299"), "01 linha"},
         "250",
         "02/1999",
         "Resumo de Pronto Atendimento",
         "Pronto Atendimento",
         "Valor Total da Nota"},
        {"SMH54321.075",
         {DesResumoConta("75", "0926", "0000000001000"),
          // an expense sheet (its start not read) and a fee line with a total where a designativo has it
          RegistroSMH({{smh::DesignativoConta::Ref, "00"},
                       {smh::DesignativoConta::TR, "76"},
                       {MesInicioConta, "01"},
                       {AnoInicioConta, "01"}}),
          RegistroSMH({{smh::LancamentoConta::Ref, "01"},
                       {smh::LancamentoConta::TR, "75"},
                       {smh::DesignativoConta::ValorTotal, "0000000099999"}}),
          DesResumoConta("75", "1026", "0000000000001")},
         "1001",
         "10/2026",
         "Resumo de Contas Hospitalares",
         "Contas Hospitalares",
         "Valor Total da Nota"},
        {"SMH54321.085",
         {DesResumoConta("85", "0326", "0000000000007")},
         "7",
         "03/2026",
         "Resumo de Contas Ambulatoriais",
         "Contas Ambulatoriais",
         "Valor Total da Nota"},
    };
    for (const auto& c : casos) {
        // Every case gets the same header, so only the kind records decide the totals and periods.
        QList<QByteArray> linhas{Cabecalho("11222333000181", "0012", "00345")};
        linhas += c.linhas;
        const auto p = resume(c.nome, linhas);
        ASSERT_TRUE(p) << c.nome;
        EXPECT_EQ(p->legenda, c.titulo) << c.nome;
        EXPECT_EQ(p->modelo, "RelatorioResumo.Rpt");
        EXPECT_EQ(p->zoom, 75);
        // The total is compared as plain digits with no leading zeros: "0000000000100" becomes
        // "100".
        EXPECT_EQ(p->formula("ValorTotal"), c.total) << c.nome;
        EXPECT_EQ(p->formula("DispPeriodo"), c.periodo) << c.nome;
        EXPECT_EQ(p->formula("TipoRelat"), "ZUB - " + c.titulo);
        EXPECT_EQ(p->formula("TipoServico"), c.servico);
        EXPECT_EQ(p->formula("TextoVlTot"), c.textoTotal) << c.nome;
        // The lowercase name "smh54321.TxT" is expected as "SMH54321.TXT".
        EXPECT_EQ(p->formula("NomeArquivo"), QString(c.nome).toUpper());
    }
    // No case opens the window, because the provider's data are complete.
    EXPECT_EQ(m_perguntas, 0);
}

TEST_F(Resumo, DadosDoCabecalhoEDoPrestadorNaOrdemDasFormulas) {
    // The doubled quote is SQL escaping and stores Sant'Ana. The spaces around the address are
    // dropped when the formula is built.
    bdPrestador.executa("UPDATE Prestador SET Cidade = 'Sant''Ana', Endereco = '  R. Um, 10  '");
    const auto p =
        resume("SMH54321.035", {Cabecalho("11222333000181", "0012", "00345", "CLINICA D'OESTE | \"X\""),
                                DesResumo35("0000000000100", "0126")});
    ASSERT_TRUE(p);
    QStringList nomes;
    for (const auto& f : p->formulas)
        nomes << f.first;
    // The formulas are compared as an ordered list, so adding or reordering one breaks this test.
    EXPECT_EQ(nomes, (QStringList{"CodPrestador", "NomePrestador", "DispCgc", "TipoPrestador", "NomeArquivo",
                                  "ValorTotal", "DispPeriodo", "TipoRelat", "QuantNotas", "QuantRefer",
                                  "CPFPrestador", "TextoVlTot", "CidadePrest", "EnderecoPrest", "FonePrest",
                                  "RespPrest", "TipoServico", "NomeCGC"}));
    EXPECT_EQ(p->formula("CodPrestador"), "654321");
    // Only the provider's name loses its quote characters.
    EXPECT_EQ(p->formula("NomePrestador"), QString("CLINICA D OESTE    X ").leftJustified(45));
    // A 14-digit document is shown with CNPJ punctuation and the CNPJ label.
    EXPECT_EQ(p->formula("DispCgc"), "11.222.333/0001-81");
    EXPECT_EQ(p->formula("NomeCGC"), "CNPJ");
    EXPECT_EQ(p->formula("QuantNotas"), "12");
    EXPECT_EQ(p->formula("QuantRefer"), "345");
    EXPECT_EQ(p->formula("CidadePrest"), "Sant'Ana");
    // The trimmed address and the city are joined by " - ".
    EXPECT_EQ(p->formula("EnderecoPrest"), "R. Um, 10 - Sant'Ana");
    EXPECT_EQ(p->formula("FonePrest"), "1133334444");
    EXPECT_EQ(p->formula("RespPrest"), "Resp");
}

TEST_F(Resumo, OutroPrestadorOuDadosIncompletosPerguntam) {
    // A file of another CPF: the window opens empty; its answers are used.
    QList<InfoPrestador> recebidos;
    auto responde = [&](InfoPrestador& i) {
        recebidos << i;
        i = {"Recife", "Av. Dois", "81 3333", "Beto"};
        return true;
    };
    // Uses its own callback instead of resume, so m_perguntas is not touched here.
    auto p = LeResumo(
        grava("SMH54321.035", {Cabecalho("00012345678909"), DesResumo35("0000000000100", "0126")}), responde);
    ASSERT_TRUE(p);
    ASSERT_EQ(recebidos.size(), 1);
    EXPECT_EQ(recebidos[0].cidade, "");
    EXPECT_EQ(recebidos[0].respInfo, "");
    EXPECT_EQ(p->formula("NomeCGC"), "CPF");
    // "00012345678909" is shown as an 11-digit CPF, 123.456.789-09, without the three leading
    // zeros.
    EXPECT_EQ(p->formula("DispCgc"), "123.456.789-09");
    EXPECT_EQ(p->formula("EnderecoPrest"), "Av. Dois - Recife");
    EXPECT_EQ(p->formula("RespPrest"), "Beto");

    // The provider's own file with a missing telephone: the window opens with what there is.
    bdPrestador.executa("UPDATE Prestador SET Telefone = NULL");
    recebidos.clear();
    p = LeResumo(grava("SMH54321.035", {Cabecalho(), DesResumo35("0000000000100", "0126")}), responde);
    ASSERT_EQ(recebidos.size(), 1);
    EXPECT_EQ(recebidos[0].cidade, "São Paulo");
    EXPECT_EQ(recebidos[0].telefone, "");

    // Cancelled: no summary, and the file is closed.
    EXPECT_FALSE(resume("SMH54321.035", {Cabecalho(), DesResumo35("0000000000100", "0126")}));
    EXPECT_EQ(m_perguntas, 1);
    // Even after a cancel, the progress must be left unloaded.
    EXPECT_FALSE(progresso().carregado());
}

TEST_F(Resumo, SemNotasAvisaENaoMostra) {
    for (const char* nome : {"SMH54321.035", "SMH54321.055", "SMH54321.075"}) {
        dialogos().limpa();
        // These three kinds need value records, and lines without them give the warning instead of
        // a summary.
        EXPECT_FALSE(resume(nome, {Cabecalho(), "01 linha", "02 linha"})) << nome;
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Nenhum dado foi carregado para resumo."});
        // The warning is expected under the title used for external files.
        EXPECT_EQ(dialogos().exibidas().last().titulo, "Resumo de Arquivo Externo");
    }
    // A consultation file counts its lines as well.
    EXPECT_TRUE(resume("SMH54321.025", {Cabecalho(), "01 linha"}));
}

TEST_F(Resumo, LinhaVaziaParaALeituraEEhContada) {
    // Reading stops at the empty line. The 900 record after it neither adds to the total nor moves
    // the period, and the unread-lines formula is expected to be 2.
    const auto p = resume("SMH54321.035", {Cabecalho(), DesResumo35("0000000000100", "0126"), "",
                                           DesResumo35("0000000000900", "0226"), "01 x"});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->formula("ValorTotal"), "100");
    EXPECT_EQ(p->formula("DispPeriodo"), "01/2026");
    EXPECT_EQ(p->formula(FormulaLinhasNaoLidas), "2");
}

TEST_F(Resumo, ValorNaoNumericoVaiAJanelaDeErro) {
    // The error window is answered with false, so the read ends with no summary.
    dialogos().respondeErro(false);
    EXPECT_FALSE(resume("SMH54321.035", {Cabecalho(), DesResumo35("00000000001X0", "0126")}));
    // The error names the routine LeDados_Click.
    EXPECT_EQ(dialogos().exibidas().last().erro.rotina, "LeDados_Click");
    EXPECT_FALSE(progresso().carregado());
}

TEST_F(Resumo, ContaMaisDe32767Registros) {
    QList<QByteArray> linhas{Cabecalho()};
    // 40000 records exceed 32767, the largest signed 16-bit value. Each adds 1, so the total must
    // reach 40000 without wrapping.
    for (int i = 0; i < 40000; ++i)
        linhas << DesResumo35("0000000000001", "0126");
    const auto p = resume("SMH54321.035", linhas);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->formula("ValorTotal"), "40000");
}

TEST_F(Resumo, OutraExtensaoSoMostraOCabecalho) {
    // For an unknown extension the value records are not summed, leaving only header data, an
    // empty period and service, and the external-file title.
    const auto p = resume("SMH54321.099", {Cabecalho(), DesResumo35("0000000000100", "0126")});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->formula("ValorTotal"), "0");
    EXPECT_EQ(p->formula("DispPeriodo"), "");
    EXPECT_EQ(p->formula("TipoServico"), "");
    EXPECT_EQ(p->formula("TipoRelat"), "ZUB - Resumo de Arquivo Externo");
}

TEST(Disquete, ArquivosAceitos) {
    // Kept in input order are the four names shown. criticok.025, CriticOK.TXT, leia.doc and
    // SMH12345.086 are dropped.
    EXPECT_EQ(ArquivosResumiveis({"SMH12345.025", "criticok.025", "SMH12345.txt", "CriticOK.TXT", "leia.doc",
                                  "SMH12345.086", "x.085", "SMH12345.075"}),
              (QStringList{"SMH12345.025", "SMH12345.txt", "x.085", "SMH12345.075"}));
}

} // namespace ResumoTeste
