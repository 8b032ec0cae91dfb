// Runs a fuzz target without libFuzzer, for the ordinary tests: every file of a seed folder, then a
// fixed number of pseudo-random mutations of them (a fixed seed, so a failure repeats). A fault
// ends the process (abort, signal), which fails the test.
//
//   qnt500_fuzz_reproducao <seed folder> <mutations> [seed]
#include "qnt500/tests/fuzz/AlvoRespostaProxy.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Entrada = std::vector<std::uint8_t>;

// Pieces that matter to the proxy's answers, inserted by the mutations.
const char* const kDicionario[] = {"HTTP/1.0 407 ",
                                   "HTTP/1.1 200 ",
                                   "Proxy-Authenticate: ",
                                   "NTLM ",
                                   "ntlm",
                                   "Basic ",
                                   "\r\n",
                                   "\n",
                                   "\r",
                                   "\f",
                                   " ",
                                   "=",
                                   "==",
                                   "TlRMTVNTUAACAAAA",
                                   "AAAA",
                                   "+/",
                                   "*"};

// Produces mutated inputs from a single pseudo-random generator. The same seed and the same
// sequence of calls give the same inputs, which is what lets a failing run repeat.
class Mutador {
public:
    explicit Mutador(std::uint64_t semente) : m_gerador(semente) {}

    // Copies base and applies one to four edits, each picked from eight kinds by Ate(8). Kinds 0
    // to 6 touch only e, while the default splices in a tail of a randomly chosen seed, so
    // sementes must not be empty.
    Entrada Muta(const Entrada& base, const std::vector<Entrada>& sementes) {
        Entrada e = base;
        // Ate(4) yields 0 to 3, so the count of edits is 1 to 4.
        const int vezes = 1 + static_cast<int>(Ate(4));
        for (int i = 0; i < vezes; ++i) {
            switch (Ate(8)) {
            case 0: // a bit flipped
                if (!e.empty())
                    e[Ate(e.size())] ^= static_cast<std::uint8_t>(1u << Ate(8));
                break;
            case 1: // a byte replaced
                if (!e.empty())
                    e[Ate(e.size())] = static_cast<std::uint8_t>(Ate(256));
                break;
            case 2: // a byte inserted
                // Ate(e.size() + 1) allows the end itself as the insertion point, so an empty
                // input can still grow.
                e.insert(e.begin() + static_cast<std::ptrdiff_t>(Ate(e.size() + 1)),
                         static_cast<std::uint8_t>(Ate(256)));
                break;
            case 3: // a range removed
                if (!e.empty()) {
                    const std::size_t inicio = Ate(e.size());
                    // n runs from 1 up to 64 and never past the bytes left after inicio; e.g. size
                    // 10 and inicio 7 give min(3, 64) = 3, so n is 1 to 3.
                    const std::size_t n = 1 + Ate(std::min<std::size_t>(e.size() - inicio, 64));
                    e.erase(e.begin() + static_cast<std::ptrdiff_t>(inicio),
                            e.begin() + static_cast<std::ptrdiff_t>(std::min(e.size(), inicio + n)));
                }
                break;
            case 4: { // a piece of the dictionary inserted
                const std::string p = kDicionario[Ate(std::size(kDicionario))];
                e.insert(e.begin() + static_cast<std::ptrdiff_t>(Ate(e.size() + 1)), p.begin(), p.end());
                break;
            }
            case 5: // cut short
                // The new size is from 0 to the current size, so this only shortens or keeps the
                // input.
                e.resize(Ate(e.size() + 1));
                break;
            case 6: { // a range repeated
                if (e.empty())
                    break;
                const std::size_t inicio = Ate(e.size());
                // Same bound as the removal but up to 600 bytes; inicio + n never passes e.size(),
                // so the copied range stays inside e.
                const std::size_t n = 1 + Ate(std::min<std::size_t>(e.size() - inicio, 600));
                Entrada pedaco(e.begin() + static_cast<std::ptrdiff_t>(inicio),
                               e.begin() + static_cast<std::ptrdiff_t>(inicio + n));
                e.insert(e.begin() + static_cast<std::ptrdiff_t>(Ate(e.size() + 1)), pedaco.begin(),
                         pedaco.end());
                break;
            }
            default: { // spliced with another seed
                const Entrada& outra = sementes[Ate(sementes.size())];
                // Keeps e's first corte bytes, then appends outra from a random start to its end;
                // a start equal to outra.size() appends nothing.
                const std::size_t corte = Ate(e.size() + 1);
                e.resize(corte);
                e.insert(e.end(), outra.begin() + static_cast<std::ptrdiff_t>(Ate(outra.size() + 1)),
                         outra.end());
                break;
            }
            }
        }
        // Caps every mutated input at 4,000 bytes, however much the edits added.
        if (e.size() > 4'000)
            e.resize(4'000);
        return e;
    }

private:
    // Returns a value in [0, limite); a limit of zero yields 0 instead of a modulo by zero.
    std::size_t Ate(std::size_t limite) {
        return limite == 0 ? 0 : static_cast<std::size_t>(m_gerador() % limite);
    }
    std::mt19937_64 m_gerador;
};

} // namespace

// Feeds every seed file once, then the requested number of mutations, to the fuzz target. Exit
// code 2 means bad usage or an empty folder, and 0 means every run returned.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s <pasta de sementes> <mutacoes> [semente]\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> arquivos;
    for (const auto& item : std::filesystem::directory_iterator(argv[1]))
        if (item.is_regular_file())
            arquivos.push_back(item.path());
    // Sorting fixes the seed order, since directory_iterator gives no set order, and both the base
    // rotation and the splices depend on that order.
    std::sort(arquivos.begin(), arquivos.end());
    std::vector<Entrada> sementes;
    for (const auto& a : arquivos) {
        std::ifstream f(a, std::ios::binary);
        // Reads the whole file as raw bytes; an empty file becomes an empty seed.
        sementes.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    if (sementes.empty()) {
        std::fprintf(stderr, "nenhuma semente em %s\n", argv[1]);
        return 2;
    }
    // Non-numeric text gives 0 from strtol, so no mutations run; a negative count also runs none.
    const long mutacoes = std::strtol(argv[2], nullptr, 10);
    const std::uint64_t semente = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20'260'101;

    long execucoes = 0;
    for (const auto& s : sementes) {
        LLVMFuzzerTestOneInput(s.data(), s.size());
        ++execucoes;
    }
    Mutador mutador(semente);
    std::size_t proxima = 0;
    for (long i = 0; i < mutacoes; ++i) {
        // Bases cycle through the seeds in order; e.g. with 3 seeds, mutations 0, 1, 2, 3 start
        // from seeds 0, 1, 2, 0.
        const Entrada e = mutador.Muta(sementes[proxima], sementes);
        proxima = (proxima + 1) % sementes.size();
        LLVMFuzzerTestOneInput(e.data(), e.size());
        ++execucoes;
    }
    // Reaching this line means no run ended the process.
    std::printf("%ld execucoes sem falha (%zu sementes, semente %llu)\n", execucoes, sementes.size(),
                static_cast<unsigned long long>(semente));
    return 0;
}
