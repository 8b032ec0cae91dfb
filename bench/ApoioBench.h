// What the benchmarks share: their main, a generated billing-like text file, the process's
// resident memory, and running an outside program (once, or timed once per iteration) with its
// output in a file.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

namespace apoio_bench {

inline constexpr long long MB = 1024 * 1024;

// Writes a billing file of fixed-width CR LF lines (record type, provider, beneficiary, name,
// dates, procedure codes, quantities and values in cents, as the notes and bills files carry
// them) of about `megabytes` MB to `caminho`. The same seed gives the same file every run.
inline void GravaArquivoFaturamento(const std::string& caminho, long long megabytes) {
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
    long long escritos = 0;
    const long long alvo = megabytes * MB;
    char linha[256];
    for (long long n = 0; escritos < alvo; ++n) {
        bloco.clear();
        while (bloco.size() < 1 << 20) {
            const unsigned r = gerador();
            const int tipo = (r % 3 == 0) ? 75 : (r % 3 == 1 ? 76 : 77);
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
}

inline long long TamanhoArquivo(const std::string& caminho) {
    return static_cast<long long>(std::filesystem::file_size(caminho));
}

// A field of /proc/self/status in kB ("VmHWM:" the peak resident size, "VmRSS:" the current).
inline long long LeStatus(const char* campo) {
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

// Resets the peak resident size, so the next reading is the peak of what runs after.
inline void ZeraPico() {
    std::ofstream limpa("/proc/self/clear_refs");
    limpa << "5";
}

// Runs a program (argument vector, no shell) with its standard output in `saida`; its exit code.
inline int Executa(std::vector<std::string> argumentos, const std::string& saida) {
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (auto& a : argumentos)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    const int r = posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (r != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The runs of an outside program as a yardstick: `argumentos` run once per iteration with its
// output in `saida`; the mean wall-clock seconds of a run. A failed run ends the benchmark
// with `erro`.
inline double MedeExecucao(benchmark::State& estado, const std::vector<std::string>& argumentos,
                           const std::string& saida, const char* erro) {
    double total = 0;
    for (auto _ : estado) {
        const auto inicio = std::chrono::steady_clock::now();
        if (Executa(argumentos, saida) != 0) {
            estado.SkipWithError(erro);
            break;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    }
    return total / static_cast<double>(estado.iterations());
}

// The main of a benchmark program whose work needs a Qt application of kind `App`.
template <class App> int Principal(int argc, char** argv) {
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Bytes processed and the input size in MB ("entrada_MB", which the reporter turns into MB/s).
inline void Vazao(benchmark::State& estado, long long bytes) {
    estado.SetBytesProcessed(bytes * static_cast<long long>(estado.iterations()));
    estado.counters["entrada_MB"] = static_cast<double>(bytes) / MB;
}

// gzip -6 of `entrada` into `saida`, the yardstick of the compression benchmarks.
inline void MedeGzip6(benchmark::State& estado, const std::string& entrada, const std::string& saida) {
    const long long tamanho = TamanhoArquivo(entrada);
    for (auto _ : estado) {
        if (Executa({"gzip", "-6", "-c", entrada}, saida) != 0) {
            estado.SkipWithError("gzip failed");
            return;
        }
    }
    Vazao(estado, tamanho);
    estado.counters["razao"] = static_cast<double>(tamanho) / static_cast<double>(TamanhoArquivo(saida));
}

// The console report that also keeps the wall-clock MB/s of every run, for the closing comparison.
class RelatorioVazoes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            auto c = r.counters.find("entrada_MB");
            if (c != r.counters.end() && r.iterations > 0 && r.real_accumulated_time > 0)
                m_vazoes[r.benchmark_name()] =
                    c->second.value * static_cast<double>(r.iterations) / r.real_accumulated_time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // MB/s of the first run whose name begins with `prefixo`; 0 when there is none.
    double vazao(const std::string& prefixo) const {
        for (const auto& [nome, valor] : m_vazoes) {
            if (nome.rfind(prefixo, 0) == 0 && valor > 0)
                return valor;
        }
        return 0.0;
    }

private:
    std::map<std::string, double> m_vazoes;
};

} // namespace apoio_bench
