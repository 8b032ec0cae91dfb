// A piece of work run in a child process that is killed (SIGKILL, as kill -9) at a chosen step
// or after a chosen time, for the tests of what a crash leaves behind. The program's databases
// are closed before the fork (no connection crosses it) and the child opens them again
// (AbreBD); the caller reopens its own when it needs them.
#pragma once

#include <chrono>
#include <functional>

namespace zub::teste {

// Runs `trabalho` in a child; the child dies at its `alvo`-th call of `passo` (0: never) or,
// when `espera` is positive, once that time has passed. Returns the number of steps of a run
// that reached its end, -1 when it was killed.
int ExecutaEMata(const std::function<void(const std::function<void()>& passo)>& trabalho, int alvo,
                 std::chrono::microseconds espera);

} // namespace zub::teste
