// Each billing-file report loaded or read from a file, laid out by the report layer, written to
// a PDF and read back: the file's provider, its notes or bills with their lines, the named
// values, the "data only" templates and the notice of lines left unread.
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "program/core/relatorios/FonteBanco.h"
#include "program/core/relatorios/RegistroLayouts.h"
#include "program/core/relatorios/tests/Pdf.h"
#include "program/reports/RelatorioArquivo.h"
#include "program/reports/relatorios/LayoutsReports.h"
#include "program/reports/relatorios/RelatoriosArquivo.h"
#include "program/reports/tests/ArquivosTeste.h"

using namespace zub;
using namespace zub::relatorios;
using namespace zub::teste;

namespace {

// Fixture for rendering loaded files. On top of the report environment it registers the report
// layouts and adds the lookups the bill report resolves: a fee description, an expense description
// and one Brasíndice entry. That entry's laboratory, medicine and presentation codes 1234, 56789
// and 0123 join into the 13-digit code "1234567890123" that the bill test uses.
class RelatoriosArquivo : public AmbienteRelatorios {
protected:
    void SetUp() override {
        AmbienteRelatorios::SetUp();
        // Runs after the base SetUp has opened the program, whose provider database the inserts
        // below write to.
        RegistraLayoutsReports();
        exec("INSERT INTO TabHonorario (CdHonorario, DsHonorario) VALUES ('10101012', 'CONSULTA EM "
             "CONSULTORIO')");
        exec("INSERT INTO TabDespesa (CdDespesa, DsDespesa) VALUES ('00000123', 'SERINGA')");
        exec("INSERT INTO AbaPrecSol (CodLabo, CodMedi, CodApre) VALUES ('1234', '56789', '0123')");
        exec("INSERT INTO AbaMedi (Med_Codi, Med_Desc) VALUES ('56789', 'DIPIRONA')");
        exec("INSERT INTO AbaApre (Apr_Codi, Apr_Desc) VALUES ('0123', 'AMPOLA 2ML')");
    }
    void TearDown() override {
        progresso().descarrega();
        AmbienteRelatorios::TearDown();
    }
    // The report of a request rendered to PDF, as text.
    QString texto(const PedidoRelatorio& p, int iTipoRelat = 0) {
        ControleRelatorio rpt;
        // The data source is the provider database, so the report reads the rows the load just
        // wrote there. iTipoRelat picks among the kind's templates; 1 gives the data-only one in
        // the consultation test.
        PreparaControle(rpt, p, iTipoRelat, std::make_shared<FonteBanco>(bdPrestador));
        // Read from the description before the run, so after each call the flag belongs to the
        // report last rendered.
        m_somenteDados = rpt.descricao().somenteDados;
        rpt.ExecutaRelatorio();
        // Every call writes the same "rel.pdf" in the test folder, replacing the previous one
        // before its text is read back.
        const QString pdf = caminho("rel.pdf");
        EXPECT_TRUE(GravaPdf(rpt.documento(), pdf, p.legenda));
        return TextoPdf(pdf);
    }
    QString relacao(const QString& nome, const QList<QByteArray>& linhas, int iTipoRelat = 0) {
        // A failed load is only an expectation failure; the method still renders whatever request
        // came back.
        const ResultadoCarga r = ImportaArquivo(grava(nome, linhas));
        EXPECT_EQ(r.fim, FimCarga::Carregado);
        return texto(r.relatorio, iTipoRelat);
    }
    static void contem(const QString& texto, const QStringList& trechos) {
        // Each missing piece is reported on its own, with the whole text, so one failure names
        // every absent phrase.
        for (const QString& t : trechos)
            EXPECT_TRUE(texto.contains(t)) << "falta \"" << t.toStdString() << "\" em:\n"
                                           << texto.toStdString();
    }
    bool m_somenteDados = false;
};

// The header document "00012345678909" shows as the CPF "123.456.789-09", and the name's
// apostrophe comes out as "´" in the rendered text.
TEST_F(RelatoriosArquivo, ConsultasComOPrestadorDoArquivoEModeloSL) {
    const QString t = relacao("SMH54321.025",
                              {Cabecalho("00012345678909"), Des25("009"), Lan25("01", "0001234567890"),
                               Lan25("02", "0000000000077")},
                              1);
    EXPECT_TRUE(m_somenteDados);
    contem(t, {"ZUB - Relação Consultas Médicas", "654321 - CLINICA DO ARQUIVO", "123.456.789-09",
               "Nota: 009", "11/2026", "0001234567890", "JOAO D´AVILA \"JUNIOR\"", "Total de notas: 1",
               "Total de lançamentos: 2"});
}

TEST_F(RelatoriosArquivo, AtendimentoComplementarEProntoAtendimento) {
    // Amounts are in cents: total "0000000012345" shows as 123,45 and mat/med "000000678" as 6,78.
    // The two lines' distinct enrollments give "Beneficiários: 2".
    contem(relacao("SMH54321.035",
                   {Cabecalho(), Des35("00042"), Lan35("01", "0000000000011"), Lan35("02", "0000000000022")}),
           {"ZUB - Relação Atendimento Complementar", "11.222.333/0001-81", "Nota: 00042", "123,45", "6,78",
            "Beneficiários: 2", "00101012", "MARIA"});
    // The mat/med sum comes from the lines, 2,50 + 10,00 = 12,50, not from the designativo's 5,00.
    // The CGC "00012345678901" prints without its leading zeros.
    contem(relacao("SMH54321.055", {Cabecalho(), Des55("00009"), Lan55("01", "0000000000011"),
                                    Lan55("02", "0000000000011", "0000001000")}),
           {"ZUB - Relação Pronto Atendimento", "11.222.333/0001-81", "Nota: 00009", "100,00",
            "Soma mat/med dos lançamentos: 12,50", "12345678901", "PEDRO"});
}

TEST_F(RelatoriosArquivo, ContasComFolhasEDescricoesDoBrasindice) {
    // The bill total is the sum of its lines, fee 100,00 + expense 25,00 + service 50,00 = 175,00,
    // not the designativo's 150,00. The expense's code "1234567890123" resolves through the
    // fixture's Brasíndice row.
    contem(relacao("SMH54321.075", {Cabecalho(), DesConta("75", "00012"), Hon("75", "01"), Folha("76"),
                                    Desp("76", "01", "1234567890123", "AMP"), Folha("77"), Serv("77", "01")}),
           {"ZUB - Relação Conta Hospitalar", "Conta: 00012", "Tipo: 07", "CONSULTA EM CONSULTORIO",
            "Honorários", "Despesas - Folha 01",
            "SERINGA | Brasíndice 1234.56789.0123: DIPIRONA - AMPOLA 2ML", "Serviços - Folha 01",
            "Total da conta: 175,00"});
    // A bill with a designativo and no lines still renders, with the no-fees notice.
    contem(relacao("SMH54321.085", {Cabecalho(), DesConta("85", "00007")}),
           {"ZUB - Relação Conta Ambulatorial", "Conta: 00007", "Conta sem honorários."});
}

TEST_F(RelatoriosArquivo, AvisoDasLinhasNaoLidas) {
    // The two lines after the blank line, Des25("002") and its Lan25, are the ones reported as
    // unread.
    contem(
        relacao("SMH54321.025",
                {Cabecalho(), Des25("001"), Lan25("01", "1"), "", Des25("002"), Lan25("01", "2")}),
        {"Atenção: a leitura do arquivo parou numa linha em branco; 2 linhas depois dela não foram lidas."});
}

TEST_F(RelatoriosArquivo, Resumo) {
    // The header's note and line counts "0012" and "00345" print as 12 and 345, and mmyy "1126"
    // prints as 11/2026.
    const auto p = LeResumo(grava("SMH54321.035", {Cabecalho("11222333000181", "0012", "00345"),
                                                   DesResumo35("0000000012345", "1126")}),
                            {});
    // Stops before *p is read when no request came back.
    ASSERT_TRUE(p);
    contem(texto(*p), {"ZUB - Resumo de Atendimento Complementar", "654321", "CLINICA DO ARQUIVO",
                       "CNPJ: 11.222.333/0001-81", "SMH54321.035", "Serviços Complementares", "11/2026",
                       "Quantidade de notas: 12", "Quantidade de lançamentos: 345",
                       "Valor Total da Nota: 123,45", "R. Um, 10 - São Paulo", "1133334444", "São Paulo, "});
}

} // namespace
