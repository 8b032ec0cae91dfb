// A part of a test run in a child process as a user who meets the permissions of files and
// folders (root writes and reads through them all). Plain C++: the transmission library's own
// tests, which link no Qt, use it too.
#pragma once

#include "testsupport/PastasTeste.h"

#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zub::teste {

// Runs `f` in a child process and answers what it returned. As root the child first gives root up
// for the other user (OutroUsuario, of the group OutroGrupo and of no other group), and whatever
// `f` reaches must lie where that user reaches (under RaizDasPastasDoTeste(), PastasTeste.h, as
// every folder a test makes does); as anyone else it stays who it is. The answer is -1 when the
// child could not become that user or ended without answering.
inline int NoFilhoComoOutroUsuario(const std::function<int()>& f) {
    int canal[2];
    if (::pipe(canal) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(canal[0]);
        ::close(canal[1]);
        return -1;
    }
    if (pid == 0) {
        ::close(canal[0]);
        int r = -1;
        if (::geteuid() != 0 ||
            (::setgroups(0, nullptr) == 0 && ::setgid(OutroGrupo) == 0 && ::setuid(OutroUsuario) == 0))
            r = f();
        const bool dito = ::write(canal[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        ::_exit(dito ? 0 : 1);
    }
    ::close(canal[1]);
    int r = -1;
    if (::read(canal[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r))
        r = -1;
    ::close(canal[0]);
    ::waitpid(pid, nullptr, 0);
    return r;
}

} // namespace zub::teste
