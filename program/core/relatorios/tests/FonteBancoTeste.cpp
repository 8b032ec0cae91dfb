// Reports read from a real provider database file: the rows as the critiques and the report
// staging write them, in the order they were written.
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/core/Globais.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Esquema.h"
#include "program/core/relatorios/ControleRelatorio.h"
#include "program/core/relatorios/FonteBanco.h"
#include "program/core/relatorios/tests/Pdf.h"
#include "program/reports/relatorios/LayoutsReports.h"
#include "testsupport/AmbienteTeste.h"

using namespace zub;

namespace {

// Each test gets a temporary program folder with the layouts of both subsystems registered. A
// provider database is created there from its model and opened. TearDown closes the database
// before the workspace and then resets the globals.
class FonteBancoTeste : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        RegistraLayoutsArquivos();
        RegistraLayoutsReports();
        caminhoAplicacao = pasta();
        CriaModeloPrestador(caminho("ZubWin.Mdb"));
        bd.abre(caminho("ZubWin.Mdb"));
    }
    void TearDown() override {
        bd.fecha();
        ws.fecha();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // The template path is built with report type 0 and rows are read through FonteBanco on the
    // open database. The text extracted back from the written PDF is returned, so the checks see
    // what was printed.
    QString produz(const QString& modelo, const QList<Formula>& formulas = {}, std::optional<int> tmp = {}) {
        ControleRelatorio rpt;
        rpt.ArquivoRelatorio(CaminhoModelo(modelo, 0));
        for (int i = 0; i < formulas.size(); ++i)
            rpt.FormulasRelatorio(i, formulas[i].nome, formulas[i].valor);
        if (tmp)
            rpt.FormulaSelecao(*tmp);
        rpt.Dados(std::make_shared<FonteBanco>(bd));
        rpt.ExecutaRelatorio();
        const QString pdf = caminho("rel.pdf");
        EXPECT_TRUE(GravaPdf(rpt.documento(), pdf, modelo));
        return teste::TextoPdf(pdf);
    }
    static void emOrdem(const QString& texto, const QStringList& trechos) {
        qsizetype pos = 0;
        for (const QString& t : trechos) {
            const qsizetype achou = texto.indexOf(t, pos);
            EXPECT_GE(achou, 0) << "sem \"" << t.toStdString() << "\" em:\n" << texto.toStdString();
            // After a miss the search position stays put, so the later texts are still looked for
            // in order.
            pos = achou >= 0 ? achou + t.size() : pos;
        }
    }
    // Members are built in declaration order, so ws exists before bd is built on it.
    Espaco ws;
    Banco bd{ws, QStringLiteral("main")};
};

// The rows are written out of note order (9, 2, 1), and the report must list them in that same
// order. The null NotaFinal and Referencia leave their places empty. The expected 5 closed notes
// equals the four notes 9 to 12 plus note 1.
TEST_F(FonteBancoTeste, CriticaNaOrdemEmQueFoiGravada) {
    const QString ins = QStringLiteral("INSERT INTO Ocorrencia (Arquivo, TR, Folha, Data, Prestador, "
                                       "NotaInicial, NotaFinal, Referencia, Ocorrencia) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QDate hoje(2026, 12, 12);
    bd.executa(ins,
               {"SMH12345.055", 55, nullptr, hoje, "PRONTO SOCORRO CENTRAL", 9, 12, nullptr, "Fechadas."});
    bd.executa(ins, {"SMH12345.055", 55, nullptr, hoje, "PRONTO SOCORRO CENTRAL", 2, nullptr, 4,
                     "Código de atendimento inexistente na tabela."});
    bd.executa(ins, {"SMH12345.055", 55, nullptr, hoje, "PRONTO SOCORRO CENTRAL", 1, 0, nullptr, "Fechada."});
    emOrdem(produz("RelatorioCritica.Rpt"),
            {"Prestador: PRONTO SOCORRO CENTRAL", "Arquivo: SMH12345.055", "Registro: 55",
             "Data da crítica: 12/12/2026", "9 a 12 Fechadas.",
             "2 4 Código de atendimento inexistente na tabela.", "1 Fechada.", "Total de ocorrências: 1",
             "Notas fechadas: 5"});
}

TEST_F(FonteBancoTeste, RelacaoDeContasComCabecalhosDoBanco) {
    for (int tmp : {0, 1}) {
        bd.executa(
            "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, Matricula, Nome, "
            "GuiaAtendimento, "
            "CID, MotivoCobranca, Transmitido) VALUES (?, 2026, 3, 12, 5, ?, ?, ?, 654321, 'J18', '1', 0)",
            {tmp, QDate(2026, 3, 10), 7777777777777.0, tmp ? "MARIA DO ARQUIVO" : "MARIA GRAVADA"});
    }
    bd.executa(
        "INSERT INTO TempRelacaoConta (Ano, Mes, NroNota, TR, Folha, Sequencia, MesInicio, DiaInicio, "
        "CodigoAtividade, NumDias, OcorrDia, CgcCpf, Auxiliares, ViasAcesso, Urgencia, Valor, DsHonorario) "
        "VALUES (2026, '03', 12, '75', '00', 1, 3, 6, '10101012', 1, 1, '12345678909', 0, 1, 0, 100.1, ?)",
        {"CONSULTA EM CONSULTÓRIO"});
    bd.executa("INSERT INTO TempRelacaoConta (Ano, Mes, NroNota, TR, Folha, Sequencia, MesInicio, DiaInicio, "
               "CodigoAtividade, NumDias, OcorrDia, CgcCpf, Urgencia, Valor, DsDespesa) "
               "VALUES (2026, '03', 12, '76', '01', 1, 3, 6, '50000001', 1, 2, '12345678909', 0, 0.2, ?)",
               {"GAZE ESTÉRIL"});
    // The values 100.1 and 0.2 must print with two decimals and a decimal comma. The account total
    // is their sum, 100,30.
    const QString texto = produz("RelacaoContaHospitalar.Rpt",
                                 {{"CodPrestador", "123456"},
                                  {"NomePrestador", "HOSPITAL SANTA LUZIA"},
                                  {"CPFPrestador", "12.345.678/0001-95"},
                                  {"TipoPrestador", "3"},
                                  {"CodMatMed76", "50000001"},
                                  {"CodMatMed77", ""}},
                                 0);
    emOrdem(texto, {"Prestador: 123456 - HOSPITAL SANTA LUZIA",
                    "Conta: 00012 Período: 03/2026 Início: 05/03/2026 Fim: "
                    "10/03/2026",
                    "MARIA GRAVADA", "1 06/03 10101012 CONSULTA EM CONSULTÓRIO 1 1 12345678909 0 1 0 100,10",
                    "1 06/03 50000001 GAZE ESTÉRIL 1 2 12345678909 0 0,20",
                    "Total da folha: 0,20 Materiais e medicamentos: 0,20", "Total da conta: 100,30",
                    "Valor total das contas: 100,30"});
    EXPECT_FALSE(texto.contains("DO ARQUIVO"));
}

TEST_F(FonteBancoTeste, SoLeAsTabelasDosRelatorios) {
    FonteBanco fonte(bd);
    // A marker value: if it is still there afterwards, no statement ran for the names below.
    ultimoSQL = "antes";
    // None of these names is a report table, and one carries a semicolon and a second statement.
    // Each must give a table with no columns without touching the database.
    for (const QString& nome :
         {QStringLiteral("Prestador"), QStringLiteral("Ocorrencia; DROP TABLE Ocorrencia"),
          QStringLiteral("NotaDes")}) {
        const Tabela t = fonte.tabela(nome);
        EXPECT_TRUE(t.colunas().isEmpty()) << nome.toStdString();
    }
    EXPECT_EQ(ultimoSQL, "antes") << "nenhuma instrução foi feita";
    EXPECT_TRUE(bd.existeTabela("Ocorrencia"));
    // Names are matched without regard to case, as the database does.
    const Tabela t = fonte.tabela("tempRELACAO");
    EXPECT_GE(t.coluna("Matricula"), 0);
    // The name is matched case-insensitively to TempRelacao, and the table is read in the order
    // its rows were written.
    EXPECT_EQ(ultimoSQL, "SELECT * FROM TempRelacao ORDER BY rowid");
}

} // namespace
