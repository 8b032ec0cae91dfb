#include "testsupport/SemLeitura.h"

#include "testsupport/PastasTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub::teste {
namespace {

constexpr uid_t Ninguem = OutroUsuario;

// Gives `raiz` and everything in it to `uid`, links themselves and not what they point to.
void DaA(const QString& raiz, uid_t uid) {
    ::lchown(QFile::encodeName(raiz).constData(), uid, gid_t(-1));
    QDirIterator it(raiz, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::lchown(QFile::encodeName(it.next()).constData(), uid, gid_t(-1));
}

mode_t ModoDe(const QString& caminho) {
    struct stat st {};
    ::stat(QFile::encodeName(caminho).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

bool ComoQuemNaoLe(const QString& pasta, const QString& arquivo, const std::function<void()>& f) {
    const QByteArray nome = QFile::encodeName(arquivo);
    if (::geteuid() != 0) {
        EXPECT_EQ(::chmod(nome.constData(), 0), 0);
        f();
        return true;
    }
    const QString doTeste = QFileInfo(QDir::cleanPath(pasta)).absolutePath();
    for (QDir d(doTeste); d.cdUp() && d.path() != QLatin1String("/");)
        if ((ModoDe(d.path()) & 0001) == 0)
            return false;
    const mode_t modoDoTeste = ModoDe(doTeste);
    ::chmod(QFile::encodeName(doTeste).constData(), modoDoTeste | 0111);
    DaA(pasta, Ninguem);
    EXPECT_EQ(::chown(nome.constData(), 0, gid_t(-1)), 0);
    EXPECT_EQ(::chmod(nome.constData(), 0600), 0);
    const bool trocou = ::seteuid(Ninguem) == 0;
    EXPECT_TRUE(trocou);
    // Root and the folders given back whatever `f` does, a throw included: a test left as
    // "nobody" would fail every test after it in the process.
    struct Volta {
        const QString& pasta;
        const QString& doTeste;
        mode_t modo;
        bool trocou;
        ~Volta() {
            if (trocou) {
                EXPECT_EQ(::seteuid(0), 0);
            }
            DaA(pasta, 0);
            ::chmod(QFile::encodeName(doTeste).constData(), modo);
        }
    } volta{pasta, doTeste, modoDoTeste, trocou};
    if (trocou)
        f();
    return trocou;
}

} // namespace zub::teste
