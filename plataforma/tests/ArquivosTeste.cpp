#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zub;

namespace {
void Grava(const QString& caminho, const QByteArray& c) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c);
}
} // namespace

TEST(Arquivos, PastaProgramaDoAmbienteOuDoXdg) {
    const QByteArray antes = qgetenv("ZUBWIN_HOME");
    qputenv("ZUBWIN_HOME", "/tmp/zz");
    EXPECT_EQ(PastaPrograma(), QStringLiteral("/tmp/zz/"));
    qunsetenv("ZUBWIN_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/dados");
    EXPECT_EQ(PastaPrograma(), QStringLiteral("/tmp/dados/zubwin/"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PastaPrograma(), QDir::homePath() + QStringLiteral("/.local/share/zubwin/"));
    if (!antes.isEmpty())
        qputenv("ZUBWIN_HOME", antes);
}

TEST(Arquivos, AchaArquivoSemDiferencaDeCaixa) {
    QTemporaryDir tmp;
    Grava(tmp.filePath("Gerenciador.TXT"), "x");
    QDir(tmp.path()).mkdir("pasta.txt");
    EXPECT_EQ(AchaArquivo(tmp.path(), "gerenciador.txt"), tmp.filePath("Gerenciador.TXT"));
    EXPECT_TRUE(AchaArquivo(tmp.path(), "pasta.txt").isEmpty()) << "uma pasta não é arquivo";
    EXPECT_TRUE(AchaArquivo(tmp.path(), "outro.txt").isEmpty());
}

TEST(Arquivos, ListaArquivosPorPadraoSemDiferencaDeCaixa) {
    QTemporaryDir tmp;
    for (auto n : {"SMH12345.025", "smh00001.025", "SMH12345.035", "CriticOK.025", "a.PDF"})
        Grava(tmp.filePath(n), "");
    EXPECT_EQ(ListaArquivos(tmp.path(), "SMH*.025"), (QStringList{"SMH12345.025", "smh00001.025"}));
    EXPECT_EQ(ListaArquivos(tmp.path(), "*.pdf"), QStringList{"a.PDF"});
}

TEST(Arquivos, GravaAtomicoSubstituiPorInteiroSemDeixarTemporario) {
    QTemporaryDir tmp;
    const QString alvo = tmp.filePath("gerenciador.txt");
    Grava(alvo, QByteArray(1000, 'x'));
    GravaArquivoAtomico(alvo, "curto\r\n");
    EXPECT_EQ(LeArquivo(alvo), QByteArray("curto\r\n"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

namespace sincronizacao_teste {
// What each sync saw: a folder or a file, the file's bytes, and what the destination held then.
struct Visto {
    bool pasta = false;
    ino_t inode = 0;
    QByteArray conteudo, destino;
};
QList<Visto> g_vistos;
QString g_destino;
int g_erro = 0; // the sync fails with this errno when not 0

int Registra(int descritor) {
    struct stat st {};
    if (::fstat(descritor, &st) != 0)
        return -1;
    Visto v;
    v.pasta = S_ISDIR(st.st_mode);
    v.inode = st.st_ino;
    if (!v.pasta) {
        v.conteudo.resize(qsizetype(st.st_size));
        if (::pread(descritor, v.conteudo.data(), size_t(v.conteudo.size()), 0) != st.st_size)
            v.conteudo = "(ilegível)";
    }
    QFile f(g_destino);
    if (f.open(QIODevice::ReadOnly))
        v.destino = f.readAll();
    g_vistos << v;
    if (g_erro) {
        errno = g_erro;
        return -1;
    }
    return ::fsync(descritor);
}

// Puts the recording sync in place for the life of the object.
struct Seam {
    explicit Seam(const QString& destino) {
        g_vistos.clear();
        g_destino = destino;
        g_erro = 0;
        antes = DefineSincronizacao(&Registra);
    }
    ~Seam() { DefineSincronizacao(antes); }
    SincronizaDescritor antes;
};
} // namespace sincronizacao_teste

// The work file's data reaches the disk before it is renamed over the file, and the folder's
// entry after: a crash never leaves the new name on data that was not written.
TEST(Arquivos, GravaAtomicoSincronizaOsDadosAntesDeRenomear) {
    using namespace sincronizacao_teste;
    QTemporaryDir tmp;
    const QString alvo = tmp.filePath("gerenciador.txt");
    Grava(alvo, "antigo");
    {
        Seam s(alvo);
        GravaArquivoAtomico(alvo, "novo e maior\r\n");
    }
    ASSERT_EQ(g_vistos.size(), 2);
    EXPECT_FALSE(g_vistos[0].pasta);
    EXPECT_EQ(g_vistos[0].conteudo, QByteArray("novo e maior\r\n")) << "the whole data, then synced";
    EXPECT_EQ(g_vistos[0].destino, QByteArray("antigo")) << "synced before the rename";
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &st), 0);
    EXPECT_EQ(g_vistos[0].inode, st.st_ino) << "the synced file is the one renamed over the file";
    EXPECT_TRUE(g_vistos[1].pasta);
    EXPECT_EQ(g_vistos[1].destino, QByteArray("novo e maior\r\n")) << "the folder synced after the rename";

    // A sync that fails: the file keeps what it held, and no work file is left.
    {
        Seam s(alvo);
        g_erro = EIO;
        EXPECT_THROW(GravaArquivoAtomico(alvo, "perdido"), Erro);
    }
    EXPECT_EQ(LeArquivo(alvo), QByteArray("novo e maior\r\n"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"gerenciador.txt"});
}

TEST(Arquivos, FalhasLevantamOErroDoArquivo) {
    QTemporaryDir tmp;
    try {
        GravaArquivoAtomico(tmp.filePath("nao/existe/x.txt"), "a");
        FAIL() << "devia falhar";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::CaminhoNaoEncontrado);
    }
    try {
        LeArquivo(tmp.filePath("falta.txt"));
        FAIL() << "devia falhar";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::ArquivoNaoEncontrado);
    }
    EXPECT_THROW(CriaPasta(tmp.filePath("sem/pai")), Erro);
    EXPECT_NO_THROW(CriaPasta(tmp.filePath("um")));
    EXPECT_TRUE(ExistePasta(tmp.filePath("um")));
}

namespace {
// Sets the process's umask for the life of the object.
struct Umask {
    explicit Umask(mode_t m) : antes(::umask(m)) {}
    ~Umask() { ::umask(antes); }
    mode_t antes;
};
mode_t Modo(const QString& caminho) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(caminho).constData(), &st), 0) << caminho.toStdString();
    return st.st_mode & 07777;
}
} // namespace

TEST(Arquivos, GravaAtomicoNovoESoDoDonoEOSubstitutoGuardaOModo) {
    QTemporaryDir tmp;
    const Umask aberta(0);
    const QString novo = tmp.filePath("gerenciador.txt");
    GravaArquivoAtomico(novo, "a");
    EXPECT_EQ(Modo(novo), 0600u) << "um arquivo novo nunca fica legível por outros";
    ::chmod(QFile::encodeName(novo).constData(), 0640);
    GravaArquivoAtomico(novo, "b");
    EXPECT_EQ(Modo(novo), 0640u) << "a troca guarda o modo do arquivo trocado";
    GravaArquivoAtomico(novo, "c", 0600);
    EXPECT_EQ(Modo(novo), 0600u) << "o modo pedido vale sobre o antigo";
    EXPECT_EQ(LeArquivo(novo), QByteArray("c"));
}

TEST(Arquivos, CriaPastaSoDoDonoQualquerQueSejaAUmask) {
    QTemporaryDir tmp;
    const Umask aberta(0);
    CriaPasta(tmp.filePath("arquivosPDF"));
    EXPECT_EQ(Modo(tmp.filePath("arquivosPDF")), 0700u);
}

TEST(Arquivos, ArquivoNovoTomaAsPermissoesDoGrupoDaPasta) {
    struct Caso {
        mode_t pasta, arquivo;
    };
    const Caso casos[] = {{0700, 0600}, {0750, 0640}, {0770, 0660}, {02770, 0660},
                          {0755, 0640}, {0730, 0600}, {0777, 0660}};
    QTemporaryDir tmp;
    const Umask fechada(077); // the umask never narrows what the folder gives
    int i = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        const QString pasta = tmp.filePath(QString::number(i++));
        ASSERT_TRUE(QDir().mkdir(pasta));
        ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), c.pasta), 0);
        EXPECT_EQ(ModoArquivoDaPasta(pasta), c.arquivo);
        const QString arquivo = pasta + "/ZubWin.Mdb";
        const int fd = CriaArquivoDaPasta(arquivo, O_WRONLY);
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_EQ(Modo(arquivo), c.arquivo);
        EXPECT_LT(CriaArquivoDaPasta(arquivo, O_WRONLY), 0) << "nunca sobre um arquivo que existe";
        EXPECT_EQ(errno, EEXIST);
    }
}

TEST(Arquivos, TemporariosOrfaosSaemOsDeQuemEscreveFicam) {
    QTemporaryDir tmp;
    const QStringList orfaos{".gerenciador.txt.a1B2c3", ".gerenciador.txt.ZZZZZZ"};
    const QStringList alheios{".gerenciador.txt.abc", ".gerenciador.txt.abcdefg", "gerenciador.txt.abcdef",
                              ".outro.txt.abcdef",    ".gerenciador.txt.ab-def",  ".Gerenciador.txt.abcdef",
                              "gerenciador.txt"};
    for (const QString& n : orfaos + alheios)
        Grava(tmp.filePath(n), "x");
    // One work file held by a writer that is still running (its lock).
    const QString vivo = tmp.filePath(".gerenciador.txt.VIVO00");
    Grava(vivo, "x");
    const int fd = ::open(QFile::encodeName(vivo).constData(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);

    EXPECT_EQ(LimpaTemporariosOrfaos(tmp.path(), "gerenciador.txt"), 2);
    for (const QString& n : orfaos)
        EXPECT_FALSE(QFile::exists(tmp.filePath(n))) << n.toStdString();
    for (const QString& n : alheios)
        EXPECT_TRUE(QFile::exists(tmp.filePath(n))) << n.toStdString();
    EXPECT_TRUE(QFile::exists(vivo)) << "o de quem ainda escreve fica";
    ::close(fd);

    // The next rewrite cleans up by itself.
    GravaArquivoAtomico(tmp.filePath("gerenciador.txt"), "novo");
    EXPECT_FALSE(QFile::exists(vivo));
    EXPECT_EQ(LeArquivo(tmp.filePath("gerenciador.txt")), QByteArray("novo"));
}

// Writers killed at random while rewriting: what they leave is gone after the next rewrite,
// and the file is always whole.
TEST(Arquivos, GravacoesMortasNaoAcumulamTemporarios) {
    QTemporaryDir tmp;
    const QString alvo = tmp.filePath("gerenciador.txt");
    const QByteArray grande(1 << 20, 'g');
    GravaArquivoAtomico(alvo, grande);
    for (int i = 0; i < 20; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (;;)
                GravaArquivoAtomico(alvo, grande);
        }
        ::usleep(2000 + 500 * i);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    GravaArquivoAtomico(alvo, grande);
    EXPECT_EQ(LeArquivo(alvo), grande);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"gerenciador.txt"});
}
