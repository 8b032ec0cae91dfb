// ProcZip against gzip -6 on the same billing-like text file, generated here into a temporary
// folder: throughput of both in the same run, and the peak memory that ProcZip adds (which
// must not grow with the file). Run: qnt500_bench [--benchmark_filter=...]
#include "qnt500.h"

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

extern char** environ;

namespace {

constexpr long long MB = 1024 * 1024;

const std::string& PastaTemporaria() {
    static const std::string pasta = [] {
        const char* base = std::getenv("TMPDIR");
        std::string modelo = std::string(base && *base ? base : "/tmp") + "/qnt500-bench-XXXXXX";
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
    auto& caminho = gerados[megabytes];
    if (!caminho.empty())
        return caminho;
    caminho = PastaTemporaria() + "SMH" + std::to_string(megabytes) + ".075";
    static const char* nomes[] = {"MARIA DA SILVA",      "JOSE DOS SANTOS",          "ANA PAULA OLIVEIRA",
                                  "JOAO PEREIRA",        "FRANCISCO DE ASSIS SOUZA", "ANTONIA RODRIGUES",
                                  "CARLOS ALBERTO LIMA", "LUCIA HELENA FERREIRA",    "PEDRO HENRIQUE ALVES",
                                  "FERNANDA COSTA"};
    static const char* procedimentos[] = {
        "CONSULTA",           "RETORNO",           "EXAME LABORATORIAL", "RAIO X TORAX",
        "HEMOGRAMA COMPLETO", "DIARIA ENFERMARIA", "CURATIVO",           "SORO FISIOLOGICO"};
    std::mt19937 gerador(2024);
    std::ofstream saida(caminho, std::ios::binary | std::ios::trunc);
    std::string bloco;
    long long escritos = 0, alvo = megabytes * MB;
    char linha[256];
    for (long long n = 0; escritos < alvo; ++n) {
        bloco.clear();
        while (bloco.size() < 1 << 20) {
            unsigned r = gerador();
            int tipo = (r % 3 == 0) ? 75 : (r % 3 == 1 ? 76 : 77);
            std::snprintf(linha, sizeof linha,
                          "%02d%06u%013llu%-30.30s%02u%02u2024%08u%-24.24s%03u%012u%012u%06lld%-20s\r\n",
                          tipo, 123456u, 1000000000000ULL + (r % 900000u) * 7919ULL, nomes[r % 10],
                          1 + r % 28, 1 + (r >> 8) % 12, 10000000u + (r >> 4) % 9000000u,
                          procedimentos[(r >> 12) % 8], 1 + (r >> 16) % 20, (r >> 3) % 500000u,
                          (r >> 5) % 90000u, n % 1000000, "");
            bloco += linha;
        }
        saida.write(bloco.data(), static_cast<std::streamsize>(bloco.size()));
        escritos += static_cast<long long>(bloco.size());
    }
    if (!saida) {
        std::fprintf(stderr, "cannot write %s\n", caminho.c_str());
        std::exit(1);
    }
    return caminho;
}

long long TamanhoArquivo(const std::string& caminho) {
    return static_cast<long long>(std::filesystem::file_size(caminho));
}

// Peak resident memory of this process (VmHWM) and the current one (VmRSS), in kB. The peak is
// reset before each measured call; "pico_extra_MB" is what the call added to the resident size
// (0 when it reused memory freed by an earlier call).
long long LeStatus(const char* campo) {
    std::ifstream status("/proc/self/status");
    std::string chave;
    long long valor = 0;
    while (status >> chave) {
        if (chave == campo) {
            status >> valor;
            return valor;
        }
    }
    return -1;
}

void ZeraPico() {
    std::ofstream limpa("/proc/self/clear_refs");
    limpa << "5";
}

int Executa(std::vector<std::string> argumentos, const std::string& saida) {
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (auto& a : argumentos)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    int r = posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (r != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, double> vazoes; // MB/s (wall clock) by benchmark, for the summary

void Vazao(benchmark::State& estado, long long bytes) {
    estado.SetBytesProcessed(bytes * static_cast<long long>(estado.iterations()));
    estado.counters["entrada_MB"] = static_cast<double>(bytes) / MB;
}

void ProcZipComprime(benchmark::State& estado, const char* modo) {
    const std::string entrada = ArquivoFaturamento(estado.range(0));
    const std::string saida = PastaTemporaria() + "saida.ccc";
    const long long tamanho = TamanhoArquivo(entrada);
    long long picoExtra = 0, pico = 0, fluxo = 0;
    for (auto _ : estado) {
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
    const std::string entrada = ArquivoFaturamento(estado.range(0));
    const std::string saida = PastaTemporaria() + "saida.gz";
    const long long tamanho = TamanhoArquivo(entrada);
    for (auto _ : estado) {
        if (Executa({"gzip", "-6", "-c", entrada}, saida) != 0) {
            estado.SkipWithError("gzip failed");
            break;
        }
    }
    Vazao(estado, tamanho);
    estado.counters["razao"] = static_cast<double>(tamanho) / static_cast<double>(TamanhoArquivo(saida));
}

void BM_ProcZipDescomprimeTexto(benchmark::State& estado) {
    const std::string entrada = ArquivoFaturamento(estado.range(0));
    const std::string fluxo = PastaTemporaria() + "desc.ccc";
    const std::string volta = PastaTemporaria() + "desc.tmp";
    int32_t tamBuf = 0;
    unsigned char resumo[20];
    if (ProcZip(&tamBuf, 'C', "L", entrada.c_str(), fluxo.c_str(), nullptr, resumo) != 0) {
        estado.SkipWithError("ProcZip failed");
        return;
    }
    long long picoExtra = 0, pico = 0;
    for (auto _ : estado) {
        long long antes = LeStatus("VmRSS:");
        ZeraPico();
        tamBuf = 0;
        if (ProcZip(&tamBuf, 'D', "L", fluxo.c_str(), volta.c_str(), nullptr, resumo) != 0) {
            estado.SkipWithError("ProcZip failed");
            break;
        }
        pico = std::max(pico, LeStatus("VmHWM:"));
        picoExtra = std::max(picoExtra, LeStatus("VmHWM:") - antes);
    }
    Vazao(estado, TamanhoArquivo(volta));
    estado.counters["pico_MB"] = static_cast<double>(pico) / 1024.0;
    estado.counters["pico_extra_MB"] = static_cast<double>(picoExtra) / 1024.0;
}

void BM_Gunzip(benchmark::State& estado) {
    const std::string entrada = ArquivoFaturamento(estado.range(0));
    const std::string gz = PastaTemporaria() + "desc.gz";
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
    b->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK(BM_ProcZipTexto)->Apply(Tamanhos);
BENCHMARK(BM_ProcZipBytes)->Apply(Tamanhos);
BENCHMARK(BM_Gzip6)->Apply(Tamanhos);
BENCHMARK(BM_ProcZipDescomprimeTexto)->Apply(Tamanhos);
BENCHMARK(BM_Gunzip)->Apply(Tamanhos);

// Keeps the MB/s of every run for the closing comparison.
class Relatorio : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            auto c = r.counters.find("entrada_MB");
            if (c != r.counters.end() && r.iterations > 0 && r.real_accumulated_time > 0)
                vazoes[r.benchmark_name()] =
                    c->second.value * static_cast<double>(r.iterations) / r.real_accumulated_time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Relatorio relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);

    auto acha = [](const std::string& prefixo) {
        for (const auto& [nome, valor] : vazoes)
            if (nome.rfind(prefixo, 0) == 0 && valor > 0)
                return valor;
        return 0.0;
    };
    double zip = acha("BM_ProcZipTexto/200"), gzip = acha("BM_Gzip6/200");
    double unzip = acha("BM_ProcZipDescomprimeTexto/200"), gunzip = acha("BM_Gunzip/200");
    if (zip > 0 && gzip > 0)
        std::printf("\n200 MB: ProcZip C/L %.1f MB/s, gzip -6 %.1f MB/s: ProcZip time / gzip time %.2f (goal "
                    "<= 1.20)\n",
                    zip, gzip, gzip / zip);
    if (unzip > 0 && gunzip > 0)
        std::printf("200 MB: ProcZip D/L %.1f MB/s, gzip -d %.1f MB/s\n", unzip, gunzip);

    std::error_code erro;
    std::filesystem::remove_all(PastaTemporaria(), erro);
    benchmark::Shutdown();
    return 0;
}
