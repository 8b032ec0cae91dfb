#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "plataforma/TravaPresenca.h"
#include "testsupport/ModoDono.h"
#include "testsupport/PastasTeste.h"
#include "testsupport/SemEsperaSemFim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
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

// The other spellings of a name are whatever stands under them but a folder, found without following
// or opening anything (a FIFO is never waited on); the exact name is never one of them.
TEST(Arquivos, NomesEmOutraCaixaDeQualquerTipoMenosPasta) {
    const struct {
        const char* nome;
        std::function<bool(const QString&)> planta;
        bool contado;
    } casos[] = {
        {"arquivo", [](const QString& c) { return QFile(c).open(QIODevice::WriteOnly); }, true},
        {"FIFO", [](const QString& c) { return ::mkfifo(QFile::encodeName(c).constData(), 0600) == 0; },
         true},
        {"link para nada", [](const QString& c) { return QFile::link(c + ".sumiu", c); }, true},
        {"link para um arquivo", [](const QString& c) { return QFile::link("/etc/hostname", c); }, true},
        {"pasta", [](const QString& c) { return QDir().mkpath(c); }, false},
    };
    for (const auto& c : casos) {
        for (const bool exatoPresente : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (exatoPresente ? " ao lado do nome exato" : " sozinho"));
            const teste::SemEsperaSemFim prazo;
            QTemporaryDir tmp;
            if (exatoPresente)
                Grava(tmp.filePath("gerenciador.txt"), "x");
            Grava(tmp.filePath("outro.txt"), "x");
            ASSERT_TRUE(c.planta(tmp.filePath("GERENCIADOR.TXT")));
            ASSERT_TRUE(c.planta(tmp.filePath("Gerenciador.txt")));
            const QStringList esperado =
                c.contado ? QStringList{"GERENCIADOR.TXT", "Gerenciador.txt"} : QStringList{};
            EXPECT_EQ(NomesEmOutraCaixa(tmp.path(), "gerenciador.txt"), esperado);
            EXPECT_EQ(NomesEmOutraCaixa(tmp.path(), "nenhum.txt"), QStringList{});
        }
    }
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

// What an action run in a child process raised: the error's number and text (0 and "" when it
// raised nothing); `pulado` when the child could not be prepared as asked.
struct NoFilho {
    int numero = 0;
    QString texto;
    bool pulado = false;
};

// Runs `acao` in a child process after `prepara` (false: the child cannot be prepared). Root
// writes through any permission, so a child that must meet one gives root up there.
NoFilho RodaNoFilho(const std::function<bool()>& prepara, const std::function<void()>& acao) {
    int canal[2];
    if (::pipe(canal) != 0)
        return {-1, "pipe", false};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(canal[0]);
        QByteArray saida = "0\n";
        if (!prepara())
            saida = "pulado\n";
        else {
            try {
                acao();
            } catch (const Erro& e) {
                saida = QByteArray::number(e.numero()) + '\n' + e.descricao().toUtf8();
            }
        }
        (void)!::write(canal[1], saida.constData(), size_t(saida.size()));
        ::_exit(0);
    }
    ::close(canal[1]);
    QByteArray lido;
    char bloco[4096];
    for (ssize_t n; (n = ::read(canal[0], bloco, sizeof bloco)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        lido.append(bloco, n);
    }
    ::close(canal[0]);
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    NoFilho r;
    if (lido.startsWith("pulado")) {
        r.pulado = true;
        return r;
    }
    const qsizetype quebra = lido.indexOf('\n');
    r.numero = lido.left(quebra).toInt();
    r.texto = QString::fromUtf8(lido.mid(quebra + 1));
    return r;
}

// The child gives up root, so that the folder's permissions hold for it. `tmp` is opened to it,
// and must lie where it can reach (under RaizAlcancavelPor()).
bool SemRoot(const QString& tmp) {
    if (::geteuid() != 0)
        return true;
    ::chmod(QFile::encodeName(tmp).constData(), 0755);
    return ::setgroups(0, nullptr) == 0 && ::setgid(teste::OutroGrupo) == 0 &&
           ::setuid(teste::OutroUsuario) == 0;
}

// The child sees `pasta` as a read-only mount (a mount namespace of its own; root only).
bool SoLeitura(const QString& pasta) {
    const QByteArray p = QFile::encodeName(pasta);
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(p.constData(), p.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, p.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// The child sees `pasta` as a full disk (a mount namespace of its own; root only): a small tmpfs
// mounted over it, its one folder `dentro` made, then filled to its last block and its last file.
bool DiscoCheio(const QString& pasta, const QString& dentro) {
    const QByteArray p = QFile::encodeName(pasta);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", p.constData(), "tmpfs", 0, "size=64k,nr_inodes=16") != 0 ||
        !QDir().mkdir(pasta + QLatin1Char('/') + dentro))
        return false;
    const QByteArray bloco(4096, 'x');
    for (int i = 0;; ++i) {
        const int fd = ::open((p + "/enche" + QByteArray::number(i)).constData(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            return errno == ENOSPC;
        while (::write(fd, bloco.constData(), size_t(bloco.size())) > 0) {
        }
        ::close(fd);
    }
}

// The cause as the system tells it, after a working folder.
QString Causa(int err) {
    return QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char(')');
}

} // namespace

// A program folder that cannot be made because its place cannot be written (a read-only disk, a
// folder of another user) is told so, with where and how to choose another, never "Caminho não
// encontrado"; a working folder alike. Only a real missing path or a file in the way is 76 (the
// program folder's told with the place and how to choose another too). An existing program folder
// whose lock file cannot be made (a full disk, something else in its place) is refused alike when
// the start-up takes it. What is told of the program folder gives the cause in Portuguese.
TEST(Arquivos, PastaQueNaoPodeSerGravadaDitaAssim) {
    QTemporaryDir tmp(QFile::decodeName(teste::RaizAlcancavelPor().c_str()) + QStringLiteral("/zub-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    const QString fechada = tmp.filePath("fechada");
    ASSERT_TRUE(QDir().mkdir(fechada));
    ::chmod(QFile::encodeName(fechada).constData(), 0555);
    const QString montada = tmp.filePath("montada");
    ASSERT_TRUE(QDir().mkdir(montada));
    Grava(tmp.filePath("arquivo"), "x");
    const QString conselho = " Indique em ZUBWIN_HOME uma pasta em que se possa gravar.";
    const QString cheia = tmp.filePath("cheia");
    ASSERT_TRUE(QDir().mkdir(cheia));
    const QString comLink = tmp.filePath("comlink");
    ASSERT_TRUE(QDir().mkdir(comLink));
    ASSERT_TRUE(QFile::link(tmp.filePath("arquivo"), comLink + "/.zubwin.lck"));
    const auto naoCria = [&](const QString& pasta, const QString& onde, const QString& causa) {
        return "A pasta " + pasta + " não pode ser criada: não é possível gravar em " + onde + causa + ".";
    };
    const QString semRoot = tmp.path();
    struct Caso {
        const char* nome;
        std::function<bool()> prepara;
        QString home;  // ZUBWIN_HOME for the program folder; empty: CriaPasta(pasta)
        QString pasta; // the working folder when home is empty
        int numero;
        QString texto;
    };
    const Caso casos[] = {
        {"pasta de outro usuário",
         [&] { return SemRoot(semRoot); },
         fechada + "/zubwin/dados",
         {},
         erros::AcessoNegado,
         naoCria(fechada + "/zubwin/dados/", fechada, " (não há permissão de gravação)") + conselho},
        {"montagem somente de leitura",
         [&] { return SoLeitura(montada); },
         montada + "/zubwin",
         {},
         erros::AcessoNegado,
         naoCria(montada + "/zubwin/", montada, " (o disco é somente de leitura)") + conselho},
        {"pasta do programa que existe e não pode ser gravada",
         [&] { return SemRoot(semRoot); },
         fechada,
         {},
         erros::AcessoNegado,
         "Não é possível gravar na pasta do programa " + fechada + "/ (não há permissão de gravação)." +
             conselho},
        {"pasta do programa que existe num disco cheio",
         [&] { return DiscoCheio(cheia, "zubwin"); },
         cheia + "/zubwin",
         {},
         erros::DiscoCheio,
         "Não é possível gravar o arquivo .zubwin.lck na pasta do programa " + cheia +
             "/zubwin/ (o disco está cheio)." + conselho},
        {"um link no lugar do arquivo de trava",
         [] { return true; },
         comLink,
         {},
         erros::AcessoNegado,
         "Não é possível gravar o arquivo .zubwin.lck na pasta do programa " + comLink +
             "/ (um link simbólico no caminho não pode ser seguido)." + conselho},
        {"pasta de trabalho",
         [&] { return SemRoot(semRoot); },
         {},
         fechada + "/arquivosPDF",
         erros::AcessoNegado,
         naoCria(fechada + "/arquivosPDF", fechada, Causa(EACCES))},
        {"um arquivo no caminho",
         [] { return true; },
         tmp.filePath("arquivo/zubwin"),
         {},
         erros::CaminhoNaoEncontrado,
         "A pasta " + tmp.filePath("arquivo/zubwin/") + " não pode ser criada: " + tmp.filePath("arquivo") +
             " não é uma pasta (já existe um item com esse nome)." + conselho},
        {"um arquivo no lugar da pasta",
         [] { return true; },
         tmp.filePath("arquivo"),
         {},
         erros::CaminhoNaoEncontrado,
         "A pasta " + tmp.filePath("arquivo/") + " não pode ser criada: " + tmp.filePath("arquivo") +
             " não é uma pasta (já existe um item com esse nome)." + conselho},
        {"sem pasta acima",
         [] { return true; },
         {},
         tmp.filePath("falta/arquivosPDF"),
         erros::CaminhoNaoEncontrado,
         "Caminho não encontrado: " + tmp.filePath("falta/arquivosPDF") + Causa(ENOENT)},
        {"criada", [] { return true; }, tmp.filePath("nova/zubwin"), {}, 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const NoFilho r = RodaNoFilho(c.prepara, [&] {
            if (c.home.isEmpty()) {
                CriaPasta(c.pasta);
                return;
            }
            qputenv("ZUBWIN_HOME", QFile::encodeName(c.home));
            // As the start-up does: the folder made, then taken.
            GarantePastaPrograma();
            TravaPastaPrograma(PastaPrograma());
        });
        if (r.pulado) {
            // Only a mount namespace may be out of reach (not root, or a container without it).
            EXPECT_TRUE(QString::fromLatin1(c.nome).contains("montagem") ||
                        QString::fromLatin1(c.nome).contains("disco"))
                << c.nome;
            continue;
        }
        EXPECT_EQ(r.numero, c.numero);
        EXPECT_EQ(r.texto.toStdString(), c.texto.toStdString());
    }
    EXPECT_TRUE(ExistePasta(tmp.filePath("nova/zubwin")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(tmp.filePath("nova/zubwin")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(QFileInfo::exists(fechada + "/zubwin"));
    ::chmod(QFile::encodeName(fechada).constData(), 0755);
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

// Only the user's own file has its mode set: a regular file of this user with no other name,
// reached by no link. What a link points at, a file that has another name elsewhere, another
// user's file (as root), a pipe (not waited on) and a folder keep their modes.
TEST(Arquivos, SoOArquivoProprioTemOModoAjustado) {
    QTemporaryDir tmp;
    const QString nome = tmp.filePath("pdftemp/arquivo"), alvo = tmp.filePath("fora/alvo");
    const QByteArray n = QFile::encodeName(nome), a = QFile::encodeName(alvo);
    const auto arquivo = [](const QByteArray& c) {
        Grava(QFile::decodeName(c), "x");
        return ::chmod(c.constData(), 0644) == 0;
    };
    struct Caso {
        const char* nome;
        std::function<bool()> prepara; // false: not here (not root)
        QString olhado;
        bool ajustado;
    };
    const Caso casos[] = {
        {"o próprio", [&] { return arquivo(n); }, nome, true},
        {"um link para um arquivo próprio", [&] { return arquivo(a) && ::symlink(a, n) == 0; }, alvo, false},
        {"um link quebrado", [&] { return ::symlink(a, n) == 0; }, nome, false},
        {"um arquivo com outro nome", [&] { return arquivo(a) && ::link(a.constData(), n.constData()) == 0; },
         alvo, false},
        {"o arquivo de outro usuário", [&] { return arquivo(n) && teste::DaAOutroUsuario(nome); }, nome,
         false},
        {"um pipe", [&] { return ::mkfifo(n.constData(), 0644) == 0; }, nome, false},
        {"uma pasta", [&] { return ::mkdir(n.constData(), 0755) == 0; }, nome, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* p : {"pdftemp", "fora"}) {
            QDir(tmp.filePath(p)).removeRecursively();
            ASSERT_TRUE(QDir().mkdir(tmp.filePath(p)));
            ASSERT_EQ(::chmod(QFile::encodeName(tmp.filePath(p)).constData(), 0700), 0);
        }
        if (!c.prepara())
            continue; // another user's file: only root can give it away
        struct stat antes {};
        ASSERT_EQ(::lstat(QFile::encodeName(c.olhado).constData(), &antes), 0);
        EXPECT_EQ(AjustaModoArquivoProprio(nome, 0600), c.ajustado);
        struct stat depois {};
        ASSERT_EQ(::lstat(QFile::encodeName(c.olhado).constData(), &depois), 0);
        EXPECT_EQ(depois.st_mode & 07777, c.ajustado ? 0600u : antes.st_mode & 07777);
        EXPECT_EQ(depois.st_uid, antes.st_uid);
    }
}

TEST(Arquivos, TemporariosOrfaosSaemOsDeQuemEscreveFicam) {
    QTemporaryDir tmp;
    const QStringList orfaos{".gerenciador.txt.a1B2c3", ".gerenciador.txt.ZZZZZZ"};
    const QStringList alheios{".gerenciador.txt.abc", ".gerenciador.txt.abcdefg", "gerenciador.txt.abcdef",
                              ".outro.txt.abcdef",    ".gerenciador.txt.ab-def",  ".Gerenciador.txt.abcdef",
                              "gerenciador.txt",      ".gerenciador.txt.abcdé1"};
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

namespace {
// What a read of `caminho` by `le` raised: its number, its text and the words of the cause
// (-1 and nothing when it read).
struct Recusa {
    int numero = -1;
    QString texto, motivo;
};
Recusa RecusaDe(const std::function<QByteArray(const QString&)>& le, const QString& caminho) {
    try {
        le(caminho);
    } catch (const ErroDeArquivo& e) {
        return {e.numero(), e.descricao(), e.motivo()};
    }
    return {};
}
} // namespace

// What stands at a name and is no regular file is refused by both readers without waiting (a FIFO
// with no writer, a link to a device that never ends) and named with what it is; the bounded reader
// stops past its bound, and reads a file of exactly that size. Nothing read is changed.
TEST(Arquivos, LeiturasNuncaEsperamNemPassamDoLimite) {
    const teste::SemEsperaSemFim prazo;
    QTemporaryDir tmp;
    const QString fifo = tmp.filePath("fifo"), zero = tmp.filePath("zero"), grande = tmp.filePath("grande"),
                  justo = tmp.filePath("justo"), pasta = tmp.filePath("pasta");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    Grava(grande, QByteArray((1 << 20) + 1, 'a'));
    Grava(justo, QByteArray(1 << 20, 'b'));
    ASSERT_TRUE(QDir().mkdir(pasta));
    const std::function<QByteArray(const QString&)> inteiro = [](const QString& c) { return LeArquivo(c); };
    const std::function<QByteArray(const QString&)> limitado = [](const QString& c) {
        return LeArquivoLimitado(c);
    };
    const struct {
        const char* nome;
        QString caminho;
        bool soLimitado; // only the bounded reader refuses it
        const char* motivo;
    } casos[] = {
        {"FIFO sem quem escreva", fifo, false, "é um FIFO (pipe nomeado), e não um arquivo comum."},
        {"link para /dev/zero", zero, false, "é um dispositivo, e não um arquivo comum."},
        {"pasta", pasta, false, "é uma pasta, e não um arquivo."},
        {"arquivo além do limite", grande, true, "o arquivo tem mais de 1048576 bytes."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const bool comLimite : {true, false}) {
            SCOPED_TRACE(comLimite ? "LeArquivoLimitado" : "LeArquivo");
            const Recusa r = RecusaDe(comLimite ? limitado : inteiro, c.caminho);
            if (c.soLimitado && !comLimite) {
                EXPECT_EQ(r.numero, -1) << "o leitor sem limite lê o arquivo inteiro";
                continue;
            }
            EXPECT_EQ(r.numero, erros::AcessoNegado);
            EXPECT_EQ(r.motivo.toStdString(), c.motivo);
            EXPECT_TRUE(r.texto.contains(c.caminho)) << r.texto.toStdString();
        }
    }
    EXPECT_EQ(LeArquivoLimitado(justo).size(), 1 << 20);
    EXPECT_EQ(RecusaDe(limitado, tmp.filePath("falta")).numero, erros::ArquivoNaoEncontrado);
    EXPECT_EQ(RecusaDe(inteiro, tmp.filePath("falta")).numero, erros::ArquivoNaoEncontrado);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QFile::symLinkTarget(zero), "/dev/zero");
}

// Only nothing, or a regular file of one name that is the user's own, may be written over by a writer
// that must not give away or split what it finds; anything else is said as what it is.
TEST(Arquivos, ImpedimentoDoArquivoProprio) {
    QTemporaryDir tmp;
    const QString nome = tmp.filePath("parametros.xml"), fora = tmp.filePath("fora.xml");
    const struct {
        const char* nome;
        std::function<bool()> prepara; // false: cannot be made here (another user's file: root only)
        const char* impedimento;       // a part of the text; empty: none
    } casos[] = {
        {"nada no nome", [] { return true; }, ""},
        {"arquivo próprio", [&] { return Grava(nome, "x"), true; }, ""},
        {"link para um arquivo", [&] { return Grava(fora, "x"), QFile::link(fora, nome); },
         "é um link simbólico para «"},
        {"link que não leva a nada", [&] { return QFile::link(tmp.filePath("nada"), nome); },
         "é um link simbólico para «"},
        {"arquivo com outro nome",
         [&] {
             Grava(fora, "x");
             return ::link(QFile::encodeName(fora).constData(), QFile::encodeName(nome).constData()) == 0;
         },
         "tem outro nome em outro lugar"},
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(nome).constData(), 0600) == 0; }, "é um FIFO"},
        {"pasta", [&] { return QDir().mkdir(nome); }, "é uma pasta"},
        {"arquivo de outro usuário", [&] { return Grava(nome, "x"), teste::DaAOutroUsuario(nome); },
         "pertence a outro usuário."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(nome);
        QDir().rmdir(nome);
        QFile::remove(fora);
        if (!c.prepara())
            continue;
        const QString r = ImpedimentoArquivoProprio(nome);
        if (!*c.impedimento)
            EXPECT_TRUE(r.isEmpty()) << r.toStdString();
        else
            EXPECT_TRUE(r.contains(QString::fromUtf8(c.impedimento))) << r.toStdString();
    }
}

// The atomic writer never takes a mode read through a link: what stands at the name is replaced by a
// file of the creation mode, and the file the link pointed at keeps its mode and bytes.
TEST(Arquivos, GravaAtomicoNaoCopiaOModoAtravesDeUmLink) {
    QTemporaryDir tmp;
    const Umask aberta(0);
    const QString alvo = tmp.filePath("alvo.xml"), nome = tmp.filePath("nome.xml");
    Grava(alvo, "antigo");
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(alvo, nome));
    GravaArquivoAtomico(nome, "novo");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(nome).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "o modo do alvo do link não passa ao arquivo novo";
    EXPECT_EQ(Modo(alvo), 0644u);
    EXPECT_EQ(LeArquivo(alvo), QByteArray("antigo"));
}

// The folders made level by level: the last owner-only whatever the umask, those above it as any folder
// is made; one that exists keeps its mode; the level that cannot be made is told with its place and its
// cause.
TEST(Arquivos, PastaPorNiveisSoDoDonoNaPontaEDizOndeFalhou) {
    QTemporaryDir tmp;
    const Umask usual(022);
    QString nivel, acima;
    int err = 0;
    ASSERT_TRUE(CriaPastaPorNiveis(tmp.filePath("a/b/c"), nivel, acima, err));
    EXPECT_EQ(Modo(tmp.filePath("a/b/c")), 0700u);
    EXPECT_EQ(Modo(tmp.filePath("a")), 0755u);
    EXPECT_EQ(Modo(tmp.filePath("a/b")), 0755u);
    ASSERT_TRUE(QDir().mkdir(tmp.filePath("existe")));
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.filePath("existe")).constData(), 02775), 0);
    ASSERT_TRUE(CriaPastaPorNiveis(tmp.filePath("existe"), nivel, acima, err));
    EXPECT_EQ(Modo(tmp.filePath("existe")), 02775u) << "a pasta que existia fica como estava";
    Grava(tmp.filePath("arquivo"), "x");
    EXPECT_FALSE(CriaPastaPorNiveis(tmp.filePath("arquivo/cliente/nubrixel"), nivel, acima, err));
    EXPECT_EQ(nivel, QDir::cleanPath(tmp.filePath("arquivo"))) << "um arquivo no lugar de uma pasta";
    EXPECT_EQ(acima, QDir::cleanPath(tmp.path()));
    EXPECT_EQ(err, EEXIST);
}
