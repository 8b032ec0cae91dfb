// ProcZip against gzip -6 on the same billing-like text file, generated here into a temporary
// folder: throughput of both in the same run, and the peak memory that ProcZip adds (which
// must not grow with the file). Run: qnt500_bench [--benchmark_filter=...]
#include "bench/ApoioBench.h"
#include "qnt500/include/qnt500.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using apoio_bench::MB;

// One folder is made per process on the first call, under TMPDIR, or under /tmp when TMPDIR is
// unset or empty. The name ends in a slash so callers can append file names, and main removes the
// folder at exit.
const std::string& PastaTemporaria() {
    static const std::string pasta = [] {
        const char* base = std::getenv("TMPDIR");
        std::string modelo = std::string(base && *base ? base : "/tmp") + "/qnt500-bench-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated buffer; the
        // final name is read back from that buffer.
        std::vector<char> nome(modelo.begin(), modelo.end());
        nome.push_back('\0');
        if (!::mkdtemp(nome.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        return std::string(nome.data()) + "/";
    }();
    return pasta;
}

// A billing file of fixed-width CR LF lines: record type, provider, beneficiary, name, dates,
// procedure codes, quantities and values in cents, as the notes and bills files carry them.
std::string ArquivoFaturamento(long long megabytes) {
    static std::map<long long, std::string> gerados;
    // operator[] inserts an empty path for a new size, and empty means not yet written. The
    // reference into the map receives the path, so the 20 and 200 MB files are each written once,
    // however many benchmarks ask.
    auto& caminho = gerados[megabytes];
    if (!caminho.empty())
        return caminho;
    caminho = PastaTemporaria() + "SMH" + std::to_string(megabytes) + ".075";
    apoio_bench::GravaArquivoFaturamento(caminho, megabytes);
    return caminho;
}

using apoio_bench::Executa;
using apoio_bench::LeStatus;
using apoio_bench::TamanhoArquivo;
using apoio_bench::Vazao;
using apoio_bench::ZeraPico;

void ProcZipComprime(benchmark::State& estado, const char* modo) {
    const std::string entrada = ArquivoFaturamento(estado.range(0));
    const std::string saida = PastaTemporaria() + "saida.ccc";
    const long long tamanho = TamanhoArquivo(entrada);
    long long picoExtra = 0, pico = 0, fluxo = 0;
    for (auto _ : estado) {
        // The RSS read before the call, together with the peak reset, makes pico_extra the growth
        // during one ProcZip call. VmRSS and VmHWM are in kB, so dividing by 1024 gives MB.
        long long antes = LeStatus("VmRSS:");
        ZeraPico();
        int32_t tamBuf = 0; // capacity 0: the stream goes to the output file
        unsigned char resumo[20];
        int r = ProcZip(&tamBuf, 'C', modo, entrada.c_str(), saida.c_str(), nullptr, resumo);
        pico = std::max(pico, LeStatus("VmHWM:"));
        picoExtra = std::max(picoExtra, LeStatus("VmHWM:") - antes);
        if (r != 0) {
            estado.SkipWithError("ProcZip failed");
            break;
        }
    }
    // The output file is overwritten every iteration, and its final size gives razao. For example,
    // 200 MB in and 25 MB out gives 8.
    fluxo = TamanhoArquivo(saida);
    Vazao(estado, tamanho);
    estado.counters["pico_MB"] = static_cast<double>(pico) / 1024.0;
    estado.counters["pico_extra_MB"] = static_cast<double>(picoExtra) / 1024.0;
    estado.counters["razao"] = static_cast<double>(tamanho) / static_cast<double>(fluxo);
}

void BM_ProcZipTexto(benchmark::State& estado) {
    ProcZipComprime(estado, "L");
}
void BM_ProcZipBytes(benchmark::State& estado) {
    ProcZipComprime(estado, "B");
}

void BM_Gzip6(benchmark::State& estado) {
    apoio_bench::MedeGzip6(estado, ArquivoFaturamento(estado.range(0)), PastaTemporaria() + "saida.gz");
}
void BM_ProcZipDescomprimeTexto(benchmark::State& estado) {
    const std::string entrada = ArquivoFaturamento(estado.range(0));
    const std::string fluxo = PastaTemporaria() + "desc.ccc";
    const std::string volta = PastaTemporaria() + "desc.tmp";
    int32_t tamBuf = 0;
    unsigned char resumo[20];
    // Compression happens once, outside the loop, so only decompression is timed.
    if (ProcZip(&tamBuf, 'C', "L", entrada.c_str(), fluxo.c_str(), nullptr, resumo) != 0) {
        estado.SkipWithError("ProcZip failed");
        return;
    }
    long long picoExtra = 0, pico = 0;
    for (auto _ : estado) {
        long long antes = LeStatus("VmRSS:");
        ZeraPico();
        // ProcZip receives tamBuf by address, so it is reset to make each call start with capacity
        // 0, as compression does.
        tamBuf = 0;
        if (ProcZip(&tamBuf, 'D', "L", fluxo.c_str(), volta.c_str(), nullptr, resumo) != 0) {
            estado.SkipWithError("ProcZip failed");
            break;
        }
        pico = std::max(pico, LeStatus("VmHWM:"));
        picoExtra = std::max(picoExtra, LeStatus("VmHWM:") - antes);
    }
    // Throughput is taken from the size of the restored file.
    Vazao(estado, TamanhoArquivo(volta));
    estado.counters["pico_MB"] = static_cast<double>(pico) / 1024.0;
    estado.counters["pico_extra_MB"] = static_cast<double>(picoExtra) / 1024.0;
}

void BM_Gunzip(benchmark::State& estado) {
    const std::string entrada = ArquivoFaturamento(estado.range(0));
    const std::string gz = PastaTemporaria() + "desc.gz";
    // The .gz file is made once, so the loop times only gzip -d writing to desc.out. Throughput is
    // counted on the original size.
    if (Executa({"gzip", "-6", "-c", entrada}, gz) != 0) {
        estado.SkipWithError("gzip failed");
        return;
    }
    for (auto _ : estado) {
        if (Executa({"gzip", "-d", "-c", gz}, PastaTemporaria() + "desc.out") != 0) {
            estado.SkipWithError("gzip -d failed");
            break;
        }
    }
    Vazao(estado, TamanhoArquivo(entrada));
}

void Tamanhos(benchmark::internal::Benchmark* b) {
    // Real time is measured so that time spent in gzip child processes counts.
    b->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK(BM_ProcZipTexto)->Apply(Tamanhos);
BENCHMARK(BM_ProcZipBytes)->Apply(Tamanhos);
BENCHMARK(BM_Gzip6)->Apply(Tamanhos);
BENCHMARK(BM_ProcZipDescomprimeTexto)->Apply(Tamanhos);
BENCHMARK(BM_Gunzip)->Apply(Tamanhos);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    apoio_bench::RelatorioVazoes relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);

    auto acha = [&relatorio](const std::string& prefixo) { return relatorio.vazao(prefixo); };
    // The "/200" suffix picks the 200 MB runs. A line is printed only when both throughputs are
    // positive.
    double zip = acha("BM_ProcZipTexto/200"), gzip = acha("BM_Gzip6/200");
    double unzip = acha("BM_ProcZipDescomprimeTexto/200"), gunzip = acha("BM_Gunzip/200");
    // Throughputs are inverse to times. With gzip at 60 MB/s and ProcZip at 50 MB/s, 60/50 = 1.20
    // is ProcZip's time over gzip's.
    if (zip > 0 && gzip > 0)
        std::printf("\n200 MB: ProcZip C/L %.1f MB/s, gzip -6 %.1f MB/s: ProcZip time / gzip time %.2f (goal "
                    "<= 1.20)\n",
                    zip, gzip, gzip / zip);
    if (unzip > 0 && gunzip > 0)
        std::printf("200 MB: ProcZip D/L %.1f MB/s, gzip -d %.1f MB/s\n", unzip, gunzip);

    std::error_code erro;
    // The error_code overload keeps a failed removal from throwing. If no folder was made yet,
    // this call makes one and then removes it.
    std::filesystem::remove_all(PastaTemporaria(), erro);
    benchmark::Shutdown();
    return 0;
}
