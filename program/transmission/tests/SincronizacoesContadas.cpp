#include "program/transmission/tests/SincronizacoesContadas.h"

#include <atomic>
#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic<int> g_contando{0};
std::atomic<int> g_total{0};

template <class F> F Proxima(const char* nome) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}

int Conta(int (*real)(int), int descritor) {
    if (g_contando.load() > 0)
        ++g_total;
    return real(descritor);
}

} // namespace

// Defined in the program, these are the ones every library of the process calls (declared as the C
// library declares them).
extern "C" int fsync(int descritor) {
    static const auto real = Proxima<int (*)(int)>("fsync");
    return Conta(real, descritor);
}
extern "C" int fdatasync(int descritor) {
    static const auto real = Proxima<int (*)(int)>("fdatasync");
    return Conta(real, descritor);
}
extern "C" int syncfs(int descritor) noexcept {
    static const auto real = Proxima<int (*)(int)>("syncfs");
    return Conta(real, descritor);
}

namespace zub::teste {

SincronizacoesContadas::SincronizacoesContadas() {
    g_total = 0;
    ++g_contando;
}

SincronizacoesContadas::~SincronizacoesContadas() {
    --g_contando;
}

int SincronizacoesContadas::total() const {
    return g_total.load();
}

} // namespace zub::teste
