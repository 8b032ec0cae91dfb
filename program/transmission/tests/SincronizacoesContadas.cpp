/*
 * Counts and names the fsync, fdatasync and syncfs calls made while any SincronizacoesContadas
 * lives: these definitions take the calls, and each is passed on to the next definition of its
 * name found through dlsym. The constructor clears the shared count and names, then raises the
 * live-counter number; the destructor lowers it.
 */
#include "program/transmission/tests/SincronizacoesContadas.h"

#include <QFile>

#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Live counters; calls are recorded only while this is above zero.
std::atomic<int> g_contando{0};
std::atomic<int> g_total{0};
std::mutex g_trava;
std::vector<std::string> g_arquivos;

template <class F> F Proxima(const char* nome) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}

int Conta(int (*real)(int), int descritor) {
    if (g_contando.load() > 0) {
        ++g_total;
        char alvo[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(descritor);
        // readlink does not null-terminate, so n gives the length; on failure an empty name is
        // stored, keeping the names as many as total().
        const ssize_t n = ::readlink(link.c_str(), alvo, sizeof alvo);
        const std::lock_guard t(g_trava);
        g_arquivos.emplace_back(alvo, n > 0 ? std::size_t(n) : 0);
    }
    return real(descritor);
}

} // namespace

// Defined in the program, these are the ones every library of the process calls (declared as the C
// library declares them).
extern "C" int fsync(int descritor) {
    // Looked up once, at the first call.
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
    {
        const std::lock_guard t(g_trava);
        g_arquivos.clear();
    }
    ++g_contando;
}

SincronizacoesContadas::~SincronizacoesContadas() {
    --g_contando;
}

int SincronizacoesContadas::total() const {
    return g_total.load();
}

QStringList SincronizacoesContadas::arquivos() const {
    const std::lock_guard t(g_trava);
    QStringList r;
    for (const std::string& a : g_arquivos)
        r << QFile::decodeName(QByteArray::fromStdString(a));
    return r;
}

} // namespace zub::teste
