// What the fake peers of the tests share: a TCP listener on 127.0.0.1 (a port of its own or the
// one asked for), one thread per accepted connection, and a stop that wakes every wait, closes
// every socket and joins every thread. Started and stopped by the tests. Every port is reserved
// for this process until it ends: a stopped peer's port refuses connections and is never another
// test program's (see PontoFalso.cpp).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace qnt500::teste {

class PontoFalso {
public:
    PontoFalso(const PontoFalso&) = delete;
    PontoFalso& operator=(const PontoFalso&) = delete;

    std::uint16_t porta() const { return m_porta; }
    // Connections accepted so far.
    int Conexoes() const { return m_conexoes.load(); }
    // What the peer found wrong in what it was sent (empty when everything was as expected).
    std::vector<std::string> Erros() const;

    // A port on 127.0.0.1 on which nothing listens, reserved for this process: a connection there
    // is refused until a peer of this process is started on it.
    static std::uint16_t PortaLivre();

    // Whether the peer has settled: it has taken all it was sent (no connection left to accept, no
    // byte left unread) and none of its threads is at work on it (each waits for more, or holds a
    // reply back on purpose, Segurando). A peer that has settled without answering will not answer
    // unless sent more: a test's wait for its reply may then pass, and never before, whatever the
    // machine's pace.
    bool Assentado() const;
    // Whether every fake peer of the process has settled (a proxy between the library and the
    // server included).
    static bool TodosAssentados();

    // For its life, the calling thread of the peer holds back on purpose until the code under test
    // does something (a handler that waits until a window was told of the wait): the peer counts
    // as settled meanwhile, so that the waits it holds back for pass.
    class Segurando {
    public:
        explicit Segurando(PontoFalso& ponto) : m_ponto(ponto) { m_ponto.Dorme(); }
        ~Segurando() { m_ponto.Acorda(); }
        Segurando(const Segurando&) = delete;
        Segurando& operator=(const Segurando&) = delete;

    private:
        PontoFalso& m_ponto;
    };

protected:
    // Listens on 127.0.0.1:porta (0: a free port). Derived classes call Inicia() once they are
    // fully built and Para() in their destructor.
    explicit PontoFalso(std::uint16_t porta);
    virtual ~PontoFalso();
    void Inicia();
    void Para();

    // Serves one connection; `numero` counts the connections from 1. The socket is closed after.
    virtual void Atende(int soquete, int numero) = 0;

    // Reads what is there (waiting up to `ms`): > 0 bytes appended, 0 the other side closed or the
    // peer is stopping, -1 nothing came in time.
    int Le(int soquete, std::string& entrada, int ms = 10'000);
    // Waits, however long, until bytes can be read from the socket (or the other side closed it):
    // false when the peer stops first.
    bool EsperaDados(int soquete);
    bool Envia(int soquete, const std::string& dados);
    // A pause that ends early when the peer stops.
    void Pausa(int ms);
    bool parando() const { return m_parando.load(); }
    // A connection of the peer's own (the proxy's tunnel) that the stop also closes.
    int Conecta(const std::string& host, std::uint16_t porta);
    void Fecha(int soquete);
    // Passes bytes both ways until one side closes or the peer stops.
    void Encaminha(int a, int b);

    void RegistraErro(const std::string& erro);

private:
    void Aceita();
    // A thread of the peer begins to wait (for bytes, a connection or the stop), and is at work again.
    void Dorme() { --m_ativos; }
    void Acorda() {
        ++m_acordadas;
        ++m_ativos;
    }

    int m_escuta = -1;
    std::uint16_t m_porta = 0;
    int m_parada[2] = {-1, -1};
    std::atomic<bool> m_parando{false};
    std::atomic<int> m_conexoes{0};
    // Threads of the peer at work (not waiting), and how often one woke: Assentado() sees a wait
    // that ended while it looked.
    std::atomic<int> m_ativos{0};
    std::atomic<unsigned long long> m_acordadas{0};
    std::thread m_aceitacao;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_atendimentos;
    std::set<int> m_abertos;
    std::vector<std::string> m_erros;
};

// A port on 127.0.0.1 where a connect never completes: it listens with its queue already full (one
// connection waits there, never accepted), so the system drops every further attempt's SYN.
class EscutaLotada {
public:
    EscutaLotada();
    ~EscutaLotada();
    EscutaLotada(const EscutaLotada&) = delete;
    EscutaLotada& operator=(const EscutaLotada&) = delete;
    std::uint16_t porta() const { return m_porta; }
    // Stops listening (the waiting connection goes with it): from then on an attempt is refused,
    // the one whose SYN was dropped at its next try. Called at most once, maybe on another thread
    // than the one that built it.
    void Recusa();

private:
    int m_escuta = -1;
    int m_fila = -1;
    std::uint16_t m_porta = 0;
};

} // namespace qnt500::teste
