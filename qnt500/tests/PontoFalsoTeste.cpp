// The fake peers' ports: each is this test program's until it ends. A stopped server's port, and a
// port given as free, refuse every connection, and no other socket of any program can take them (as
// another test program's server would), so a test never talks to a server that is not its own.
#include "qnt500/tests/PontoFalso.h"
#include "qnt500/tests/ServidorFalso.h"

#include <arpa/inet.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qnt500::teste {
namespace {

sockaddr_in EnderecoDaPortaTestada(std::uint16_t porta) {
    sockaddr_in e{};
    e.sin_family = AF_INET;
    e.sin_port = htons(porta);
    e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return e;
}

// errno of a connection to the port (0: it was accepted).
int ConectaNaPortaTestada(std::uint16_t porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in e = EnderecoDaPortaTestada(porta);
    const int r = ::connect(s, reinterpret_cast<const sockaddr*>(&e), sizeof e) == 0 ? 0 : errno;
    ::close(s);
    return r;
}

// errno of a bind to the port, as another program's listener would make it (0: it could).
int OutroPrendeAPorta(std::uint16_t porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in e = EnderecoDaPortaTestada(porta);
    const int r = ::bind(s, reinterpret_cast<const sockaddr*>(&e), sizeof e) == 0 ? 0 : errno;
    ::close(s);
    return r;
}

TEST(QntPontoFalso, PortaDeServidorParadoOuLivreFicaComEsteProcesso) {
    auto servidor = std::make_unique<ServidorFalso>();
    const std::uint16_t parada = servidor->porta();
    EXPECT_EQ(ConectaNaPortaTestada(parada), 0);
    servidor.reset();
    const std::uint16_t livre = PontoFalso::PortaLivre();
    for (const std::uint16_t porta : {parada, livre}) {
        SCOPED_TRACE("porta " + std::to_string(porta));
        EXPECT_EQ(ConectaNaPortaTestada(porta), ECONNREFUSED);
        EXPECT_EQ(OutroPrendeAPorta(porta), EADDRINUSE);
    }
    // Each server gets a port no earlier one had; one started on a port of this process answers there.
    ServidorFalso outro;
    EXPECT_NE(outro.porta(), parada);
    EXPECT_NE(outro.porta(), livre);
    ServidorFalso denovo(parada);
    EXPECT_EQ(ConectaNaPortaTestada(parada), 0);
}

} // namespace
} // namespace qnt500::teste
