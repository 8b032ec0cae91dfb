// Shows the report window with the critique report of an emergency-care file, three pages
// long, at 100%. With a file name as argument it saves a picture of the window there once the
// report is on the screen, and ends.
#include "plataforma/Regional.h"
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"

#include <QApplication>
#include <QPixmap>
#include <QPrintPreviewWidget>
#include <QTimer>

using namespace zub;

namespace {

// Findings as a critique leaves them: runs of clean notes between notes and lines in error.
Tabela Achados(int notas) {
    const QStringList nota = {"Data de atendimento fora do período do arquivo.",
                              "Valor total da nota não confere com a soma dos lançamentos.",
                              "Quantidade de lançamentos da nota não confere."};
    const QStringList linha = {
        "Matrícula do beneficiário inválida.", "Código de atendimento inexistente na tabela.",
        "CPF/CNPJ do executante inválido.",
        "Valor de materiais e medicamentos informado para código de atendimento que não "
        "admite materiais e medicamentos."};
    Tabela t({"Arquivo", "TR", "Folha", "Data", "Prestador", "NotaInicial", "NotaFinal", "Referencia",
              "Ocorrencia"});
    const QVariant nulo;
    const QString prestador = QStringLiteral("HOSPITAL E MATERNIDADE SANTA LUZIA LTDA");
    t.acrescenta({"SMH12345.055", 55, nulo, "2026-12-12", prestador, nulo, nulo, nulo,
                  "Quantidade de lançamentos do cabeçalho não confere com o arquivo."});
    int numero = 1;
    for (int i = 0; i < notas; ++i) {
        if (i % 3 == 0) {
            t.acrescenta(
                {"SMH12345.055", 55, nulo, "2026-12-12", prestador, numero, numero + 3, nulo, "Fechadas."});
            numero += 4;
        }
        if (i % 2 == 0)
            t.acrescenta({"SMH12345.055", 55, nulo, "2026-12-12", prestador, numero, nulo, nulo,
                          nota[i % nota.size()]});
        t.acrescenta({"SMH12345.055", 55, nulo, "2026-12-12", prestador, numero, nulo, (i % 7) + 1,
                      linha[i % linha.size()]});
        ++numero;
    }
    return t;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zub::RegistraLayoutsArquivos();
    defineDialogos(std::make_shared<DialogosPrograma>());
    defineRegional(RegionalBrasil());
    const QString saida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    // As many notes as fill three pages.
    auto dados = std::make_shared<DadosMemoria>();
    for (int notas = 20; notas < 400; ++notas) {
        auto tentativa = std::make_shared<DadosMemoria>();
        tentativa->define("Ocorrencia", Achados(notas + 1));
        ControleRelatorio rpt;
        rpt.ArquivoRelatorio(CaminhoModelo("RelatorioCritica.Rpt", 0));
        rpt.Dados(tentativa);
        rpt.ExecutaRelatorio();
        if (rpt.documento().paginas.size() > 3)
            break;
        dados = tentativa;
    }

    frmRelatorioNoVideo janela;
    janela.setWindowTitle("Relatório de Crítica de Pronto Atendimento");
    janela.RPT.ArquivoRelatorio(CaminhoModelo("RelatorioCritica.Rpt", 0));
    janela.RPT.Dados(dados);
    if (!saida.isEmpty()) {
        auto* relogio = new QTimer(&janela);
        QObject::connect(relogio, &QTimer::timeout, &janela, [&janela, relogio, saida] {
            if (janela.RPT.SituacaoRelatorio() == 0)
                return;
            relogio->stop();
            // Give the preview a moment to draw its page.
            QTimer::singleShot(800, &janela, [&janela, saida] {
                const bool ok = janela.grab().save(saida, "PNG");
                qInfo("%s: %d páginas, zoom %d%%, %s", qPrintable(saida), janela.paginas()->pageCount(),
                      janela.zoom(), ok ? "gravado" : "não gravado");
                janela.accept();
            });
        });
        relogio->start(100);
    }
    janela.exec();
    return 0;
}
