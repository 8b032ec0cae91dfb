// The critique report rendered from seeded findings to a PDF file and read back: every finding
// in the order it was found, registers, sheets and references, the page numbers and totals.
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/core/relatorios/tests/ApoioLayouts.h"

using namespace zub;

namespace {

// Each test registers this subsystem's layouts through `registra` before producing a report.
class Layouts : public teste::AmbienteLayouts {
protected:
    void registra() override { RegistraLayoutsArquivos(); }
};

// Of the six rows, the closed run 1–4 counts four notes and row 7, whose NotaFinal is 0, counts
// one. The other four rows are findings. The first row has no note, so its line starts with its
// text.
TEST_F(Layouts, CriticaDeNotasMostraCadaAchadoNaOrdemEmQueFoiEncontrado) {
    const QString longa = QStringLiteral("Código de atendimento 12345678 não consta da tabela de "
                                         "procedimentos autorizados para o tipo de prestador "
                                         "informado no cabeçalho do arquivo; verifique o cadastro do "
                                         "procedimento e a vigência da parametrização antes "
                                         "de gerar o arquivo novamente.");
    // A default QVariant leaves its cell empty, since NumeroOuVazio prints nothing for an invalid
    // value.
    const QVariant nulo;
    const auto d =
        dados(QStringLiteral("Ocorrencia"),
              {ocorrencia("SMH12345.035", 35, nulo, nulo, nulo, nulo, "Quantidade de Notas incorreta."),
               ocorrencia("SMH12345.035", 35, nulo, 1, 4, nulo, "Fechadas."),
               ocorrencia("SMH12345.035", 35, nulo, 5, nulo, nulo, "Data de atendimento inválida."),
               ocorrencia("SMH12345.035", 35, nulo, 5, nulo, 2, "Matrícula do beneficiário inválida."),
               ocorrencia("SMH12345.035", 35, nulo, 6, nulo, 1, longa),
               ocorrencia("SMH12345.035", 35, nulo, 7, 0, nulo, "Fechada.")});
    const QString texto = teste::TextoPdf(pdf(
        produz("RelatorioCritica.Rpt", 0, d, {}, {}, "Relatório de Crítica de Atendimento Complementar")));

    // The notes layout has no Registro column, so the register 35 appears only in the file
    // heading.
    emOrdem(texto, {"ZUB - Relatório de Crítica de Atendimento Complementar", "Emissão: 12/12/2026",
                    "Prestador: CLÍNICA SÃO JOSÉ LTDA", "Arquivo: SMH12345.035", "Registro: 35",
                    "Data da crítica: 12/12/2026", "Nota Referência Ocorrência",
                    "Quantidade de Notas incorreta.", "1 a 4 Fechadas.", "5 Data de atendimento inválida.",
                    "5 2 Matrícula do beneficiário inválida.", "6 1 Código de atendimento 12345678",
                    "7 Fechada.", "Total de ocorrências: 4", "Notas fechadas: 5", "Página 1 de 1"});
    // The long finding wraps inside its column and loses no word.
    QString corrido = texto;
    // Wrapping splits the long text over several lines, so the lines are joined before searching
    // for the whole text.
    corrido.replace(QLatin1Char('\n'), QLatin1Char(' '));
    EXPECT_TRUE(corrido.contains(longa)) << texto.toStdString();
}

// The full path is printed as given, and each row shows its own register. The closed run 10–11
// counts 2 bills, and the empty Folha and Referência cells leave no text in the extracted line.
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

// An empty data source yields no findings, only the message and zero totals on a single page.
TEST_F(Layouts, CriticaSemAchadosDizQueNaoHaOcorrencia) {
    const QString texto =
        teste::TextoPdf(pdf(produz("RelatorioCritica.Rpt", 0, std::make_shared<DadosMemoria>())));
    emOrdem(texto, {"Nenhuma ocorrência registrada.", "Total de ocorrências: 0", "Página 1 de 1"});
}

// 150 findings force at least three pages. Each page must repeat the title, the prestador and the
// column titles. Only the pages after the first carry the "(continuação)" heading.
TEST_F(Layouts, CriticaLongaRepeteCabecalhoENumeraAsPaginas) {
    Linhas l;
    for (int i = 1; i <= 150; ++i)
        l.append(ocorrencia("SMH12345.025", 25, QVariant(), i, QVariant(), QVariant(),
                            QStringLiteral("Achado número %1.").arg(i)));
    const Documento doc = produz("RelatorioCritica.Rpt", 0, dados(QStringLiteral("Ocorrencia"), l));
    const QStringList paginas = teste::PaginasPdf(pdf(doc));
    ASSERT_GE(paginas.size(), 3);
    // The PDF has exactly as many pages as the Documento.
    ASSERT_EQ(paginas.size(), doc.paginas.size());
    const QString total = QString::number(paginas.size());
    for (int p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(paginas[p].contains("ZUB - Relatório de Crítica"));
        EXPECT_TRUE(paginas[p].contains("Prestador: CLÍNICA SÃO JOSÉ LTDA"));
        EXPECT_TRUE(paginas[p].contains("Nota Referência Ocorrência"));
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(total)));
        EXPECT_EQ(paginas[p].contains("SMH12345.025 (continuação)"), p > 0);
    }
    // Every finding printed once, in order, across the pages.
    emOrdem(paginas.join("\n"), [] {
        QStringList s;
        for (int i = 1; i <= 150; ++i)
            s.append(QStringLiteral("%1 Achado número %1.").arg(i));
        return s;
    }());
    // The totals appear only after the last finding, on the last page.
    EXPECT_TRUE(paginas.last().contains("Total de ocorrências: 150"));
}

} // namespace
