/*
 * Forks a child that reopens the databases, runs the work and writes its step count into a pipe
 * before exiting; the parent may kill it after `espera`, reaps it and reads the pipe. A child that
 * dies before writing leaves the read short, which gives -1.
 */
#include "testsupport/programa/ProcessoMorto.h"

#include "program/core/bd/Bancos.h"

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zub::teste {

int ExecutaEMata(const std::function<void(const std::function<void()>& passo)>& trabalho, int alvo,
                 std::chrono::microseconds espera) {
    // Closed before the fork so that parent and child share no open connection.
    FechaBancos();
    int canal[2];
    if (::pipe(canal) != 0)
        return -1;
    const pid_t p = ::fork();
    if (p == 0) {
        ::close(canal[0]);
        // Exit code 3 writes no count, so the parent answers -1 here too.
        if (!AbreBD())
            ::_exit(3);
        int passos = 0;
        trabalho([&] {
            if (++passos == alvo)
                ::raise(SIGKILL);
        });
        (void)!::write(canal[1], &passos, sizeof passos);
        ::_exit(0);
    }
    ::close(canal[1]);
    if (espera.count() > 0) {
        std::this_thread::sleep_for(espera);
        ::kill(p, SIGKILL);
    }
    int st = 0;
    ::waitpid(p, &st, 0);
    int passos = -1;
    if (::read(canal[0], &passos, sizeof passos) != sizeof passos)
        passos = -1;
    ::close(canal[0]);
    return passos;
}

} // namespace zub::teste
