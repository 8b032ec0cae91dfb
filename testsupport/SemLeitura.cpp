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

// As root: `pasta` given to "nobody" but for `deRoot` (when not empty), left root's and 0600;
// `f` run as "nobody"; everything given back.
bool ComoNinguem(const QString& pasta, const QString& deRoot, const std::function<void()>& f) {
    const QString doTeste = QFileInfo(QDir::cleanPath(pasta)).absolutePath();
    const QString acima = QFileInfo(doTeste).absolutePath();
    if (!AlcancavelPor(QFile::encodeName(acima).toStdString(), Ninguem, OutroGrupo)) {
        ADD_FAILURE() << "o usuário nobody não passa por " << acima.toStdString()
                      << " (uma pasta acima dela só se abre ao dono), e esta linha precisa dele: faça a "
                         "pasta do teste sob RaizDasPastasDoTeste() (testsupport/PastasTeste.h)";
        return false;
    }
    const mode_t modoDoTeste = ModoDe(doTeste);
    ::chmod(QFile::encodeName(doTeste).constData(), modoDoTeste | 0111);
    DaA(pasta, Ninguem);
    if (!deRoot.isEmpty()) {
        const QByteArray nome = QFile::encodeName(deRoot);
        EXPECT_EQ(::chown(nome.constData(), 0, gid_t(-1)), 0);
        EXPECT_EQ(::chmod(nome.constData(), 0600), 0);
    }
    // The real user and group too, which the system asks when a program asks what it may do
    // (access()); root stays the saved user, to come back to.
    uid_t ru = 0, eu = 0, su = 0;
    gid_t rg = 0, eg = 0, sg = 0;
    ::getresuid(&ru, &eu, &su);
    ::getresgid(&rg, &eg, &sg);
    const bool trocou =
        ::setresgid(OutroGrupo, OutroGrupo, sg) == 0 && ::setresuid(Ninguem, Ninguem, su) == 0;
    EXPECT_TRUE(trocou) << "root não pôde agir como o usuário nobody";
    // Root and the folders given back whatever `f` does, a throw included: a test left as
    // "nobody" would fail every test after it in the process.
    struct Volta {
        const QString& pasta;
        const QString& doTeste;
        mode_t modo;
        uid_t ru, eu;
        gid_t rg, eg;
        ~Volta() {
            EXPECT_EQ(::setresuid(ru, eu, uid_t(-1)), 0);
            EXPECT_EQ(::setresgid(rg, eg, gid_t(-1)), 0);
            DaA(pasta, 0);
            ::chmod(QFile::encodeName(doTeste).constData(), modo);
        }
    } volta{pasta, doTeste, modoDoTeste, ru, eu, rg, eg};
    if (trocou)
        f();
    return trocou;
}

} // namespace

bool ComoOutroUsuario(const QString& pasta, const std::function<void()>& f) {
    if (::geteuid() != 0) {
        f();
        return true;
    }
    return ComoNinguem(pasta, QString(), f);
}

bool ComoQuemNaoLe(const QString& pasta, const QString& arquivo, const std::function<void()>& f) {
    if (::geteuid() != 0) {
        EXPECT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0), 0);
        f();
        return true;
    }
    return ComoNinguem(pasta, arquivo, f);
}

} // namespace zub::teste
