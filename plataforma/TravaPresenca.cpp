#include "plataforma/TravaPresenca.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zub {

QString ArquivoTrava(const QString& caminhoBanco) {
    return caminhoBanco + QStringLiteral(".lck");
}

namespace {
// Opens the lock file, creating it with the data folder's permissions so that the users who
// share the folder can all take it. A shared lock needs reading only: a lock file that another
// user made without giving us write access still lets us in.
int AbreArquivoTrava(const QString& caminho, short tipo) {
    const QByteArray nome = QFile::encodeName(caminho);
    for (;;) {
        int fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EPERM) && tipo == F_RDLCK)
            fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = CriaArquivoDaPasta(caminho, O_RDWR);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        // Another program created it at the same moment: open theirs.
    }
}

int Trava(const QString& caminhoBanco, short tipo) {
    const int fd = AbreArquivoTrava(ArquivoTrava(caminhoBanco), tipo);
    if (fd < 0)
        LancaErro(erros::AcessoNegado, ArquivoTrava(caminhoBanco));
    struct flock fl {};
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

bool TravaPastaPrograma(const QString& pasta) {
    static int fd = -1;
    static QString travada;
    const QString arquivo = ComBarra(pasta) + QStringLiteral(".zubwin.lck");
    if (fd >= 0 && travada == arquivo)
        return true;
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    int novo = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (novo < 0 && errno == ENOENT)
        novo = CriaArquivoDaPasta(arquivo, O_RDWR | O_NOFOLLOW);
    if (novo < 0 && errno == EEXIST)
        novo = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (novo < 0)
        LancaErro(erros::AcessoNegado, arquivo);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(novo, F_OFD_SETLK, &fl) != 0) {
        const int e = errno;
        ::close(novo);
        if (e == EAGAIN || e == EACCES)
            return false;
        LancaErro(erros::AcessoNegado, arquivo);
    }
    fd = novo;
    travada = arquivo;
    return true;
}

TravaPresenca::~TravaPresenca() {
    libera();
}

TravaPresenca::TravaPresenca(TravaPresenca&& o) noexcept : m_fd(o.m_fd) {
    o.m_fd = -1;
}

TravaPresenca& TravaPresenca::operator=(TravaPresenca&& o) noexcept {
    if (this != &o) {
        libera();
        m_fd = o.m_fd;
        o.m_fd = -1;
    }
    return *this;
}

TravaPresenca TravaPresenca::Compartilhada(const QString& caminhoBanco) {
    const int fd = Trava(caminhoBanco, F_RDLCK);
    if (fd < 0)
        LancaErro(erros::BancoExclusivo, caminhoBanco);
    return TravaPresenca(fd);
}

TravaPresenca TravaPresenca::Exclusiva(const QString& caminhoBanco) {
    return TravaPresenca(Trava(caminhoBanco, F_WRLCK));
}

void TravaPresenca::libera() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace zub
