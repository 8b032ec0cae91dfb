// Sending a billing file with NubrixelDLL over loopback to the fake document-exchange server (which
// unseals, inflates and checks every file at its end), against gzip -6 of the same file in the
// same run: wall-clock throughput of both, and the process's peak memory, which must not grow with
// the file's size. The server runs in this process, so the peak covers both sides.
// Run: qnt500_transmissao_bench [--benchmark_filter=...]
#include "bench/ApoioBench.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/SeloServidor.h"
#include "qnt500/tests/ServidorFalso.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

using namespace qnt500::teste;

namespace {

using apoio_bench::MB;

PastaTemporaria& Pasta() {
    static PastaTemporaria pasta;
    return pasta;
}

// A billing file of fixed-width CR LF lines, as the notes and bills files carry them.
std::string ArquivoFaturamento(long long megabytes) {
    static std::map<long long, std::string> gerados;
    auto& nome = gerados[megabytes];
    if (!nome.empty())
        return nome;
    ::mkdir((Pasta() / "orig").c_str(), 0700);
    nome = "SMHD" + std::to_string(megabytes) + ".075";
    apoio_bench::GravaArquivoFaturamento(Pasta() / ("orig/" + nome), megabytes);
    return nome;
}

using apoio_bench::Executa;
using apoio_bench::LeStatus;
using apoio_bench::TamanhoArquivo;
using apoio_bench::ZeraPico;

int ProgressoMudo(void*, int, int, const char*) {
    return 1;
}

// The fake server and the library's registration, once for the run.
struct Ambiente {
    Ambiente() {
        servidor = std::make_unique<ServidorFalso>();
        for (const char* p : {"trab", "prob", "dest"})
            ::mkdir((Pasta() / p).c_str(), 0700);
        GravaArquivo(Pasta() / "qnt500.conf", ConfiguracaoDeTeste("127.0.0.1", servidor->porta()));
        Qnt500DefineConfiguracao((Pasta() / "qnt500.conf").c_str());
        Qnt500DefineProgresso(ProgressoMudo, nullptr);
        char mensagem[QNT500_TAM_MENSAGEM];
        ok = RegistraParametros(0, (Pasta() / "nubrixel.log").c_str(), "123456789012", "01123456000100", "",
                                "", "", "", mensagem) == 1;
        ticket = TicketPara(ChavesDeTeste(), servidor->catalogo().blocoSenha);
    }
    std::unique_ptr<ServidorFalso> servidor;
    std::string ticket;
    bool ok = false;
};

Ambiente& Amb() {
    static Ambiente a;
    return a;
}

using apoio_bench::Vazao;

void Envio(benchmark::State& estado, bool confere) {
    Ambiente& a = Amb();
    if (!a.ok) {
        estado.SkipWithError("RegistraParametros failed");
        return;
    }
    a.servidor->catalogo().confereEnvios = confere;
    const std::string nome = ArquivoFaturamento(estado.range(0));
    const std::string origem = Pasta() / ("orig/" + nome);
    const long long tamanho = TamanhoArquivo(origem);
    long long pico = 0, picoExtra = 0;
    std::uint64_t selado = 0;
    for (auto _ : estado) {
        long long antes = LeStatus("VmRSS:");
        ZeraPico();
        char reinicio[QNT500_TAM_REINICIO];
        char mensagem[QNT500_TAM_MENSAGEM];
        std::memset(reinicio, ' ', sizeof reinicio);
        std::vector<char> arquivo(nome.begin(), nome.end());
        arquivo.push_back('\0');
        int r = NubrixelDLL("e", a.ticket.c_str(), reinicio, (Pasta() / "orig").c_str(),
                            (Pasta() / "dest").c_str(), (Pasta() / "trab").c_str(),
                            (Pasta() / "prob").c_str(), arquivo.data(), mensagem);
        pico = std::max(pico, LeStatus("VmHWM:"));
        picoExtra = std::max(picoExtra, LeStatus("VmHWM:") - antes);
        if (r != 1) {
            estado.SkipWithError(("NubrixelDLL returned " + std::to_string(r)).c_str());
            break;
        }
        estado.PauseTiming();
        // Checked by the server; its copies are not kept beyond the iteration.
        const ArquivoEnviado e = a.servidor->Enviados().back();
        if (!e.concluido || (confere && (!e.erro.empty() || TamanhoArquivo(e.reconstruido) != tamanho))) {
            estado.SkipWithError(("server check failed: " + e.erro).c_str());
            break;
        }
        selado = e.total;
        std::filesystem::remove(e.selado);
        if (!e.reconstruido.empty())
            std::filesystem::remove(e.reconstruido);
        estado.ResumeTiming();
    }
    Vazao(estado, tamanho);
    estado.counters["pico_MB"] = static_cast<double>(pico) / 1024.0;
    estado.counters["pico_extra_MB"] = static_cast<double>(picoExtra) / 1024.0;
    estado.counters["selado_MB"] = static_cast<double>(selado) / MB;
}

void BM_EnvioNubrixel(benchmark::State& estado) {
    Envio(estado, true);
}
void BM_EnvioNubrixelSemConferencia(benchmark::State& estado) {
    Envio(estado, false);
}

void BM_Gzip6(benchmark::State& estado) {
    apoio_bench::MedeGzip6(estado, Pasta() / ("orig/" + ArquivoFaturamento(estado.range(0))),
                           Pasta() / "saida.gz");
}
void Tamanhos(benchmark::internal::Benchmark* b) {
    b->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}
// 100 MB as well: past about 55 MB the stream no longer fits the 10 MB memory buffer, and from
// there on the peak must stay where it is.
void TamanhosEnvio(benchmark::internal::Benchmark* b) {
    b->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK(BM_EnvioNubrixel)->Apply(TamanhosEnvio);
BENCHMARK(BM_EnvioNubrixelSemConferencia)->Apply(Tamanhos);
BENCHMARK(BM_Gzip6)->Apply(Tamanhos);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    apoio_bench::RelatorioVazoes relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);

    auto acha = [&relatorio](const std::string& prefixo) { return relatorio.vazao(prefixo); };
    const double envio = acha("BM_EnvioNubrixel/200"),
                 semConferencia = acha("BM_EnvioNubrixelSemConferencia/200"), gzip = acha("BM_Gzip6/200");
    if (envio > 0 && gzip > 0)
        std::printf(
            "\n200 MB: NubrixelDLL send %.1f MB/s (server checking), gzip -6 %.1f MB/s: send time / gzip "
            "time %.2f (goal <= 1.30)\n",
            envio, gzip, gzip / envio);
    if (semConferencia > 0 && gzip > 0)
        std::printf("200 MB: NubrixelDLL send %.1f MB/s (server storing only): send time / gzip time %.2f\n",
                    semConferencia, gzip / semConferencia);
    Amb().servidor.reset();
    benchmark::Shutdown();
    return 0;
}
