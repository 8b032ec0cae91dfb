// CPU time for the benchmarks that weigh an import against an outside program: this process's,
// and that of the children it has waited for (user and system time both).
#pragma once

#include <ctime>

#include <sys/resource.h>

namespace apoio_bench {

inline double CpuProcesso() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline double CpuFilhos() {
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    const auto s = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) / 1e6; };
    return s(r.ru_utime) + s(r.ru_stime);
}

} // namespace apoio_bench
