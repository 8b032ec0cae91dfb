#include "qnt500/Estado.h"

#include <fcntl.h>
#include <unistd.h>

namespace qnt500 {

TravaInstancia::~TravaInstancia() {
    if (m_fd >= 0)
        ::close(m_fd);
}

TravaInstancia::Situacao TravaInstancia::Tenta(const std::string& caminho) {
    if (m_situacao != Situacao::NaoTentada)
        return m_situacao;
    // Close-on-exec: a program the caller starts must not keep the lock after the caller ends.
    int fd = ::open(caminho.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        struct flock trava {};
        trava.l_type = F_WRLCK;
        trava.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &trava) == 0) {
            // Only its holder empties the file.
            if (::ftruncate(fd, 0) != 0) {
                // An empty lock file is cosmetic; the lock itself is what counts.
            }
            m_fd = fd;
            m_situacao = Situacao::Obtida;
            return m_situacao;
        }
        ::close(fd);
    }
    m_situacao = Situacao::Recusada;
    return m_situacao;
}

EstadoBiblioteca& EstadoAtual() {
    static EstadoBiblioteca estado;
    return estado;
}

} // namespace qnt500
