#include "qnt500/Arquivos.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qnt500 {

Descritor::~Descritor() {
    if (m_fd >= 0)
        ::close(m_fd);
}

Descritor& Descritor::operator=(Descritor&& o) noexcept {
    if (this != &o) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = o.m_fd;
        o.m_fd = -1;
    }
    return *this;
}

bool Descritor::Fecha() {
    if (m_fd < 0)
        return true;
    int r = ::close(m_fd);
    m_fd = -1;
    return r == 0;
}

Descritor AbreLeitura(const std::string& caminho) {
    return Descritor(::open(caminho.c_str(), O_RDONLY | O_CLOEXEC));
}

Descritor AbreGuardado(const std::string& caminho, std::uint64_t& tamanho) {
    Descritor f(::open(caminho.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!f.aberto() || ::fstat(f.fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return Descritor();
    tamanho = static_cast<std::uint64_t>(st.st_size);
    return f;
}

Descritor CriaArquivo(const std::string& caminho, mode_t permissoes) {
    return Descritor(::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, permissoes));
}

Descritor CriaArquivoPrivado(const std::string& caminho) {
    Descritor f = CriaArquivo(caminho, 0600);
    if (!f.aberto())
        return f;
    // Only a file of our own is narrowed: a device or pipe given as the destination keeps the
    // mode the system gave it (a chmod there would change it for everybody).
    struct stat st {};
    if (::fstat(f.fd(), &st) != 0)
        return Descritor();
    if (S_ISREG(st.st_mode) && ::fchmod(f.fd(), 0600) != 0)
        return Descritor();
    return f;
}

namespace {

bool Proprio(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == ::geteuid();
}

std::atomic<SincronizaDescritor> g_sincroniza{nullptr};

int FsyncDoSistema(int descritor) {
    return ::fsync(descritor);
}

// Moves `origem` to `destino` only when that name is free.
bool MoveSemSubstituir(const std::string& origem, const std::string& destino) {
    if (::renameat2(AT_FDCWD, origem.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a new name, which fails when taken.
    if (::link(origem.c_str(), destino.c_str()) != 0)
        return false;
    ::unlink(origem.c_str());
    return true;
}

} // namespace

bool ArquivoProprio(const std::string& caminho) {
    struct stat info {};
    return ::lstat(caminho.c_str(), &info) == 0 && Proprio(info);
}

bool LiberaNome(const std::string& caminho) {
    struct stat info {};
    if (::lstat(caminho.c_str(), &info) != 0)
        return errno == ENOENT;
    if (!Proprio(info)) {
        errno = EEXIST;
        return false;
    }
    return ::unlink(caminho.c_str()) == 0 || errno == ENOENT;
}

Descritor CriaArquivoExclusivo(const std::string& caminho) {
    return Descritor(::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

Descritor CriaArquivoTrabalho(const std::string& caminho) {
    if (!LiberaNome(caminho))
        return Descritor();
    return CriaArquivoExclusivo(caminho);
}

Descritor AbreProprio(const std::string& caminho, int flags) {
    Descritor f(::open(caminho.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!f.aberto())
        return f;
    if (::fstat(f.fd(), &info) != 0 || !Proprio(info)) {
        errno = EEXIST;
        return Descritor();
    }
    // Reads and writes of a regular file do not depend on the flag; it is dropped all the same.
    ::fcntl(f.fd(), F_SETFL, ::fcntl(f.fd(), F_GETFL) & ~O_NONBLOCK);
    return f;
}

bool GravaInteiro(const std::string& caminho, const void* dados, std::size_t tamanho, bool novo,
                  bool* escrevendo) {
    bool semEtapa = false;
    bool& etapa = escrevendo ? *escrevendo : semEtapa;
    etapa = false;
    struct stat info {};
    if (novo) {
        if (::lstat(caminho.c_str(), &info) == 0) {
            errno = EEXIST;
            return false;
        }
    } else {
        if (::lstat(caminho.c_str(), &info) != 0)
            return false;
        if (!Proprio(info)) {
            errno = EEXIST;
            return false;
        }
    }
    const std::string temporario = caminho + ".novo";
    Descritor f = CriaArquivoTrabalho(temporario);
    if (!f.aberto()) {
        // The work file's name taken by something else: told apart from the name itself taken.
        if (errno == EEXIST)
            errno = EBUSY;
        return false;
    }
    etapa = true;
    bool ok = EscreveTudo(f.fd(), dados, tamanho) && Sincroniza(f.fd());
    int erro = errno;
    if (!f.Fecha() && ok) {
        ok = false;
        erro = errno;
    }
    if (ok) {
        // The move never writes into what stands under the name: a link there is replaced, not followed.
        ok = novo ? MoveSemSubstituir(temporario, caminho)
                  : ::rename(temporario.c_str(), caminho.c_str()) == 0;
        erro = errno;
    }
    if (!ok) {
        ::unlink(temporario.c_str());
        errno = erro;
        return false;
    }
    const auto barra = caminho.find_last_of('/');
    return SincronizaPasta(barra == std::string::npos ? std::string(".") : caminho.substr(0, barra + 1));
}

SincronizaDescritor DefineSincronizacao(SincronizaDescritor sincroniza) {
    return g_sincroniza.exchange(sincroniza);
}

bool Sincroniza(int descritor) {
    SincronizaDescritor f = g_sincroniza.load();
    return (f ? f : FsyncDoSistema)(descritor) == 0;
}

bool SincronizaPasta(const std::string& pasta) {
    Descritor d(::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return d.aberto() && Sincroniza(d.fd());
}

ssize_t LeTudo(int fd, void* area, std::size_t tamanho) {
    auto* p = static_cast<char*>(area);
    std::size_t lidos = 0;
    while (lidos < tamanho) {
        ssize_t n = ::read(fd, p + lidos, tamanho - lidos);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        lidos += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(lidos);
}

bool EscreveTudo(int fd, const void* dados, std::size_t tamanho) {
    auto* p = static_cast<const char*>(dados);
    while (tamanho > 0) {
        ssize_t n = ::write(fd, p, tamanho);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        p += n;
        tamanho -= static_cast<std::size_t>(n);
    }
    return true;
}

int TestaDiretorio(Log& log, const std::string& pasta) {
    constexpr std::size_t Tamanho = 100;
    const std::string arquivo = pasta + "ArqTeste.txt";
    const char* nomePasta = pasta.c_str();

    char escritos[Tamanho];
    std::memset(escritos, 'v', Tamanho);
    {
        // Never through a link nor over another file: a name taken by anything but a test file
        // left here earlier is a folder the library cannot write its test into.
        Descritor f = CriaArquivoTrabalho(arquivo);
        if (!f.aberto()) {
            log.Grava(1, "-> Diretorio %s sem permissao de gravacao", nomePasta);
            return 575;
        }
        if (!EscreveTudo(f.fd(), escritos, Tamanho) || !f.Fecha()) {
            log.Grava(1, "-> Diretorio %s com erro de gravacao", nomePasta);
            return 577;
        }
    }
    {
        Descritor f = AbreLeitura(arquivo);
        if (!f.aberto()) {
            log.Grava(1, "-> Diretorio %s sem permissao de leitura", nomePasta);
            return 576;
        }
        char lidos[Tamanho];
        if (LeTudo(f.fd(), lidos, Tamanho) != static_cast<ssize_t>(Tamanho) ||
            std::memcmp(lidos, escritos, Tamanho) != 0) {
            log.Grava(1, "-> Diretorio %s com erro de leitura", nomePasta);
            return 578;
        }
    }
    if (::unlink(arquivo.c_str()) != 0) {
        log.Grava(1, "-> Diretorio %s com erro de remocao de arquivo", nomePasta);
        return 579;
    }
    return 1;
}

namespace {

std::string PastaDe(const std::string& caminho) {
    auto pos = caminho.find_last_of('/');
    return pos == std::string::npos ? std::string(".") : caminho.substr(0, pos + 1);
}

// Copy for a move between file systems: into a fresh file beside the destination, flushed,
// then linked under the destination's name (which fails when that name is taken); the
// destination's folder is flushed before the origin goes, so that a crash never leaves the file
// under neither name.
int CopiaParaDestino(const std::string& origem, const std::string& destino) {
    Descritor entrada = AbreLeitura(origem);
    if (!entrada.aberto())
        return errno;
    struct stat info {};
    if (::fstat(entrada.fd(), &info) != 0)
        return errno;

    std::string modelo = PastaDe(destino) + ".qnt500-movendo-XXXXXX";
    std::vector<char> nomeTemp(modelo.begin(), modelo.end());
    nomeTemp.push_back('\0');
    Descritor saida(::mkostemp(nomeTemp.data(), O_CLOEXEC));
    if (!saida.aberto())
        return errno;
    const std::string temporario(nomeTemp.data());

    int erro = 0;
    std::vector<char> bloco(1 << 16);
    for (;;) {
        ssize_t n = LeTudo(entrada.fd(), bloco.data(), bloco.size());
        if (n < 0) {
            erro = errno ? errno : EIO;
            break;
        }
        if (n == 0)
            break;
        if (!EscreveTudo(saida.fd(), bloco.data(), static_cast<std::size_t>(n))) {
            erro = errno ? errno : EIO;
            break;
        }
    }
    if (erro == 0 && ::fchmod(saida.fd(), info.st_mode & 07777) != 0)
        erro = errno;
    if (erro == 0 && !Sincroniza(saida.fd()))
        erro = errno ? errno : EIO;
    if (!saida.Fecha() && erro == 0)
        erro = errno ? errno : EIO;
    if (erro == 0 && ::link(temporario.c_str(), destino.c_str()) != 0)
        erro = errno;
    ::unlink(temporario.c_str());
    if (erro == 0 && !SincronizaPasta(PastaDe(destino))) {
        // A move that failed moved nothing: the name just made goes, the origin stays.
        erro = errno ? errno : EIO;
        ::unlink(destino.c_str());
    }
    if (erro != 0)
        return erro;
    ::unlink(origem.c_str());
    return 0;
}

int Move(const std::string& origem, const std::string& destino) {
    if (::renameat2(AT_FDCWD, origem.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    int erro = errno;
    if (erro == EINVAL || erro == ENOSYS) {
        // A file system without the no-replace rename: a new name that fails when taken.
        if (::link(origem.c_str(), destino.c_str()) == 0) {
            ::unlink(origem.c_str());
            return 0;
        }
        erro = errno;
    }
    if (erro == EXDEV)
        return CopiaParaDestino(origem, destino);
    return erro;
}

// Whether any process (that this user may see) has the file open, by its device and inode.
bool AbertoPorOutro(const struct stat& alvo) {
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool achou = false;
    while (!achou) {
        dirent* processo = ::readdir(proc);
        if (!processo)
            break;
        if (processo->d_name[0] < '0' || processo->d_name[0] > '9')
            continue;
        std::string pastaFd = std::string("/proc/") + processo->d_name + "/fd";
        DIR* fds = ::opendir(pastaFd.c_str());
        if (!fds)
            continue;
        while (dirent* d = ::readdir(fds)) {
            if (d->d_name[0] == '.')
                continue;
            struct stat info {};
            if (::stat((pastaFd + "/" + d->d_name).c_str(), &info) == 0 && info.st_dev == alvo.st_dev &&
                info.st_ino == alvo.st_ino) {
                achou = true;
                break;
            }
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return achou;
}

} // namespace

int MoveArquivo(Log& log, const std::string& origem, const std::string& destino) {
    int erro = Move(origem, destino);
    if (erro != 0)
        log.Grava(1, "Nao foi possivel mover o arquivo %s para %s", origem.c_str(), destino.c_str());
    return erro;
}

int VerifArqEmUso(const std::string& caminho) {
    Descritor f = AbreLeitura(caminho);
    if (!f.aberto())
        return 1;
    struct stat info {};
    if (::fstat(f.fd(), &info) != 0)
        return 1;
    if (!S_ISREG(info.st_mode))
        return 0;
    // A write lease is granted only while no other open file description of the file exists,
    // which is what "exclusive use" means here.
    if (::fcntl(f.fd(), F_SETLEASE, F_WRLCK) == 0) {
        ::fcntl(f.fd(), F_SETLEASE, F_UNLCK);
        return 0;
    }
    if (errno == EAGAIN || errno == EBUSY)
        return 1;
    // Leases not available here (file system, ownership): look for the file among the open
    // files of the processes. Our own descriptor is closed first.
    f.Fecha();
    return AbertoPorOutro(info) ? 1 : 0;
}

} // namespace qnt500
