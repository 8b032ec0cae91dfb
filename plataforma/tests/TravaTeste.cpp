#include "plataforma/Erro.h"
#include "plataforma/TravaPresenca.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zub;

TEST(TravaPresenca, CompartilhadasConvivemEBarramAExclusiva) {
    QTemporaryDir tmp;
    const QString banco = tmp.filePath("ZubWin.Mdb");
    auto a = TravaPresenca::Compartilhada(banco);
    auto b = TravaPresenca::Compartilhada(banco);
    EXPECT_TRUE(a.ativa());
    EXPECT_TRUE(b.ativa());
    EXPECT_FALSE(TravaPresenca::Exclusiva(banco).ativa());
    a.libera();
    EXPECT_FALSE(TravaPresenca::Exclusiva(banco).ativa()) << "b ainda está aberta";
    b.libera();
    EXPECT_TRUE(TravaPresenca::Exclusiva(banco).ativa());
}

TEST(TravaPresenca, ExclusivaRecusaAbertura) {
    QTemporaryDir tmp;
    const QString banco = tmp.filePath("ZubWin.Mdb");
    auto x = TravaPresenca::Exclusiva(banco);
    ASSERT_TRUE(x.ativa());
    try {
        TravaPresenca::Compartilhada(banco);
        FAIL();
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::BancoExclusivo);
    }
    TravaPresenca movida = std::move(x);
    EXPECT_TRUE(movida.ativa());
    EXPECT_FALSE(x.ativa());
}

namespace {
mode_t ModoDe(const QString& caminho) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(caminho).constData(), &st), 0);
    return st.st_mode & 07777;
}
} // namespace

TEST(TravaPresenca, ArquivoDaTravaTomaAsPermissoesDaPasta) {
    QTemporaryDir tmp;
    const mode_t antes = ::umask(022);
    for (const auto& [pasta, esperado] : {std::pair{0700u, 0600u}, std::pair{02770u, 0660u}}) {
        const QString dir = tmp.filePath(QString::number(pasta, 8));
        ASSERT_TRUE(QDir().mkdir(dir));
        ::chmod(QFile::encodeName(dir).constData(), pasta);
        const auto t = TravaPresenca::Compartilhada(dir + "/ZubWin.Mdb");
        EXPECT_EQ(ModoDe(dir + "/ZubWin.Mdb.lck"), esperado) << std::oct << pasta;
    }
    ::umask(antes);
}

// Two workstations under two users of one group share a data folder that an administrator
// made group-shared: the second one opens what the first created.
TEST(TravaPresenca, OutroUsuarioDoGrupoAbreADaPastaCompartilhada) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "trocar de usuário exige root";
    QTemporaryDir tmp;
    const gid_t grupo = 65534;
    const uid_t outro = 65534;
    const QString dir = tmp.filePath("dados");
    ASSERT_TRUE(QDir().mkdir(dir));
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
    ASSERT_EQ(::chown(QFile::encodeName(dir).constData(), 0, grupo), 0);
    ::chmod(QFile::encodeName(dir).constData(), 02770);
    const QString banco = dir + "/ZubWin.Mdb";
    {
        const mode_t antes = ::umask(022);
        auto minha = TravaPresenca::Compartilhada(banco); // the first workstation creates it
        ::umask(antes);
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int r = 3;
        if (::setgroups(0, nullptr) == 0 && ::setgid(grupo) == 0 && ::setuid(outro) == 0) {
            try {
                auto dele = TravaPresenca::Compartilhada(banco);
                r = dele.ativa() ? 0 : 1;
            } catch (...) {
                r = 2;
            }
        }
        ::_exit(r);
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "2: o outro usuário não pôde abrir a trava (erro 75)";
}
