#include "plataforma/TravaPresenca.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

namespace {

// A folder's lock file held by this program: the program folder's, and those of the client folders
// it empties. One opening per file: a second opening's lock, in the same process, would be refused
// by the first.
struct ArquivoTravaPasta {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    int fd = -1;
    bool programa = false; // the program folder's
    bool cliente = false;  // a client folder's
};

std::vector<ArquivoTravaPasta>& TravasPastas() {
    static std::vector<ArquivoTravaPasta> travas;
    return travas;
}

const QString& NomeTravaPasta() {
    static const QString nome = QStringLiteral(".zubwin.lck");
    return nome;
}

// Takes the lock file `arquivo` for this program, never through a link. The entry that holds it,
// or null when another program holds it (`erro` 0) or when it cannot be made, opened or locked
// (`erro` the cause; EEXIST for something else than a file in its place, a FIFO, a socket or a
// device, whose st_mode is then `modo`: no program holds the folder through such a thing).
ArquivoTravaPasta* PrendeArquivoPasta(const QString& arquivo, int& erro, unsigned& modo) {
    erro = 0;
    modo = 0;
    const QByteArray nome = QFile::encodeName(arquivo);
    int fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT)
        fd = CriaArquivoDaPasta(arquivo, O_RDWR | O_NOFOLLOW);
    if (fd < 0 && errno == EEXIST)
        fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    if (fd < 0) {
        erro = errno;
        // A socket cannot be opened at all (ENXIO): what stands there tells more than the cause.
        if (::lstat(nome.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) &&
            !S_ISLNK(st.st_mode)) {
            erro = EEXIST;
            modo = st.st_mode;
        }
        return nullptr;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        erro = EEXIST;
        modo = st.st_mode;
        return nullptr;
    }
    for (ArquivoTravaPasta& t : TravasPastas()) {
        if (t.dispositivo == st.st_dev && t.inode == st.st_ino) {
            ::close(fd);
            return &t;
        }
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        const int e = errno;
        ::close(fd);
        if (e != EAGAIN && e != EACCES)
            erro = e;
        return nullptr;
    }
    TravasPastas().push_back({st.st_dev, st.st_ino, fd});
    return &TravasPastas().back();
}

} // namespace

bool TravaPastaPrograma(const QString& pasta) {
    static QString travada;
    const QString arquivo = ComBarra(pasta) + NomeTravaPasta();
    auto& travas = TravasPastas();
    const auto anterior =
        std::find_if(travas.begin(), travas.end(), [](const ArquivoTravaPasta& t) { return t.programa; });
    if (anterior != travas.end() && travada == arquivo)
        return true;
    if (anterior != travas.end()) {
        anterior->programa = false;
        if (!anterior->cliente) {
            ::close(anterior->fd);
            travas.erase(anterior);
        }
    }
    int erro = 0;
    unsigned modo = 0;
    ArquivoTravaPasta* t = PrendeArquivoPasta(arquivo, erro, modo);
    // A lock file that cannot be made (a full disk, a folder that cannot be written, something else
    // than a file in its place) is told as the program folder's other refusals are; never as another
    // copy of the program that holds the folder.
    if (!t && modo != 0)
        RecusaNaoArquivoPastaPrograma(pasta, NomeTravaPasta(), modo);
    if (!t && erro != 0)
        RecusaGravacaoPastaPrograma(pasta, erro, NomeTravaPasta());
    if (!t)
        return false;
    t->programa = true;
    travada = arquivo;
    return true;
}

bool TravaPastaCliente(const QString& pasta) {
    auto& travas = TravasPastas();
    if (std::none_of(travas.begin(), travas.end(), [](const ArquivoTravaPasta& t) { return t.programa; }))
        return true;
    const QString arquivo = ComBarra(pasta) + NomeTravaPasta();
    int erro = 0;
    unsigned modo = 0;
    ArquivoTravaPasta* t = PrendeArquivoPasta(arquivo, erro, modo);
    if (!t && erro != 0)
        LancaErro(erros::AcessoNegado, arquivo);
    if (!t)
        return false;
    t->cliente = true;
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
