// The relation report of 20,000 emergency-care note lines (2,000 notes of 10 lines) laid out
// and written to a PDF file; reports the time, the pages, the file's size and the peak memory.
#include "plataforma/Regional.h"
#include "program/core/relatorios/DescricaoRelatorio.h"
#include "program/core/relatorios/Documento.h"
#include "program/core/relatorios/RegistroLayouts.h"
#include "program/reports/relatorios/LayoutsReports.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace zub;

namespace {

constexpr int Notas = 2000;
constexpr int LinhasPorNota = 10;

std::shared_ptr<DadosMemoria> Relacao() {
    // The 19 values given to each acrescenta follow the column list in order. Matricula is 1e12 +
    // n × 37 + s, and the day is 1 + (n + s) % 28, so 1 to 28. The accented names exercise
    // non-ASCII text, and the table is registered as "TempRelacao".
    Tabela t({"TR", "Ano", "Mes", "Numero", "Lote", "Quantidade", "ValorTotal", "TotalMatMed", "QuantLanc",
              "QuantMatr", "Sequencia", "Nome", "Matricula", "Dia", "CodigoAtend", "ValorMatMed",
              "CGCLancamento", "CGC", "Transmitido"});
    t.reserva(Notas * LinhasPorNota);
    const QStringList nomes = {"MARIA APARECIDA DOS SANTOS OLIVEIRA", "JOSÉ CARLOS PEREIRA",
                               "ANA LÚCIA FERREIRA", "FRANCISCO DAS CHAGAS DE SOUZA LIMA",
                               "ANTÔNIO MARCOS RIBEIRO"};
    for (int n = 1; n <= Notas; ++n) {
        for (int s = 1; s <= LinhasPorNota; ++s) {
            t.acrescenta({55, 2026, 11, n, n, 1 + s % 3, 1500.75 + n, 123.40, LinhasPorNota, 4, s,
                          nomes[(n + s) % nomes.size()], 1000000000000.0 + n * 37 + s, 1 + (n + s) % 28,
                          10101012 + s, 12.34 + s, 12345678000195.0, "12345678000195", s % 2});
        }
    }
    auto d = std::make_shared<DadosMemoria>();
    d->define("TempRelacao", std::move(t));
    return d;
}

long RssAtualKb() {
    long paginas = 0, residentes = 0;
    // The second field of statm is the count of resident pages. It is multiplied by the page size
    // in KB, which is 4 for 4096-byte pages, and the result stays 0 if the file is unreadable.
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &paginas, &residentes) != 2)
            residentes = 0;
        std::fclose(f);
    }
    return residentes * (sysconf(_SC_PAGESIZE) / 1024);
}

long PicoKb() {
    rusage u{};
    // ru_maxrss is the process's peak in KB on Linux and never falls, so it also covers everything
    // held before this benchmark.
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

DescricaoRelatorio Descricao() {
    DescricaoRelatorio d;
    d.modelo = QStringLiteral("RelacaoProntoAtendimento.Rpt");
    d.titulo = QStringLiteral("Relação Pronto Atendimento");
    d.formulas = {{"CodPrestador", "123456"},
                  {"NomePrestador", "HOSPITAL E MATERNIDADE SANTA LUZIA LTDA"},
                  {"CPFPrestador", "12.345.678/0001-95"},
                  {"TipoPrestador", "5"}};
    d.emissao = QDate(2026, 12, 12);
    return d;
}

void RelacaoParaPdf(benchmark::State& estado) {
    const auto dados = Relacao();
    const DescricaoRelatorio d = Descricao();
    QTemporaryDir pasta;
    const QString pdf = pasta.path() + QStringLiteral("/relacao.pdf");
    // RSS is taken after the data is built, so acima_dos_dados excludes the table itself.
    const long antes = RssAtualKb();
    qsizetype paginas = 0;
    for (auto _ : estado) {
        const Documento doc = MontaRelatorio(d, *dados);
        // Pages and PDF size come from the last iteration; every iteration overwrites the same
        // path.
        paginas = doc.paginas.size();
        if (!GravaPdf(doc, pdf, d.titulo))
            estado.SkipWithError("PDF não gravado");
    }
    estado.counters["linhas"] = Notas * LinhasPorNota;
    estado.counters["paginas"] = static_cast<double>(paginas);
    estado.counters["pdf_MB"] = QFileInfo(pdf).size() / 1048576.0;
    estado.counters["pico_MB"] = PicoKb() / 1024.0;
    estado.counters["acima_dos_dados_MB"] = (PicoKb() - antes) / 1024.0;
}
BENCHMARK(RelacaoParaPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The pages alone, without the PDF.
void RelacaoPaginas(benchmark::State& estado) {
    const auto dados = Relacao();
    const DescricaoRelatorio d = Descricao();
    // DoNotOptimize keeps the layout from being dropped when its result is unused.
    for (auto _ : estado)
        benchmark::DoNotOptimize(MontaRelatorio(d, *dados).paginas.size());
}
BENCHMARK(RelacaoPaginas)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // The fonts of a report need the GUI layer, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    defineRegional(RegionalBrasil());
    RegistraLayoutsReports();
    // This runs after QGuiApplication, which takes the options it recognizes out of argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
