// The relations of notes and bills and the file summary rendered from seeded rows to a PDF file
// and read back: every note, line and bill, the provider's data of the named values, the page
// numbers and totals.
#include "program/core/relatorios/tests/ApoioLayouts.h"
#include "program/reports/relatorios/LayoutsReports.h"

using namespace zub;

namespace {

// Fixture for these tests; it registers this subsystem's layouts through the `registra` override.
class Layouts : public teste::AmbienteLayouts {
protected:
    void registra() override { RegistraLayoutsReports(); }
};

// Three rows are inserted out of order. The expected text puts note 5 before note 12 and, within
// note 5, sequence 1 before sequence 2.
TEST_F(Layouts, RelacaoDeConsultasAgrupaPorNotaNaOrdemDoPeriodoENumero) {
    const auto d = dados(QStringLiteral("TempRelacao"), {{{"TR", 25},
                                                          {"Ano", 2026},
                                                          {"Mes", 3},
                                                          {"Numero", 12},
                                                          {"Lote", 2},
                                                          {"Sequencia", 1},
                                                          {"Nome", "ANA PAULA REIS"},
                                                          {"Matricula", 1234567890123.0},
                                                          {"Dia", 4},
                                                          {"CGC", "12345678000195"}},
                                                         {{"TR", 25},
                                                          {"Ano", 2026},
                                                          {"Mes", 3},
                                                          {"Numero", 5},
                                                          {"Lote", 1},
                                                          {"Sequencia", 2},
                                                          {"Nome", "JOÃO D´ÁVILA"},
                                                          {"Matricula", 45678.0},
                                                          {"Dia", 9},
                                                          {"CGC", "12345678000195"}},
                                                         {{"TR", 25},
                                                          {"Ano", 2026},
                                                          {"Mes", 3},
                                                          {"Numero", 5},
                                                          {"Lote", 1},
                                                          {"Sequencia", 1},
                                                          {"Nome", "MARIA DAS DORES"},
                                                          {"Matricula", 9876543210987.0},
                                                          {"Dia", 3},
                                                          {"CGC", "12345678000195"}}});
    const QString texto =
        teste::TextoPdf(pdf(produz("RelacaoConsulta.Rpt", 0, d, prestador("CPFPrestador", "12345678000195"),
                                   {}, "Relação Consultas Médicas")));
    // emOrdem expects each string to appear in the PDF text in the order listed.
    emOrdem(texto, {"ZUB - Relação Consultas Médicas", "Prestador: 123456 - CLÍNICA SÃO JOSÉ LTDA",
                    "CPF/CNPJ: 12345678000195", "Tipo: 5", "Nota: 005 Período: 03/2026",
                    "Seq. Matrícula Beneficiário Dia", "1 9876543210987 MARIA DAS DORES 3",
                    "2 0000000045678 JOÃO D´ÁVILA 9", "Lançamentos da nota: 2", "Nota: 012 Período: 03/2026",
                    "1 1234567890123 ANA PAULA REIS 4", "Lançamentos da nota: 1", "Total de notas: 2",
                    "Total de lançamentos: 3", "Página 1 de 1"});
}

// Checks that a note's value is counted once per note, not once per line: notes of 150,50 and
// 99.999,99 total 100.150,49. The line mat/med sum (10,10 + 20,20 + 0,30 + 1.234,56) and the note
// totals (30,60 + 1.234,56) both come to 1.265,16.
TEST_F(Layouts, RelacaoDePontoAtendimentoSomaOValorDeCadaNotaUmaVez) {
    // Builds one TR 55 row. Only the note, line and money fields vary between calls.
    auto linha = [](int numero, int lote, int seq, const char* nome, double matricula, double matMed,
                    double total, double totalMatMed, int lanc, int matr, bool transmitido) {
        return QVariantMap{{"TR", 55},
                           {"Ano", 2026},
                           {"Mes", 11},
                           {"Numero", numero},
                           {"Lote", lote},
                           {"Sequencia", seq},
                           {"Nome", nome},
                           {"Matricula", matricula},
                           {"Dia", 20},
                           {"CodigoAtend", 1234567},
                           {"Quantidade", 2},
                           {"ValorMatMed", matMed},
                           {"ValorTotal", total},
                           {"TotalMatMed", totalMatMed},
                           {"QuantLanc", lanc},
                           {"QuantMatr", matr},
                           {"CGCLancamento", 98765432000110.0},
                           {"CGC", "12345678000195"},
                           {"Transmitido", transmitido ? 1 : 0}};
    };
    // Three rows share note 301 and lote 8, each repeating the note's value and counts; note 302
    // has a single line.
    const auto d =
        dados(QStringLiteral("TempRelacao"),
              {linha(301, 8, 1, "CARLOS SOUZA", 1111111111111.0, 10.10, 150.50, 30.60, 3, 2, true),
               linha(301, 8, 2, "CARLOS SOUZA", 1111111111111.0, 20.20, 150.50, 30.60, 3, 2, true),
               linha(301, 8, 3, "BEATRIZ LIMA", 2222222222222.0, 0.30, 150.50, 30.60, 3, 2, false),
               linha(302, 9, 1, "DANIEL ROCHA", 3333333333333.0, 1234.56, 99999.99, 1234.56, 1, 1, false)});
    // An emergency-care file's report gives the provider's CPF/CNPJ as "CgcCpf".
    const QString texto = teste::TextoPdf(
        pdf(produz("RelacaoProntoAtendimento.Rpt", 0, d, prestador("CgcCpf", "12.345.678/0001-95"), {},
                   "Relação Pronto Atendimento")));
    // The attendance code 1234567 is padded to 8 digits as "01234567", and the note heading shows
    // the totals taken from the note's first row.
    emOrdem(texto, {"ZUB - Relação Pronto Atendimento", "CPF/CNPJ: 12.345.678/0001-95",
                    "Nota: 00301 Período: 11/2026 Valor total: 150,50 Total mat/med: 30,60 Lançamentos: 3 "
                    "Beneficiários: 2",
                    "1 1111111111111 CARLOS SOUZA 20 01234567 2 10,10 98765432000110 Sim",
                    "2 1111111111111 CARLOS SOUZA 20 01234567 2 20,20 98765432000110 Sim",
                    "3 2222222222222 BEATRIZ LIMA 20 01234567 2 0,30 98765432000110 Não",
                    "Lançamentos da nota: 3 Soma mat/med dos lançamentos: 30,60",
                    "Nota: 00302 Período: 11/2026 Valor total: 99.999,99 Total mat/med: 1.234,56",
                    "1 3333333333333 DANIEL ROCHA 20 01234567 2 1.234,56", "Total de notas: 2",
                    "Total de lançamentos: 4", "Valor total das notas: 100.150,49",
                    "Total mat/med das notas: 1.265,16", "Mat/med dos lançamentos: 1.265,16"});
}

// The requester type 2 prints as "02", the requester code 54321 as "054321", and Transmitido 0 as
// "Não".
TEST_F(Layouts, RelacaoDeAtendimentoComplementarMostraSolicitanteEAtendimento) {
    const auto d = dados(QStringLiteral("TempRelacao"), {{{"TR", 35},
                                                          {"Ano", 2026},
                                                          {"Mes", 1},
                                                          {"Numero", 7},
                                                          {"Lote", 7},
                                                          {"Sequencia", 1},
                                                          {"Nome", "LUCAS PEREIRA"},
                                                          {"Matricula", 5555555555555.0},
                                                          {"Dia", 15},
                                                          {"CodigoAtend", 40301010},
                                                          {"Quantidade", 1},
                                                          {"ValorTotal", 80.0},
                                                          {"TotalMatMed", 12.5},
                                                          {"QuantLanc", 1},
                                                          {"QuantMatr", 1},
                                                          {"TipoSolicitante", 2},
                                                          {"CodigoSolicitante", 54321},
                                                          {"Transmitido", 0}}});
    // The call passes an empty title argument, yet the expected heading still reads "ZUB - Relação
    // Atendimento Complementar".
    const QString texto =
        teste::TextoPdf(pdf(produz("RelacaoAtendimentoComplementar.Rpt", 0, d, prestador(), {}, {})));
    emOrdem(texto, {"ZUB - Relação Atendimento Complementar", "Prestador: 123456 - CLÍNICA SÃO JOSÉ LTDA",
                    "CPF/CNPJ: 12.345.678/0001-95",
                    "Nota: 00007 Período: 01/2026 Valor total: 80,00 Total mat/med: 12,50",
                    "Tipo solic. Cód. solic. Cód. atend. Qtde. Transmitido",
                    "1 5555555555555 LUCAS PEREIRA 15 02 054321 40301010 1 Não", "Total de notas: 1",
                    "Valor total das notas: 80,00", "Total mat/med das notas: 12,50"});
}

// An empty data source with no TempRelacao rows still gives a page with the provider heading, the
// message and a zero note count.
TEST_F(Layouts, RelacaoVaziaDizQueNaoHaNotas) {
    const QString texto =
        teste::TextoPdf(pdf(produz("RelacaoConsulta.Rpt", 0, std::make_shared<DadosMemoria>(), prestador())));
    emOrdem(texto, {"Prestador: 123456", "Nenhuma nota selecionada para a relação.", "Total de notas: 0"});
}

// A relation over many pages: whatever the place where a page breaks, a page goes on with a
// note's heading (its first line, or "(continuação)" of a note that runs on), never with the
// last line or the closing line of the note before. Notes of one to seven lines, shifted by a
// few one-line notes at the start, bring the break to every place in a note.
TEST_F(Layouts, RelacaoDeVariasPaginasComecaCadaPaginaPelaNota) {
    // Runs the break check for a portrait relation and for a landscape one.
    const struct {
        const char* modelo;
        int tr;
    } tipos[] = {{"RelacaoConsulta.Rpt", 25}, {"RelacaoAtendimentoComplementar.Rpt", 35}};
    for (const auto& tipo : tipos) {
        // Each shift of 0 to 11 one-line notes at the start moves where the page breaks fall
        // inside the later notes.
        for (int deslocamento = 0; deslocamento < 12; ++deslocamento) {
            SCOPED_TRACE(std::string(tipo.modelo) + " +" + std::to_string(deslocamento));
            Linhas linhas;
            int lote = 0;
            // Appends `quantas` lines as a new note. Its lote and number both take the running
            // counter, and its matrícula is distinct per note.
            auto nota = [&](int quantas) {
                ++lote;
                for (int s = 1; s <= quantas; ++s)
                    linhas.append({{"TR", tipo.tr},
                                   {"Ano", 2026},
                                   {"Mes", 3},
                                   {"Numero", lote},
                                   {"Lote", lote},
                                   {"Sequencia", s},
                                   {"Nome", QStringLiteral("BENEF %1-%2").arg(lote).arg(s)},
                                   {"Matricula", 1000.0 + lote},
                                   {"Dia", 4}});
            };
            for (int k = 0; k < deslocamento; ++k)
                nota(1);
            // Forty notes of sizes cycling 1 to 7 (n % 7 + 1) give 155 lines, plus one line per
            // shifted note.
            for (int n = 0; n < 40; ++n)
                nota(n % 7 + 1);
            const Documento doc =
                produz(tipo.modelo, 0, dados(QStringLiteral("TempRelacao"), linhas), prestador());
            // At least three pages, so several page breaks are checked.
            ASSERT_GE(doc.paginas.size(), 3);
            // Starts at the second page, since the first page opens with the relation itself and
            // not with a note.
            for (int pg = 1; pg < doc.paginas.size(); ++pg) {
                const QStringList ls = doc.textoPagina(pg).split(QLatin1Char('\n'));
                qsizetype nota = -1, linha = -1, fecho = -1;
                // Finds, on this page, the first note heading, the first line of a beneficiary and
                // the first closing line.
                for (qsizetype l = 0; l < ls.size(); ++l) {
                    if (nota < 0 && ls[l].startsWith(QLatin1String("Nota:")))
                        nota = l;
                    if (linha < 0 && ls[l].contains(QLatin1String("BENEF")))
                        linha = l;
                    if (fecho < 0 && ls[l].startsWith(QStringLiteral("Lançamentos da nota")))
                        fecho = l;
                }
                // A page with neither a line nor a closing line holds only the relation's totals,
                // which have no note to check.
                if (linha < 0 && fecho < 0)
                    continue; // the relation's totals alone
                const std::string pagina =
                    "página " + std::to_string(pg + 1) + ":\n" + doc.textoPagina(pg).toStdString();
                // The heading first, then a line of the note; its closing line only after one.
                EXPECT_GE(nota, 0) << pagina;
                EXPECT_GE(linha, 0) << pagina;
                EXPECT_LT(nota, linha) << pagina;
                if (fecho >= 0) {
                    // A closing line must come after a line of its own note on the same page.
                    EXPECT_LT(linha, fecho) << pagina;
                }
            }
        }
    }
}

// Fixture for the bill relations, with helpers that build bill headers and bill lines.
class RelacaoContas : public Layouts {
protected:
    // Tmp separates two copies of each bill. The tests expect the copies with Tmp 1 when the call
    // passes 1, and the copies with Tmp 0 when it passes 0.
    static QVariantMap conta(int tmp, int numero, const char* nome) {
        return {{"Tmp", tmp},
                {"Ano", 2026},
                {"Mes", 3},
                {"Numero", numero},
                {"Dia", 5},
                {"DataFim", "2026-03-10T00:00:00"},
                {"Matricula", 7777777777777.0},
                {"Nome", nome},
                {"GuiaAtendimento", 654321},
                {"CID", "J18"},
                {"MotivoCobranca", "1"},
                {"Transmitido", 0}};
    }
    // Builds a bill line with fixed defaults; each key of `extra` is inserted over those defaults
    // or added to them.
    static QVariantMap lanc(int numero, const char* tr, const char* folha, int seq, const char* codigo,
                            double valor, QVariantMap extra = {}) {
        QVariantMap m{{"Ano", 2026},    {"Mes", "03"},    {"NroNota", numero},
                      {"TR", tr},       {"Folha", folha}, {"Sequencia", seq},
                      {"MesInicio", 3}, {"DiaInicio", 6}, {"CodigoAtividade", codigo},
                      {"NumDias", 1},   {"OcorrDia", 1},  {"CgcCpf", "12345678909"},
                      {"Urgencia", 0},  {"Valor", valor}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }
    // Defines the bill headers under `cabecalhos` and the lines under TempRelacaoConta, with the
    // caller's TR codes `t1`, `t2` and `t3`. Bill 99 has lines but no header.
    std::shared_ptr<DadosMemoria> seed(const QString& cabecalhos, const char* t1, const char* t2,
                                       const char* t3) {
        auto d = std::make_shared<DadosMemoria>();
        d->define(cabecalhos,
                  Tabela::DeMapas({conta(0, 12, "MARIA GRAVADA"), conta(1, 12, "MARIA DO ARQUIVO"),
                                   conta(1, 15, "PEDRO ALVES"), conta(0, 15, "PEDRO GRAVADO")}));
        d->define(
            "TempRelacaoConta",
            Tabela::DeMapas(
                {lanc(12, t2, "01", 2, "50000002", 5.00, {{"DsDespesa", "MATERIAL DE CURATIVO"}}),
                 lanc(12, t1, "00", 1, "10101012", 100.00,
                      {{"DsHonorario", "CONSULTA EM CONSULTÓRIO"}, {"Auxiliares", 0}, {"ViasAcesso", 1}}),
                 lanc(12, t2, "01", 1, "50000001", 12.34,
                      {{"DsDespesa", "MEDICAMENTOS"},
                       {"BI_Labo", "123"},
                       {"BI_Medi", "45678"},
                       {"BI_Apre", "9012"},
                       {"Apr_Desc", "DIPIRONA SÓDICA"},
                       {"Med_Desc", "500MG CX 10"}}),
                 lanc(12, t3, "01", 1, "20101010", 40.00, {{"DsHonorario", "RAIO X DE TÓRAX"}}),
                 lanc(15, t1, "00", 0, "", 0.0),
                 lanc(15, t3, "02", 1, "20101011", 0.10, {{"DsHonorario", "ELETROCARDIOGRAMA"}}),
                 lanc(15, t3, "02", 2, "20101011", 0.20, {{"DsHonorario", "ELETROCARDIOGRAMA"}}),
                 lanc(99, t1, "00", 1, "99999999", 1000.00, {{"DsHonorario", "CONTA SEM CABEÇALHO"}})}));
        return d;
    }
};

// Folha 01 of expenses totals 12,34 + 5,00 = 17,34, of which only 50000001 from the CodMatMed76
// list counts as mat/med (12,34). Bill 12 totals 100 + 17,34 + 40 = 157,34, and bill 15 totals
// 0,10 + 0,20 = 0,30. The expected count of 6 lines leaves out bill 15's zero line of sequence 0.
TEST_F(RelacaoContas, HospitalarDoArquivoTomaOsCabecalhosCarregadosEAgrupaPorFolha) {
    auto formulas = prestador();
    formulas += {{"CodMatMed76", "50000001,50000009"}, {"CodMatMed77", ""}};
    const QString texto =
        teste::TextoPdf(pdf(produz("RelacaoContaHospitalar.Rpt", 0, seed("ContaHospitalar", "75", "76", "77"),
                                   formulas, 1, "Relação Conta Hospitalar")));
    emOrdem(
        texto,
        {"ZUB - Relação Conta Hospitalar",
         "Prestador: 123456 - CLÍNICA SÃO JOSÉ LTDA",
         "CPF/CNPJ: 12.345.678/0001-95",
         "Tipo: 5",
         "Conta: 00012 Período: 03/2026 Início: 05/03/2026 Fim: 10/03/2026",
         "Beneficiário: 7777777777777 - MARIA DO ARQUIVO Guia: 654321 CID: J18 Motivo: 1 Transmitida: Não",
         "Honorários",
         "1 06/03 10101012 CONSULTA EM CONSULTÓRIO 1 1 12345678909 0 1 0 100,00",
         "Total de honorários: 100,00",
         "Despesas - Folha 01",
         "1 06/03 50000001 MEDICAMENTOS | Brasíndice 123.45678.9012: DIPIRONA SÓDICA - 500MG CX 10",
         "2 06/03 50000002 MATERIAL DE CURATIVO",
         "Total da folha: 17,34 Materiais e medicamentos: 12,34",
         "Serviços - Folha 01",
         "1 06/03 20101010 RAIO X DE TÓRAX",
         "Total da folha: 40,00",
         "Total da conta: 157,34 Honorários: 100,00 Despesas: 17,34 Serviços: 40,00",
         "Conta: 00015",
         "PEDRO ALVES",
         "Conta sem honorários.",
         "Serviços - Folha 02",
         "1 06/03 20101011 ELETROCARDIOGRAMA",
         "2 06/03 20101011 ELETROCARDIOGRAMA",
         "Total da folha: 0,30",
         "Total da conta: 0,30",
         "Total de contas: 2",
         "Total de lançamentos: 6",
         "Valor total das contas: 157,64"});
    // Only the file copies (Tmp 1) may be printed.
    EXPECT_FALSE(texto.contains("GRAVAD")) << "só as cópias selecionadas";
    // Lines of a bill without a header are left out of the relation.
    EXPECT_FALSE(texto.contains("CONTA SEM CABEÇALHO"));
}

// With 0 the stored copies (Tmp 0) are printed. Under the CodMatMed86 list only 50000002 counts as
// mat/med (5,00), and under CodMatMed87 both 20101011 lines do (0,10 + 0,20 = 0,30).
TEST_F(RelacaoContas, AmbulatorialGravadaUsaAsListasDe86E87) {
    auto formulas = prestador();
    formulas += {{"CodMatMed86", "50000002"}, {"CodMatMed87", "20101011"}};
    const QString texto = teste::TextoPdf(
        pdf(produz("RelacaoContaAmbulatorial.Rpt", 0, seed("ContaAmbulatorial", "85", "86", "87"), formulas,
                   0, "Relação Conta Ambulatorial")));
    emOrdem(texto,
            {"ZUB - Relação Conta Ambulatorial", "MARIA GRAVADA", "Despesas - Folha 01",
             "Total da folha: 17,34 Materiais e medicamentos: 5,00", "PEDRO GRAVADO", "Serviços - Folha 02",
             "Total da folha: 0,30 Materiais e medicamentos: 0,30", "Valor total das contas: 157,64"});
    EXPECT_FALSE(texto.contains("DO ARQUIVO"));
}

// NomePrestador's trailing spaces are trimmed, "1234567" whole cents shows as "12.345,67", NomeCGC
// "CNPJ" labels the document row, and TipoRelat becomes the title.
TEST_F(Layouts, ResumoMostraOsValoresDoArquivo) {
    const QList<Formula> f{{"CodPrestador", "123456"},
                           {"NomePrestador", "CLÍNICA SÃO JOSÉ LTDA                        "},
                           {"DispCgc", "12.345.678/0001-95"},
                           {"TipoPrestador", "05"},
                           {"NomeArquivo", "SMH23456.055"},
                           {"ValorTotal", "1234567"},
                           {"DispPeriodo", "11/2026"},
                           {"TipoRelat", "ZUB - Resumo de Pronto Atendimento"},
                           {"QuantNotas", "12"},
                           {"QuantRefer", "345"},
                           {"CPFPrestador", "12.345.678/0001-95"},
                           {"TextoVlTot", "Valor Total da Nota"},
                           {"CidadePrest", "Campinas"},
                           {"EnderecoPrest", "Rua das Flores, 100 - Campinas"},
                           {"FonePrest", "(19) 3333-4444"},
                           {"RespPrest", "Ana Souza"},
                           {"TipoServico", "Pronto Atendimento"},
                           {"NomeCGC", "CNPJ"}};
    const Documento doc = produz("RelatorioResumo.Rpt", 0, std::make_shared<DadosMemoria>(), f);
    // All of the summary fits on one page.
    EXPECT_EQ(doc.paginas.size(), 1);
    const QString texto = teste::TextoPdf(pdf(doc));
    emOrdem(texto, {"ZUB - Resumo de Pronto Atendimento", "Emissão: 12/12/2026", "Prestador",
                    "Código: 123456", "Nome: CLÍNICA SÃO JOSÉ LTDA", "Tipo: 05", "CNPJ: 12.345.678/0001-95",
                    "Endereço: Rua das Flores, 100 - Campinas", "Telefone: (19) 3333-4444",
                    "Responsável pelas informações: Ana Souza", "Arquivo", "Arquivo: SMH23456.055",
                    "Tipo de serviço: Pronto Atendimento", "Período: 11/2026", "Quantidade de notas: 12",
                    "Quantidade de lançamentos: 345", "Valor Total da Nota: 12.345,67",
                    "Campinas, 12/12/2026", "Página 1 de 1"});
}

// TextoVlTot " " trims to empty, so no total row is printed and "0,00" must not appear. The
// request uses the template name with the "SL" prefix.
TEST_F(Layouts, ResumoDeConsultasNaoTemTotalDeValor) {
    const QList<Formula> f{{"CodPrestador", "000777"},
                           {"NomeArquivo", "SMH00777.025"},
                           {"ValorTotal", "0"},
                           {"TextoVlTot", " "},
                           {"NomeCGC", "CPF"},
                           {"DispCgc", "123.456.789-09"},
                           {"TipoRelat", "ZUB - Resumo de Consultas Médicas"}};
    const QString texto =
        teste::TextoPdf(pdf(produz("SLRelatorioResumo.Rpt", 0, std::make_shared<DadosMemoria>(), f)));
    emOrdem(texto, {"ZUB - Resumo de Consultas Médicas", "CPF: 123.456.789-09", "Arquivo: SMH00777.025"});
    EXPECT_FALSE(texto.contains("0,00"));
}

} // namespace
