#include "qnt500/tests/PontoFalso.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace qnt500::teste {

namespace {

sockaddr_in Local(std::uint16_t porta) {
    sockaddr_in e{};
    e.sin_family = AF_INET;
    e.sin_port = htons(porta);
    e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return e;
}

// The ports of this process's peers. Each is held by a socket bound to it on 127.0.0.1 that never
// listens, open until the process ends: a peer of this process listens there beside it (both allow
// the address's reuse), a connection while no peer listens is refused, and the system never gives
// the port to another process asking for any free one (bind to port 0 takes only ports nothing is
// bound to). So a stopped peer's port is never another test program's server, and each peer of this
// process gets a port no earlier peer of it had.
class ReservaPortas {
public:
    std::uint16_t Reserva() {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int sim = 1;
        sockaddr_in e = Local(0);
        socklen_t n = sizeof e;
        if (s < 0 || ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim) != 0 ||
            ::bind(s, reinterpret_cast<sockaddr*>(&e), sizeof e) != 0 ||
            ::getsockname(s, reinterpret_cast<sockaddr*>(&e), &n) != 0) {
            const int erro = errno;
            if (s >= 0)
                ::close(s);
            throw std::runtime_error(std::string("no port to reserve on 127.0.0.1: ") + std::strerror(erro));
        }
        std::lock_guard trava(m_mutex);
        m_soquetes.push_back(s);
        return ntohs(e.sin_port);
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_soquetes;
};

ReservaPortas& Reservas() {
    // Never destroyed: the ports stay reserved until the process ends, whatever ends last.
    static auto* r = new ReservaPortas;
    return *r;
}

// The peers of the process that are alive, for TodosAssentados().
struct Vivos {
    std::mutex mutex;
    std::set<const PontoFalso*> pontos;
};

Vivos& PontosVivos() {
    static auto* v = new Vivos;
    return *v;
}

// Whether bytes wait unread in the socket `s` (a connection's), or a connection waits to be accepted
// (a listening one).
bool TemAlgoParaLer(int s, bool escuta) {
    if (escuta) {
        pollfd p{s, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
    }
    int n = 0;
    return ::ioctl(s, FIONREAD, &n) == 0 && n > 0;
}

} // namespace

PontoFalso::PontoFalso(std::uint16_t porta) {
    if (::pipe2(m_parada, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    // A port of its own, reserved for this process; a port asked for is one this process reserved
    // (PortaLivre, or an earlier peer's).
    if (porta == 0)
        porta = Reservas().Reserva();
    m_escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int sim = 1;
    ::setsockopt(m_escuta, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    sockaddr_in e = Local(porta);
    if (m_escuta < 0 || ::bind(m_escuta, reinterpret_cast<sockaddr*>(&e), sizeof e) != 0 ||
        ::listen(m_escuta, 16) != 0)
        throw std::runtime_error("fake peer cannot listen on port " + std::to_string(porta) + ": " +
                                 std::strerror(errno));
    socklen_t n = sizeof e;
    ::getsockname(m_escuta, reinterpret_cast<sockaddr*>(&e), &n);
    m_porta = ntohs(e.sin_port);
    std::lock_guard trava(PontosVivos().mutex);
    PontosVivos().pontos.insert(this);
}

PontoFalso::~PontoFalso() {
    Para();
    {
        std::lock_guard trava(PontosVivos().mutex);
        PontosVivos().pontos.erase(this);
    }
    ::close(m_parada[0]);
    ::close(m_parada[1]);
}

void PontoFalso::Inicia() {
    // At work from now until it waits for its first connection.
    ++m_ativos;
    m_aceitacao = std::thread([this] {
        Aceita();
        --m_ativos;
    });
}

bool PontoFalso::Assentado() const {
    const unsigned long long antes = m_acordadas.load();
    if (m_ativos.load() != 0)
        return false;
    {
        std::lock_guard trava(m_mutex);
        if (m_parando.load())
            return true;
        if (m_escuta >= 0 && TemAlgoParaLer(m_escuta, true))
            return false;
        for (int s : m_abertos)
            if (TemAlgoParaLer(s, false))
                return false;
    }
    // No thread woke while the peer was looked at: a wait that ended in between might have taken
    // what was unread.
    return m_ativos.load() == 0 && m_acordadas.load() == antes;
}

bool PontoFalso::TodosAssentados() {
    std::lock_guard trava(PontosVivos().mutex);
    for (const PontoFalso* p : PontosVivos().pontos)
        if (!p->Assentado())
            return false;
    return true;
}

void PontoFalso::Para() {
    if (m_parando.exchange(true))
        return;
    // The pipe stays readable: every wait of every thread sees it from now on.
    [[maybe_unused]] auto r = ::write(m_parada[1], "x", 1);
    if (m_aceitacao.joinable())
        m_aceitacao.join();
    ::close(m_escuta);
    {
        std::lock_guard trava(m_mutex);
        for (int s : m_abertos)
            ::shutdown(s, SHUT_RDWR);
    }
    for (auto& t : m_atendimentos)
        t.join();
}

std::uint16_t PontoFalso::PortaLivre() {
    return Reservas().Reserva();
}

std::vector<std::string> PontoFalso::Erros() const {
    std::lock_guard trava(m_mutex);
    return m_erros;
}

void PontoFalso::RegistraErro(const std::string& erro) {
    std::lock_guard trava(m_mutex);
    m_erros.push_back(erro);
}

void PontoFalso::Aceita() {
    for (;;) {
        pollfd p[2] = {{m_escuta, POLLIN, 0}, {m_parada[0], POLLIN, 0}};
        Dorme();
        const int r = ::poll(p, 2, -1);
        Acorda();
        if (r < 0 && errno != EINTR)
            return;
        if (m_parando || (p[1].revents & POLLIN))
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        int s = ::accept4(m_escuta, nullptr, nullptr, SOCK_CLOEXEC);
        if (s < 0)
            continue;
        int sim = 1;
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
        int numero = ++m_conexoes;
        std::lock_guard trava(m_mutex);
        m_abertos.insert(s);
        // At work from its acceptance until it waits for the request.
        ++m_ativos;
        m_atendimentos.emplace_back([this, s, numero] {
            Atende(s, numero);
            Fecha(s);
            --m_ativos;
        });
    }
}

int PontoFalso::Le(int soquete, std::string& entrada, int ms) {
    pollfd p[2] = {{soquete, POLLIN, 0}, {m_parada[0], POLLIN, 0}};
    int r;
    do {
        Dorme();
        r = ::poll(p, 2, ms);
        Acorda();
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return -1;
    if (r < 0 || (p[1].revents & POLLIN))
        return 0;
    char area[65536];
    ssize_t n;
    do {
        n = ::recv(soquete, area, sizeof area, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0)
        return 0;
    entrada.append(area, static_cast<std::size_t>(n));
    return static_cast<int>(n);
}

bool PontoFalso::EsperaDados(int soquete) {
    for (;;) {
        pollfd p[2] = {{soquete, POLLIN, 0}, {m_parada[0], POLLIN, 0}};
        Dorme();
        const int r = ::poll(p, 2, -1);
        Acorda();
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0 && !(p[1].revents & POLLIN) && p[0].revents != 0;
    }
}

bool PontoFalso::Envia(int soquete, const std::string& dados) {
    std::size_t feito = 0;
    while (feito < dados.size()) {
        ssize_t n = ::send(soquete, dados.data() + feito, dados.size() - feito, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        feito += static_cast<std::size_t>(n);
    }
    return true;
}

void PontoFalso::Pausa(int ms) {
    pollfd p{m_parada[0], POLLIN, 0};
    ::poll(&p, 1, ms);
}

int PontoFalso::Conecta(const std::string& host, std::uint16_t porta) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in e = Local(porta);
    if (::inet_pton(AF_INET, host.c_str(), &e.sin_addr) != 1 ||
        ::connect(s, reinterpret_cast<sockaddr*>(&e), sizeof e) != 0) {
        ::close(s);
        return -1;
    }
    std::lock_guard trava(m_mutex);
    if (m_parando) {
        ::close(s);
        return -1;
    }
    m_abertos.insert(s);
    return s;
}

void PontoFalso::Encaminha(int a, int b) {
    char area[65536];
    for (;;) {
        pollfd p[3] = {{a, POLLIN, 0}, {b, POLLIN, 0}, {m_parada[0], POLLIN, 0}};
        Dorme();
        const int r = ::poll(p, 3, -1);
        Acorda();
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (p[2].revents & POLLIN)
            return;
        for (int i = 0; i < 2; ++i) {
            if (!p[i].revents)
                continue;
            ssize_t n = ::recv(p[i].fd, area, sizeof area, 0);
            if (n <= 0 || !Envia(p[1 - i].fd, std::string(area, static_cast<std::size_t>(n))))
                return;
        }
    }
}

void PontoFalso::Fecha(int soquete) {
    std::lock_guard trava(m_mutex);
    if (m_abertos.erase(soquete))
        ::close(soquete);
}

EscutaLotada::EscutaLotada() {
    m_escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in e = Local(Reservas().Reserva());
    socklen_t n = sizeof e;
    int sim = 1;
    // A queue of one: the connection made here fills it.
    if (m_escuta < 0 || ::setsockopt(m_escuta, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim) != 0 ||
        ::bind(m_escuta, reinterpret_cast<sockaddr*>(&e), sizeof e) != 0 || ::listen(m_escuta, 0) != 0 ||
        ::getsockname(m_escuta, reinterpret_cast<sockaddr*>(&e), &n) != 0)
        throw std::runtime_error("EscutaLotada: escuta");
    m_porta = ntohs(e.sin_port);
    m_fila = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fila < 0 || ::connect(m_fila, reinterpret_cast<sockaddr*>(&e), sizeof e) != 0)
        throw std::runtime_error("EscutaLotada: fila");
}

EscutaLotada::~EscutaLotada() {
    Recusa();
}

void EscutaLotada::Recusa() {
    if (m_fila >= 0)
        ::close(std::exchange(m_fila, -1));
    if (m_escuta >= 0)
        ::close(std::exchange(m_escuta, -1));
}

} // namespace qnt500::teste
