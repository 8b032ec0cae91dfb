// What a test's fake peer waits for before it goes on: the code under test having done something
// (told a window, waited for data again), never a stretch of real time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace qnt500::teste {

// How long a fake peer holds back, at most, for the code under test to do what it waits for (tell
// the window, wait for data again). Only a fault makes it wait so long: the peer then goes on and
// the test fails on what it finds, instead of hanging. Never a measure of speed.
inline constexpr std::chrono::seconds EsperaGenerosa{30};

// A count that one thread raises and a fake peer on another waits for. Once a wait has come to
// nothing, the others give up at once, so that a fault costs the generous while once.
class Contagem {
public:
    void Soma() {
        std::lock_guard trava(m_mutex);
        ++m_valor;
        m_mudou.notify_all();
    }
    bool EsperaChegarA(std::size_t valor) {
        std::unique_lock trava(m_mutex);
        if (!m_desistiu && !m_mudou.wait_for(trava, EsperaGenerosa, [&] { return m_valor >= valor; }))
            m_desistiu = true;
        return m_valor >= valor;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_mudou;
    std::size_t m_valor = 0;
    bool m_desistiu = false;
};

} // namespace qnt500::teste
