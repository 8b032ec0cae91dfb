// Each report layout rendered from seeded rows to a PDF file and read back: every finding,
// note, line and bill, the provider's data of the formulas, the page numbers and totals.
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/shell/relatorios/ControleRelatorio.h"
#include "program/shell/relatorios/DescricaoRelatorio.h"
#include "program/shell/relatorios/LayoutsComuns.h"
#include "program/shell/relatorios/LayoutsShell.h"
#include "program/shell/relatorios/RegistroLayouts.h"
#include "program/shell/relatorios/tests/Pdf.h"
#include "testsupport/AmbienteTeste.h"

#include <QDate>
#include <QRegularExpression>

using namespace zub;

namespace {

using Linhas = QList<QVariantMap>;

// Fixture that registers the shell layouts and points caminhoAplicacao at the test folder, so
// CaminhoModelo builds template paths there. TearDown resets the globals so the changed folder
// does not carry into other tests.
class Layouts : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        RegistraLayoutsShell();
        caminhoAplicacao = pasta();
    }
    void TearDown() override {
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }

    // Produces the report as the report window does and writes it to a PDF.
    Documento produz(const QString& modelo, int iTipoRelat, const std::shared_ptr<DadosMemoria>& dados,
                     const QList<Formula>& formulas = {}, std::optional<int> tmp = {},
                     const QString& titulo = {}) {
        // Follows the report window's steps in order: template path, formulas numbered by
        // position, optional Tmp selection, data, caption, then run. The tests expect
        // SituacaoRelatorio 1 after a successful run and 0 after a failed one.
        ControleRelatorio rpt;
        rpt.ArquivoRelatorio(CaminhoModelo(modelo, iTipoRelat));
        for (int i = 0; i < formulas.size(); ++i)
            rpt.FormulasRelatorio(i, formulas[i].nome, formulas[i].valor);
        // A selection formula is set only when a Tmp is given. Without one, bill relations get no
        // selection.
        if (tmp)
            rpt.FormulaSelecao(*tmp);
        rpt.Dados(dados);
        rpt.Titulo(titulo);
        rpt.ExecutaRelatorio();
        EXPECT_EQ(rpt.SituacaoRelatorio(), 1);
        return rpt.documento();
    }
    QString pdf(const Documento& d, const QString& nome = QStringLiteral("rel.pdf")) {
        const QString c = caminho(nome);
        EXPECT_TRUE(GravaPdf(d, c, QStringLiteral("teste")));
        return c;
    }
    // Checks that the texts occur in this order in the report's text.
    static void emOrdem(const QString& texto, const QStringList& trechos) {
        // Each search starts where the previous match ended, so the texts must appear in order
        // without overlapping. A missing text leaves pos where it was, so the later texts are
        // still checked. Example: in "a b a", {"a", "a"} matches at 0 and then at 4.
        qsizetype pos = 0;
        for (const QString& t : trechos) {
            const qsizetype achou = texto.indexOf(t, pos);
            EXPECT_GE(achou, 0) << "não achei \"" << t.toStdString() << "\" depois da posição " << pos
                                << " em:\n"
                                << texto.toStdString();
            if (achou >= 0)
                pos = achou + t.size();
        }
    }

    // A memory data source holding a single table, built from one map per row.
    static std::shared_ptr<DadosMemoria> dados(const QString& tabela, const Linhas& linhas) {
        auto d = std::make_shared<DadosMemoria>();
        d->define(tabela, Tabela::DeMapas(linhas));
        return d;
    }

    // The four provider formulas. The CPF/CNPJ name is a parameter because layouts get it as
    // "CPFPrestador" or as "CgcCpf"; the expected text is printed the same way either way.
    static QList<Formula> prestador(const QString& nomeCgc = QStringLiteral("CPFPrestador"),
                                    const QString& cgc = QStringLiteral("12.345.678/0001-95")) {
        return {{QStringLiteral("CodPrestador"), QStringLiteral("123456")},
                {QStringLiteral("NomePrestador"), QStringLiteral("CLÍNICA SÃO JOSÉ LTDA")},
                {nomeCgc, cgc},
                {QStringLiteral("TipoPrestador"), QStringLiteral("5")}};
    }

    // One critique finding row with a fixed date and a provider name padded with spaces; the
    // expected text shows the name trimmed. An empty QVariant stands for an empty cell.
    static QVariantMap ocorrencia(const QString& arquivo, int tr, QVariant folha, QVariant inicial,
                                  QVariant final, QVariant referencia, const QString& texto) {
        return {{"Arquivo", arquivo},
                {"TR", tr},
                {"Folha", folha},
                {"Data", "2026-12-12"},
                {"Prestador", "CLÍNICA SÃO JOSÉ LTDA                 "},
                {"NotaInicial", inicial},
                {"NotaFinal", final},
                {"Referencia", referencia},
                {"Ocorrencia", texto}};
    }
};

// Findings are printed in insertion order. A row with no note prints only its text, a note range
// prints as "1 a 4", and the reference comes before the text. Six rows give 4 findings and 5
// closed notes: the closure rows count notes 1 to 4 plus note 7 (4 + 1 = 5) and are not findings
// (6 − 2 = 4).
TEST_F(Layouts, CriticaDeNotasMostraCadaAchadoNaOrdemEmQueFoiEncontrado) {
    const QString longa = QStringLiteral("Código de atendimento 12345678 não consta da tabela de "
                                         "procedimentos autorizados para o tipo de prestador "
                                         "informado no cabeçalho do arquivo; verifique o cadastro do "
                                         "procedimento e a vigência da parametrização antes "
                                         "de gerar o arquivo novamente.");
    const QVariant nulo;
    const auto d =
        dados(QStringLiteral("Ocorrencia"),
              {ocorrencia("SMH12345.035", 35, nulo, nulo, nulo, nulo, "Quantidade de Notas incorreta."),
               ocorrencia("SMH12345.035", 35, nulo, 1, 4, nulo, "Fechadas."),
               ocorrencia("SMH12345.035", 35, nulo, 5, nulo, nulo, "Data de atendimento inválida."),
               ocorrencia("SMH12345.035", 35, nulo, 5, nulo, 2, "Matrícula do beneficiário inválida."),
               ocorrencia("SMH12345.035", 35, nulo, 6, nulo, 1, longa),
               ocorrencia("SMH12345.035", 35, nulo, 7, 0, nulo, "Fechada.")});
    // The caption given here replaces the template title and is printed with the "ZUB - " prefix.
    const QString texto = teste::TextoPdf(pdf(
        produz("RelatorioCritica.Rpt", 0, d, {}, {}, "Relatório de Crítica de Atendimento Complementar")));

    emOrdem(texto, {"ZUB - Relatório de Crítica de Atendimento Complementar", "Emissão: 12/12/2026",
                    "Prestador: CLÍNICA SÃO JOSÉ LTDA", "Arquivo: SMH12345.035", "Registro: 35",
                    "Data da crítica: 12/12/2026", "Nota Referência Ocorrência",
                    "Quantidade de Notas incorreta.", "1 a 4 Fechadas.", "5 Data de atendimento inválida.",
                    "5 2 Matrícula do beneficiário inválida.", "6 1 Código de atendimento 12345678",
                    "7 Fechada.", "Total de ocorrências: 4", "Notas fechadas: 5", "Página 1 de 1"});
    // The long finding wraps inside its column and loses no word.
    QString corrido = texto;
    // Wrapping splits the long finding across lines, so line breaks become spaces before looking
    // for the whole sentence.
    corrido.replace(QLatin1Char('\n'), QLatin1Char(' '));
    EXPECT_TRUE(corrido.contains(longa)) << texto.toStdString();
}

// The bill critique adds the Registro (TR) and Folha columns and prints the file's full path. Four
// rows give 3 findings, one closure row being left out, and the closure row covers bills 10 and
// 11, so 2 bills are closed.
TEST_F(Layouts, CriticaDeContasMostraRegistroFolhaEReferencia) {
    const QVariant nulo;
    const QString arq = QStringLiteral("/home/prestador/smh/SMH12345.075");
    const auto d = dados(QStringLiteral("Ocorrencia"),
                         {ocorrencia(arq, 75, nulo, nulo, nulo, nulo, "Nome do prestador inválido."),
                          ocorrencia(arq, 75, nulo, 10, 11, nulo, "Fechadas."),
                          ocorrencia(arq, 76, 2, 12, nulo, nulo, "Total da folha não confere."),
                          ocorrencia(arq, 77, 1, 12, nulo, 3, "Código de serviço inválido.")});
    const QString texto = teste::TextoPdf(pdf(produz("RelatorioCriticaConta.Rpt", 0, d)));
    emOrdem(texto,
            {"ZUB - Relatório de Crítica de Contas", "Arquivo: " + arq,
             "Conta Registro Folha Referência Ocorrência", "75 Nome do prestador inválido.",
             "10 a 11 75 Fechadas.", "12 76 2 Total da folha não confere.",
             "12 77 1 3 Código de serviço inválido.", "Total de ocorrências: 3", "Contas fechadas: 2"});
}

// An empty source is not an error: the critique says it found nothing and totals 0.
TEST_F(Layouts, CriticaSemAchadosDizQueNaoHaOcorrencia) {
    const QString texto =
        teste::TextoPdf(pdf(produz("RelatorioCritica.Rpt", 0, std::make_shared<DadosMemoria>())));
    emOrdem(texto, {"Nenhuma ocorrência registrada.", "Total de ocorrências: 0", "Página 1 de 1"});
}

// 150 findings force at least three pages. Every page repeats the title, the provider and the
// column heads and numbers itself "Página p de N", where N is the final page count.
TEST_F(Layouts, CriticaLongaRepeteCabecalhoENumeraAsPaginas) {
    Linhas l;
    for (int i = 1; i <= 150; ++i)
        l.append(ocorrencia("SMH12345.025", 25, QVariant(), i, QVariant(), QVariant(),
                            QStringLiteral("Achado número %1.").arg(i)));
    const Documento doc = produz("RelatorioCritica.Rpt", 0, dados(QStringLiteral("Ocorrencia"), l));
    const QStringList paginas = teste::PaginasPdf(pdf(doc));
    ASSERT_GE(paginas.size(), 3);
    // The PDF must have exactly the pages the document built.
    ASSERT_EQ(paginas.size(), doc.paginas.size());
    const QString total = QString::number(paginas.size());
    for (int p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(paginas[p].contains("ZUB - Relatório de Crítica"));
        EXPECT_TRUE(paginas[p].contains("Prestador: CLÍNICA SÃO JOSÉ LTDA"));
        EXPECT_TRUE(paginas[p].contains("Nota Referência Ocorrência"));
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(total)));
        // Comparing with p > 0 requires the continuation mark on later pages and forbids it on the
        // first.
        EXPECT_EQ(paginas[p].contains("SMH12345.025 (continuação)"), p > 0);
    }
    // Every finding printed once, in order, across the pages.
    emOrdem(paginas.join("\n"), [] {
        QStringList s;
        for (int i = 1; i <= 150; ++i)
            s.append(QStringLiteral("%1 Achado número %1.").arg(i));
        return s;
    }());
    EXPECT_TRUE(paginas.last().contains("Total de ocorrências: 150"));
}

// Rows arrive out of order and print sorted by period, note number, then sequence. The note number
// is padded to three digits ("005") and the registration to thirteen without decimals (45678 gives
// "0000000045678").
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
    emOrdem(texto, {"ZUB - Relação Consultas Médicas", "Prestador: 123456 - CLÍNICA SÃO JOSÉ LTDA",
                    "CPF/CNPJ: 12345678000195", "Tipo: 5", "Nota: 005 Período: 03/2026",
                    "Seq. Matrícula Beneficiário Dia", "1 9876543210987 MARIA DAS DORES 3",
                    "2 0000000045678 JOÃO D´ÁVILA 9", "Lançamentos da nota: 2", "Nota: 012 Período: 03/2026",
                    "1 1234567890123 ANA PAULA REIS 4", "Lançamentos da nota: 1", "Total de notas: 2",
                    "Total de lançamentos: 3", "Página 1 de 1"});
}

// Each row repeats its note's value and mat/med total, and the report takes them once per note.
// Note 301 has three rows at 150,50 and shows 150,50. The totals are 150,50 + 99.999,99 =
// 100.150,49 for value and 30,60 + 1.234,56 = 1.265,16 for mat/med. The entries' own mat/med,
// 10,10 + 20,20 + 0,30 + 1.234,56, also give 1.265,16. Numbers use Brazilian separators, and
// Transmitido 1/0 prints Sim/Não.
TEST_F(Layouts, RelacaoDePontoAtendimentoSomaOValorDeCadaNotaUmaVez) {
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

// The requester type and code are zero-padded ("02", "054321"). With no caption, the template's
// registered title is printed.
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
    const QString texto =
        teste::TextoPdf(pdf(produz("RelacaoAtendimentoComplementar.Rpt", 0, d, prestador(), {}, {})));
    emOrdem(texto, {"ZUB - Relação Atendimento Complementar", "Prestador: 123456 - CLÍNICA SÃO JOSÉ LTDA",
                    "CPF/CNPJ: 12.345.678/0001-95",
                    "Nota: 00007 Período: 01/2026 Valor total: 80,00 Total mat/med: 12,50",
                    "Tipo solic. Cód. solic. Cód. atend. Qtde. Transmitido",
                    "1 5555555555555 LUCAS PEREIRA 15 02 054321 40301010 1 Não", "Total de notas: 1",
                    "Valor total das notas: 80,00", "Total mat/med das notas: 12,50"});
}

// An empty source still prints the provider header, then says no note was selected and totals 0.
TEST_F(Layouts, RelacaoVaziaDizQueNaoHaNotas) {
    const QString texto =
        teste::TextoPdf(pdf(produz("RelacaoConsulta.Rpt", 0, std::make_shared<DadosMemoria>(), prestador())));
    emOrdem(texto, {"Prestador: 123456", "Nenhuma nota selecionada para a relação.", "Total de notas: 0"});
}

class RelacaoContas : public Layouts {
protected:
    // Bill heading row: the tests seed each bill twice, as Tmp 0 and Tmp 1, with different names
    // so the printed name shows which copy was selected.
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
    // Base entry row for a bill. Keys in extra override or add to the base, and Mes is a string
    // here.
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
    // Seeds heading and entry tables for bills 12 and 15, plus entries for bill 99, which has no
    // heading and must not print. t1, t2 and t3 are the record types of this bill kind, in the
    // order honorariums, expenses, services, as the expected texts show. Bill 15's t1 row has
    // sequence 0 and no code, and the tests expect it to print as a bill with no honorariums.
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

// Tmp 1 picks the loaded copies. Expenses on sheet 01 total 12,34 + 5,00 = 17,34, and only
// 50000001 is listed in CodMatMed76, so mat/med is 12,34. Bill 12 totals 100 + 17,34 + 40 = 157,34
// and bill 15 totals 0,10 + 0,20 = 0,30, for 157,64 in all. The entry count of 6 leaves out bill
// 15's empty honorarium row and bill 99.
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
    EXPECT_FALSE(texto.contains("GRAVAD")) << "só as cópias selecionadas";
    EXPECT_FALSE(texto.contains("CONTA SEM CABEÇALHO"));
}

TEST_F(RelacaoContas, AmbulatorialGravadaUsaAsListasDe86E87) {
    auto formulas = prestador();
    formulas += {{"CodMatMed86", "50000002"}, {"CodMatMed87", "20101011"}};
    // Tmp 0 picks the stored copies. Mat/med now comes from the 86 and 87 lists: 50000002 gives
    // 5,00 on the expense sheet, and both 20101011 entries give 0,30 on service sheet 02.
    const QString texto = teste::TextoPdf(
        pdf(produz("RelacaoContaAmbulatorial.Rpt", 0, seed("ContaAmbulatorial", "85", "86", "87"), formulas,
                   0, "Relação Conta Ambulatorial")));
    emOrdem(texto,
            {"ZUB - Relação Conta Ambulatorial", "MARIA GRAVADA", "Despesas - Folha 01",
             "Total da folha: 17,34 Materiais e medicamentos: 5,00", "PEDRO GRAVADO", "Serviços - Folha 02",
             "Total da folha: 0,30 Materiais e medicamentos: 0,30", "Valor total das contas: 157,64"});
    EXPECT_FALSE(texto.contains("DO ARQUIVO"));
}

// The summary takes everything from formulas. ValorTotal "1234567" prints as 12.345,67 (the value
// in cents), TextoVlTot labels that line, and the padded provider name is trimmed. It fits in one
// page.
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

// With ValorTotal "0" and TextoVlTot " ", no value line is printed, so "0,00" never appears. The
// "SL" template name is passed in directly with look 0.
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

// The "SL" templates print the same data without a single separating line.
TEST_F(Layouts, AparenciaSomenteDadosNaoTemLinhas) {
    const QVariant nulo;
    // One source holding every table any registered layout reads, so each layout below runs
    // against the same data.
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
    // For every registered name, look 0 must draw lines and look 1 none, with identical text on
    // the first page. The PDF check asks that TracoMaisLongo return more than 0.8 for the lined
    // document and less than 0.4 for the other.
    for (const QString& nome : LayoutsRegistrados()) {
        SCOPED_TRACE(nome.toStdString());
        // Tmp 0 is passed so the bill relations select the Tmp 0 headings seeded above.
        const Documento comLinhas = produz(nome, 0, todos, prestador(), 0);
        const Documento semLinhas = produz(nome, 1, todos, prestador(), 0);
        EXPECT_GT(comLinhas.quantidadeLinhas(), 0);
        EXPECT_EQ(semLinhas.quantidadeLinhas(), 0);
        // Same data either way.
        EXPECT_EQ(semLinhas.textoPagina(0), comLinhas.textoPagina(0));
        // And on paper: the lined page has rules across it, the other no stroke near as long.
        EXPECT_GT(teste::TracoMaisLongo(pdf(comLinhas, "com.pdf"), 1, pasta()), 0.8);
        EXPECT_LT(teste::TracoMaisLongo(pdf(semLinhas, "sem.pdf"), 1, pasta()), 0.4);
    }
}

// File names match without regard to case, and the "SL" prefix sets somenteDados. Another prefix,
// an added extension, "SL" alone, a folder or an empty path give nullopt. CaminhoModelo adds "SL"
// for any nonzero look, 1 or 2.
TEST_F(Layouts, ModeloPeloNomeDoArquivo) {
    struct Caso {
        QString caminho;
        std::optional<QString> modelo;
        bool somenteDados;
    };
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
        ASSERT_EQ(m.has_value(), c.modelo.has_value());
        if (m) {
            EXPECT_EQ(m->modelo, *c.modelo);
            EXPECT_EQ(m->somenteDados, c.somenteDados);
        }
    }
    EXPECT_EQ(CaminhoModelo("RelatorioCriticaConta.Rpt", 0), pasta() + "Rpt/RelatorioCriticaConta.Rpt");
    EXPECT_EQ(CaminhoModelo("RelatorioCriticaConta.Rpt", 1), pasta() + "Rpt/SLRelatorioCriticaConta.Rpt");
    EXPECT_EQ(CaminhoModelo("RelacaoProntoAtendimento.Rpt", 2),
              pasta() + "Rpt/SLRelacaoProntoAtendimento.Rpt");
}

// An unregistered template makes ExecutaRelatorio throw error 53 naming the file, and the status
// stays 0.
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

// The registry is open: the shell's templates are there by name with their titles, and a
// layout registered by any other name is found the same way, in both looks.
TEST_F(Layouts, RegistroDeLayoutsPorNome) {
    // Names with the titles they were registered under. LayoutsRegistrados must list them in
    // registration order.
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
    RegistraLayoutsShell();
    EXPECT_EQ(LayoutsRegistrados(), nomes);

    QList<DescricaoRelatorio> recebidas;
    // A layout registered under a new name gets the full description. The name is found without
    // regard to case, look 1 arrives as somenteDados, and formula "X" is read back as "x".
    RegistraLayout(
        "RelatorioNovo.Rpt", "Relatório Novo", [&](const DescricaoRelatorio& d, const FonteDados&) {
            recebidas << d;
            Documento doc;
            doc.paginas.append(Pagina{{ItemTexto{QRectF(0, 0, 100, 10), "novo", {}, Alinha::Esquerda}}, {}});
            return doc;
        });
    EXPECT_TRUE(LayoutRegistrado("relatorionovo.rpt"));
    const Documento doc = produz("RelatorioNovo.Rpt", 1, std::make_shared<DadosMemoria>(), {{"X", "1"}});
    EXPECT_EQ(doc.textoPagina(0), "novo");
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas[0].modelo, "RelatorioNovo.Rpt");
    EXPECT_TRUE(recebidas[0].somenteDados);
    EXPECT_EQ(recebidas[0].formula("x"), "1");
    EXPECT_EQ(layout::TituloDe(recebidas[0]), "Relatório Novo") << "sem legenda, o título do modelo";

    // Removed, its name is unknown again: an error, not an empty report.
    RegistraLayout("RELATORIONOVO.RPT", {}, {});
    // The removal used the name in capitals and still took the entry out, since names match
    // without regard to case.
    EXPECT_FALSE(LayoutRegistrado("RelatorioNovo.Rpt"));
    EXPECT_EQ(LayoutsRegistrados(), nomes);
    DescricaoRelatorio d;
    d.modelo = "RelatorioNovo.Rpt";
    try {
        // MontaRelatorio itself raises error 53 for the removed name, and the removed handler is
        // not called, so recebidas keeps one entry.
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

// Each of these four layouts prints rows. Run in look 1 with no Dados call, each throws error 51
// naming its template, leaves status 0 and builds no pages.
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
    // The summary succeeds with only a formula and no source.
    resumo.ArquivoRelatorio(CaminhoModelo("RelatorioResumo.Rpt", 1));
    resumo.FormulasRelatorio(0, "TipoRelat", "ZUB - Resumo de Consultas Médicas");
    resumo.ExecutaRelatorio();
    EXPECT_EQ(resumo.SituacaoRelatorio(), 1);
    // An empty source is a source: a critique with no findings says so.
    ControleRelatorio vazio;
    vazio.ArquivoRelatorio(CaminhoModelo("RelatorioCritica.Rpt", 0));
    // Setting an empty source is enough to make the critique succeed with its no-findings text.
    vazio.Dados(std::make_shared<DadosMemoria>());
    vazio.ExecutaRelatorio();
    EXPECT_TRUE(teste::TextoPdf(pdf(vazio.documento())).contains("Nenhuma ocorrência registrada."));
}

} // namespace
