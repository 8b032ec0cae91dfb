#include "plataforma/Erro.h"
#include "plataforma/TravaPresenca.h"
#include "testsupport/PastasTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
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
    const gid_t grupo = teste::OutroGrupo;
    const uid_t outro = teste::OutroUsuario;
    QTemporaryDir tmp(QFile::decodeName(teste::RaizAlcancavelPor(outro, grupo).c_str()) +
                      QStringLiteral("/zub-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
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

namespace {

const char* const VariavelPastaTravada = "ZUB_TESTE_TRAVA_PASTA";

// The other copy of the program: this test program started again, which takes the program
// folder's lock with the program's function, says what it got and keeps it until its input
// closes.
QString OutraCopia(QProcess& p, const QString& pasta) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(VariavelPastaTravada), pasta);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"),
             QStringLiteral("--gtest_filter=TravaPastaOutraCopia.*")});
    if (!p.waitForStarted(10000))
        return QStringLiteral("não iniciou");
    QByteArray saida;
    while (!saida.contains("TRAVA|") || !saida.endsWith('\n')) {
        if (!p.waitForReadyRead(20000))
            return QStringLiteral("sem resposta: ") + QString::fromUtf8(saida + p.readAllStandardError());
        saida += p.readAllStandardOutput();
    }
    return QString::fromUtf8(saida.mid(saida.indexOf("TRAVA|") + 6)).trimmed();
}

void Encerra(QProcess& p) {
    p.closeWriteChannel();
    if (!p.waitForFinished(20000))
        p.kill();
    p.waitForFinished(5000);
}

} // namespace

TEST(TravaPastaOutraCopia, DISABLED_Executa) {
    if (qEnvironmentVariableIsEmpty(VariavelPastaTravada))
        GTEST_SKIP() << "só roda como a outra cópia iniciada por TravaPastaPrograma.SoUmProcessoPorPasta";
    bool travou = false;
    try {
        travou = TravaPastaPrograma(qEnvironmentVariable(VariavelPastaTravada));
    } catch (const Erro& e) {
        std::printf("TRAVA|erro %d\n", e.numero());
        std::fflush(stdout);
        return;
    }
    std::printf("TRAVA|%d\n", travou ? 1 : 0);
    std::fflush(stdout);
    // Held until the first process closes our input.
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
}

// Two copies of the program on one program folder: whichever takes the folder first keeps it,
// the other is refused, and once the first ends the folder is free again. Two real processes,
// each through the program's own function: a lock that two could share would let both run.
TEST(TravaPastaPrograma, SoUmProcessoPorPasta) {
    QTemporaryDir tmp;
    const QString pasta = tmp.filePath("zubwin");
    ASSERT_TRUE(QDir().mkdir(pasta));
    {
        QProcess primeira;
        EXPECT_EQ(OutraCopia(primeira, pasta), QStringLiteral("1"));
        EXPECT_FALSE(TravaPastaPrograma(pasta)) << "a outra cópia tem a pasta";
        EXPECT_FALSE(TravaPastaPrograma(pasta + "/")) << "o mesmo arquivo de trava, escrito de outro jeito";
        Encerra(primeira);
    }
    EXPECT_TRUE(TravaPastaPrograma(pasta)) << "a outra cópia terminou";
    QProcess segunda;
    EXPECT_EQ(OutraCopia(segunda, pasta), QStringLiteral("0")) << "esta cópia tem a pasta";
    Encerra(segunda);
    // Let go of it: another folder taken lets the first go.
    const QString outra = tmp.filePath("outra");
    ASSERT_TRUE(QDir().mkdir(outra));
    EXPECT_TRUE(TravaPastaPrograma(outra));
    QProcess terceira;
    EXPECT_EQ(OutraCopia(terceira, pasta), QStringLiteral("1")) << "a pasta foi largada";
    Encerra(terceira);
}

// The client folders a running program empties are held through the same lock file as a program
// folder: another copy (of another program folder) finds them held, a folder another copy holds is
// refused, the program's own folder and a folder already held answer true in this process, and a
// link planted in the lock file's place is never followed.
TEST(TravaPastaCliente, PastasDoClientePresasComoAPastaDoPrograma) {
    QTemporaryDir tmp;
    const QString programa = tmp.filePath("zubwin"), cliente = tmp.filePath("envio"),
                  outra = tmp.filePath("outra"), fora = tmp.filePath("fora");
    for (const QString& p : {programa, cliente, outra, fora})
        ASSERT_TRUE(QDir().mkdir(p));
    ASSERT_TRUE(TravaPastaPrograma(programa));
    EXPECT_TRUE(TravaPastaCliente(programa)) << "a própria pasta do programa";
    EXPECT_TRUE(TravaPastaCliente(cliente));
    EXPECT_TRUE(TravaPastaCliente(cliente + "/./")) << "a mesma pasta escrita de outro jeito";
    EXPECT_TRUE(QFileInfo(cliente + "/.zubwin.lck").isFile());
    {
        QProcess copia;
        EXPECT_EQ(OutraCopia(copia, cliente), QStringLiteral("0")) << "esta cópia tem a pasta do cliente";
        Encerra(copia);
    }
    {
        QProcess copia;
        EXPECT_EQ(OutraCopia(copia, outra), QStringLiteral("1"));
        EXPECT_FALSE(TravaPastaCliente(outra)) << "outra cópia tem a pasta";
        Encerra(copia);
    }
    EXPECT_TRUE(TravaPastaCliente(outra)) << "a outra cópia terminou";
    // A link in the lock file's place: refused, naming the file, and the file it points to untouched.
    const QString alvo = fora + "/alvo.txt";
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("do usuário");
    }
    const QString comLink = tmp.filePath("comlink");
    ASSERT_TRUE(QDir().mkdir(comLink));
    ASSERT_TRUE(QFile::link(alvo, comLink + "/.zubwin.lck"));
    try {
        TravaPastaCliente(comLink);
        ADD_FAILURE() << "tomada por um link";
    } catch (const Erro& e) {
        EXPECT_TRUE(e.descricao().contains(comLink + "/.zubwin.lck")) << e.descricao().toStdString();
    }
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("do usuário"));
}
