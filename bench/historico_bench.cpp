// The reader of the server's history (LeHistorico) over replies that hold tags it does not know and that
// are never closed: a record followed on its line by `<br>` repeated 40,000 and 2,000,000 times, and the
// return file of 40 and 200 pages of 8 KB joined into one line (each page a record and `<br>` up to its
// size), as the library writes the pages one after the other. Its cost must grow with the reply's size.
// Run: historico_bench [--benchmark_filter=...]
#include "program/transmission/HistoricoNubrixel.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

using namespace zub;

namespace {

QByteArray Registro(int n) {
    return "<Rot>" + QByteArray::number(10000000 + n) +
           "</Rot><DMATransm>05/03/2026</DMATransm><HMSTransm>10:00:00</HMSTransm><ArqDest>SMHD" +
           QByteArray::number(n) + ".035</ArqDest><Modo>E</Modo><Tam>10</Tam><CodTrans>T1</CodTrans>";
}

// One record, then `quebras` tags "<br>" on its line.
QByteArray RegistroEQuebras(qsizetype quebras) {
    QByteArray r = Registro(1);
    r.reserve(r.size() + 4 * quebras + 2);
    for (qsizetype k = 0; k < quebras; ++k)
        r += "<br>";
    return r + "\r\n";
}

// `paginas` pages of 8 KB, each a record and "<br>" up to its size, joined with nothing between them.
QByteArray PaginasJuntas(int paginas) {
    constexpr qsizetype kPagina = 8 * 1024;
    QByteArray r;
    r.reserve(paginas * (kPagina + 8));
    for (int p = 0; p < paginas; ++p) {
        const qsizetype inicio = r.size();
        r += Registro(p);
        while (r.size() - inicio + 4 <= kPagina)
            r += "<br>";
    }
    return r;
}

void BM_HistoricoComQuebras(benchmark::State& s) {
    const QByteArray resposta = RegistroEQuebras(s.range(0));
    for (auto _ : s) {
        const LeituraHistorico l = LeHistorico(resposta);
        if (!l.legivel() || l.registros.size() != 1) {
            s.SkipWithError("the reply was not read as one record");
            break;
        }
        benchmark::DoNotOptimize(l.registros.size());
    }
    s.SetBytesProcessed(s.iterations() * resposta.size());
}

void BM_HistoricoPaginasJuntas(benchmark::State& s) {
    const int paginas = int(s.range(0));
    const QByteArray resposta = PaginasJuntas(paginas);
    for (auto _ : s) {
        const LeituraHistorico l = LeHistorico(resposta);
        if (!l.legivel() || l.registros.size() != paginas) {
            s.SkipWithError("the pages were not read as one record each");
            break;
        }
        benchmark::DoNotOptimize(l.registros.size());
    }
    s.SetBytesProcessed(s.iterations() * resposta.size());
}

} // namespace

BENCHMARK(BM_HistoricoComQuebras)->ArgName("br")->Arg(40'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoricoPaginasJuntas)->ArgName("paginas")->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
