// The mode and owner of a test's folders and files, for the tests of what the program may change
// of what it did not make; and another user's folder or file, which only root can make.
#pragma once

#include <QFile>
#include <QString>

#include <ostream>
#include <sys/stat.h>
#include <sys/types.h>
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

// Gives `caminho` to the user "nobody" (and its group), as root; false where the test may not
// (not root): the row that needs it is then not run.
inline bool DaAOutroUsuario(const QString& caminho) {
    return ::geteuid() == 0 && ::chown(QFile::encodeName(caminho).constData(), 65534, 65534) == 0;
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
