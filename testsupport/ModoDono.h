// The mode and owner of a test's folders and files, and all that stands at a name, for the tests of
// what the program may change of what it did not make; and another user's folder or file, which only
// root can make.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace zub::teste {

// Mode (with the sticky, set-user and set-group bits) and owner of a path, not following a link;
// mode -1 when nothing is there.
struct ModoDono {
    int modo = -1;
    uid_t uid = 0;
    gid_t gid = 0;
    bool operator==(const ModoDono&) const = default;
};

inline ModoDono ModoDonoDe(const QString& caminho) {
    struct stat st {};
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return {};
    return {int(st.st_mode & 07777), st.st_uid, st.st_gid};
}

inline void PrintTo(const ModoDono& d, std::ostream* os) {
    *os << "modo 0" << std::oct << d.modo << std::dec << ", dono " << d.uid << ":" << d.gid;
}

// What stands at a name, not following a link: kind and mode, owner, inode, the link's target, the
// bytes of a regular file and its time of change. Equal when nothing about it changed.
struct Retrato {
    bool existe = false;
    unsigned modo = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    ino_t ino = 0;
    nlink_t nomes = 0;
    QString alvo;
    QByteArray bytes;
    qint64 mudancaNs = 0;
    bool operator==(const Retrato&) const = default;
};

inline Retrato RetratoDe(const QString& caminho) {
    Retrato r;
    struct stat st {};
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return r;
    r = {true,
         unsigned(st.st_mode),
         st.st_uid,
         st.st_gid,
         st.st_ino,
         st.st_nlink,
         {},
         {},
         qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    if (S_ISLNK(st.st_mode))
        r.alvo = QFile::symLinkTarget(caminho);
    if (S_ISREG(st.st_mode)) {
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly))
            r.bytes = f.readAll();
    }
    return r;
}

inline void PrintTo(const Retrato& r, std::ostream* os) {
    *os << (r.existe ? "" : "(nada) ") << "modo 0" << std::oct << r.modo << std::dec << " dono " << r.uid
        << " inode " << r.ino << " nomes " << r.nomes << " alvo «" << r.alvo.toStdString() << "» "
        << r.bytes.size() << " bytes";
}

// Gives `caminho` to the user "nobody" (and its group), as root; false where the test may not
// (not root): the row that needs it is then not run.
inline bool DaAOutroUsuario(const QString& caminho) {
    return ::geteuid() == 0 && ::chown(QFile::encodeName(caminho).constData(), 65534, 65534) == 0;
}

// A socket bound at `caminho` and left there with its descriptor closed, as a program of the user's that
// ended leaves it; false when it cannot be made. The socket's name is given through the folder's
// descriptor ("/proc/self/fd/N/name"), as a test's folder may lie deeper than a socket's name may be
// long.
inline bool CriaSocket(const QString& caminho) {
    const QByteArray completo = QFile::encodeName(caminho);
    const qsizetype barra = completo.lastIndexOf('/');
    const QByteArray pasta = barra > 0 ? completo.left(barra) : QByteArray(barra == 0 ? "/" : ".");
    const int fd = ::open(pasta.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray nome = "/proc/self/fd/" + QByteArray::number(fd) + '/' + completo.mid(barra + 1);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    bool ok = std::size_t(nome.size()) < sizeof(endereco.sun_path);
    int s = -1;
    if (ok) {
        std::memcpy(endereco.sun_path, nome.constData(), std::size_t(nome.size()));
        s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ok = s >= 0 && ::bind(s, reinterpret_cast<const sockaddr*>(&endereco), sizeof(endereco)) == 0;
    }
    if (s >= 0)
        ::close(s);
    ::close(fd);
    return ok;
}

// Sets the process's umask for the life of the object.
struct UmaskDoTeste {
    explicit UmaskDoTeste(mode_t m) : antes(::umask(m)) {}
    ~UmaskDoTeste() { ::umask(antes); }
    UmaskDoTeste(const UmaskDoTeste&) = delete;
    UmaskDoTeste& operator=(const UmaskDoTeste&) = delete;
    mode_t antes;
};

} // namespace zub::teste
