// The read of one reply's piece (RecebeMensagem) with the progress window closed, against the
// same read with it open, where each read also reads the library's clock to tell the window while
// a reply comes in pieces: the cost of that reading per read, next to the read itself. Pieces of
// 300 bytes (a chunk's reply) and of 64 KB through a socket pair; the writer is this thread.
// Run: qnt500_leitura_bench [--benchmark_filter=...]
#include "qnt500/Interface.h"
#include "qnt500/Transporte.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

int ProgressoMudo(void*, int, int, const char*) {
    return 1;
}

void BM_LeituraDaResposta(benchmark::State& state) {
    const auto tamanho = static_cast<std::size_t>(state.range(0));
    const bool janela = state.range(1) != 0;
    int par[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) {
        state.SkipWithError("socketpair");
        return;
    }
    const int grande = 1 << 20;
    ::setsockopt(par[0], SOL_SOCKET, SO_SNDBUF, &grande, sizeof grande);
    ::setsockopt(par[1], SOL_SOCKET, SO_RCVBUF, &grande, sizeof grande);
    qnt500::DefineProgresso(ProgressoMudo, nullptr);
    if (janela)
        qnt500::AbreJanelaProgresso("Nubrixel enviando arquivo");
    std::vector<std::uint8_t> dados(tamanho, 'x'), lido(tamanho);
    qnt500::PrazoResposta prazo(60, true);
    for (auto _ : state) {
        if (::write(par[0], dados.data(), tamanho) != static_cast<ssize_t>(tamanho)) {
            state.SkipWithError("write");
            break;
        }
        for (std::size_t tidos = 0; tidos < tamanho;) {
            std::size_t n = 0;
            if (qnt500::RecebeMensagem(prazo, n, tamanho - tidos, par[1], lido.data() + tidos) != 1) {
                state.SkipWithError("RecebeMensagem");
                break;
            }
            tidos += n;
        }
        // The time-out of one reply must not end the run.
        prazo = qnt500::PrazoResposta(60, true);
    }
    qnt500::FechaJanelaProgresso();
    qnt500::DefineProgresso(nullptr, nullptr);
    ::close(par[0]);
    ::close(par[1]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(tamanho));
}

} // namespace

BENCHMARK(BM_LeituraDaResposta)
    ->ArgNames({"bytes", "janela"})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({65536, 0})
    ->Args({65536, 1});

BENCHMARK_MAIN();
