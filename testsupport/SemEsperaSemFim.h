// A part of a test that must never wait for good (a FIFO opened for reading, a device read without
// end): should it wait, the whole test program ends after a generous while and fails, saying so,
// instead of hanging until the runner's limit (or for good, run by hand). No measure of speed.
#pragma once

#include <csignal>
#include <unistd.h>

namespace zub::teste {

class SemEsperaSemFim {
public:
    explicit SemEsperaSemFim(unsigned segundos = 120) {
        m_antes = std::signal(SIGALRM, [](int) {
            static const char texto[] = "\nO teste esperou sem fim (uma leitura que nunca termina?)\n";
            [[maybe_unused]] const ssize_t n = ::write(2, texto, sizeof texto - 1);
            ::_exit(3);
        });
        ::alarm(segundos);
    }
    ~SemEsperaSemFim() {
        ::alarm(0);
        std::signal(SIGALRM, m_antes);
    }
    SemEsperaSemFim(const SemEsperaSemFim&) = delete;
    SemEsperaSemFim& operator=(const SemEsperaSemFim&) = delete;

private:
    void (*m_antes)(int) = nullptr;
};

} // namespace zub::teste
