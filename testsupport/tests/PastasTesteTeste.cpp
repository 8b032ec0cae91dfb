// Where the tests make folders that the length of their paths or another user's reach rule out
// of the temporary folder: the temporary folder while it does, the process's open folder under
// /tmp once it does not.
#include "testsupport/AmbienteTeste.h"
#include "testsupport/FilhoOutroUsuario.h"
#include "testsupport/PastasTeste.h"
#include "testsupport/SemLeitura.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zub::teste;

namespace {

// TMPDIR set for the life of the object, and put back.
class TmpDir {
public:
    explicit TmpDir(const QByteArray* valor)
        : m_antes(qgetenv("TMPDIR")), m_tinha(qEnvironmentVariableIsSet("TMPDIR")) {
        if (valor)
            qputenv("TMPDIR", *valor);
        else
            qunsetenv("TMPDIR");
    }
    ~TmpDir() {
        if (m_tinha)
            qputenv("TMPDIR", m_antes);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray m_antes;
    bool m_tinha;
};

} // namespace

// The process's open folder: every user passes through it and through every folder above it,
// none but its owner lists it; it goes with everything in it when the process that made it ends,
// never when a child forked from it ends through exit() (a test's child, or a program started in
// one that did not reach its exec).
TEST(PastasTeste, PastaAbertaPassavelPorTodosERemovidaSoPorQuemAFez) {
    std::string caminho;
    {
        const PastaAberta aberta;
        caminho = aberta.caminho();
        ASSERT_NE(caminho, "/tmp") << "a pasta aberta não pôde ser feita";
        EXPECT_EQ(caminho.rfind("/tmp/", 0), 0u) << caminho;
        struct stat st {};
        ASSERT_EQ(::stat(caminho.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0711u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_TRUE(AlcancavelPor(caminho, OutroUsuario, OutroGrupo));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(caminho + "/teste/fechada")));
        ASSERT_EQ(::chmod((caminho + "/teste/fechada").c_str(), 0700), 0);
        std::fflush(nullptr);
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            // The child's copy of the object ends as the process's objects end at exit().
            aberta.~PastaAberta();
            ::_exit(0);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
        EXPECT_TRUE(QDir(QString::fromStdString(caminho + "/teste/fechada")).exists())
            << "a child's end removed its parent's open folder";
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(caminho))) << caminho;
}

TEST(PastasTeste, RaizCurtaEATemporariaEnquantoCabeNoLimite) {
    // The cases' folders lie where the user the test acts as reaches them: each case then turns
    // on its length alone.
    QTemporaryDir tmp(QString::fromStdString(PastaAbertaDoProcesso()) + QStringLiteral("/zub-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    const std::string base = QFile::encodeName(tmp.path()).toStdString();
    ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
    const std::size_t abaixo = 70;
    const std::string cabe =
        base + "/" + std::string(LimiteCaminhoTransferencia - abaixo - base.size() - 1, 'c');
    const std::string naoCabe = cabe + "c";
    for (const std::string& p : {cabe, naoCabe, base + "/curta"})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(p)));
    const QByteArray comBarra = QByteArray::fromStdString(base + "/curta/");
    const QByteArray vazia = "";
    const QByteArray qcabe(cabe.c_str()), qnaoCabe(naoCabe.c_str());
    const std::string aberta = PastaAbertaDoProcesso();
    struct Caso {
        const char* nome;
        const QByteArray* tmpdir;
        std::size_t abaixo;
        std::string esperada;
    };
    const Caso casos[] = {
        {"curta", &comBarra, abaixo, base + "/curta"},
        {"no limite exato", &qcabe, abaixo, cabe},
        {"um além do limite", &qnaoCabe, abaixo, aberta},
        {"o que vai abaixo conta", &qcabe, abaixo + 1, aberta},
        {"TMPDIR vazia", &vazia, abaixo, "/tmp"},
        {"sem TMPDIR", nullptr, abaixo, "/tmp"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TmpDir t(c.tmpdir);
        EXPECT_EQ(RaizDasPastasDoTeste(c.abaixo), c.esperada);
    }
}

// A folder that only its owner may enter hides everything below it from another user; a folder
// its group may pass lets the group's users through; root passes everywhere.
TEST(PastasTeste, AlcancavelSoPorQuemPassaPorTodasAsPastasAcima) {
    const uid_t eu = ::getuid();
    const gid_t meuGrupo = ::getgid();
    const uid_t outro = eu == 4242 ? 4243 : 4242;
    const gid_t outroGrupo = meuGrupo == 4242 ? 4243 : 4242;
    // The tree lies where the other user reaches (the temporary folder may lie in a folder only
    // its owner can enter).
    const std::string raiz = RaizAlcancavelPor(outro, outroGrupo);
    ASSERT_TRUE(AlcancavelPor(raiz, outro, outroGrupo)) << raiz;
    QTemporaryDir tmp(QFile::decodeName(raiz.c_str()) + QStringLiteral("/zub-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    const std::string base = QFile::encodeName(tmp.path()).toStdString();
    const std::string fechada = base + "/fechada", doGrupo = base + "/grupo";
    for (const auto& [pasta, modo] : {std::pair{fechada, 0700}, std::pair{doGrupo, 0710}}) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(pasta + "/dentro")));
        ASSERT_EQ(::chmod(pasta.c_str(), mode_t(modo)), 0);
    }
    ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
    struct Caso {
        const char* nome;
        std::string pasta;
        uid_t usuario;
        gid_t grupo;
        bool alcanca;
    };
    const Caso casos[] = {
        {"aberta a todos", base + "/", outro, outroGrupo, true},
        {"abaixo de uma só do dono", fechada + "/dentro", outro, outroGrupo, false},
        {"a só do dono, pelo dono", fechada + "/dentro", eu, outroGrupo, true},
        {"a do grupo, por alguém do grupo", doGrupo + "/dentro", outro, meuGrupo, true},
        {"a do grupo, por quem é de fora", doGrupo + "/dentro", outro, outroGrupo, false},
        {"root", fechada + "/dentro", 0, 0, true},
        {"que não existe", base + "/falta", outro, outroGrupo, false},
        {"caminho relativo", "relativa", outro, outroGrupo, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(AlcancavelPor(c.pasta, c.usuario, c.grupo), c.alcanca);
    }
    // The root for another user: the temporary folder it reaches, else the process's open folder.
    const QByteArray aberta(base.c_str()), escondida((fechada + "/dentro").c_str());
    {
        TmpDir t(&aberta);
        EXPECT_EQ(RaizAlcancavelPor(outro, outroGrupo), base);
    }
    {
        TmpDir t(&escondida);
        EXPECT_EQ(RaizAlcancavelPor(outro, outroGrupo), PastaAbertaDoProcesso());
    }
    ::chmod(fechada.c_str(), 0755);
    ::chmod(doGrupo.c_str(), 0755);
}

namespace {

// The base fixture with TMPDIR set, before its set-up, to the folder `raiz` + `abaixo` (made, and
// removed at the end), `raiz` given the permissions `modo`.
class AmbienteSobOutraTemporaria : public AmbienteTeste {
protected:
    AmbienteSobOutraTemporaria(const QString& raiz, const QString& abaixo, mode_t modo)
        : m_raiz(raiz), m_valor(QFile::encodeName(raiz + abaixo)), m_tmpdir(&m_valor) {
        QDir().mkpath(raiz + abaixo);
        ::chmod(QFile::encodeName(raiz).constData(), modo);
    }
    ~AmbienteSobOutraTemporaria() override { QDir(m_raiz).removeRecursively(); }
    const QString m_raiz;
    const QByteArray m_valor;
    TmpDir m_tmpdir;
};

// The program folder of a test whose temporary folder lies deep (a checkout at a long path): a
// real folder of 100 characters.
class PastaDoProgramaSobTemporariaFunda : public AmbienteSobOutraTemporaria {
protected:
    PastaDoProgramaSobTemporariaFunda()
        : AmbienteSobOutraTemporaria(QDir::tempPath() + QStringLiteral("/") +
                                         QString(100 - QDir::tempPath().size() - 1, 'f'),
                                     QString(), 0755) {}
};

} // namespace

// What the program folder's client folder sends ("nubrixel/envio/" and a name of the library's,
// some 45 characters) stays within the library's limit.
TEST_F(PastaDoProgramaSobTemporariaFunda, FeitaOndeOQueEnviaCabeNoLimite) {
    ASSERT_EQ(qgetenv("TMPDIR"), m_valor);
    const QString enviado = pasta() + QStringLiteral("nubrixel/envio/") + QString(45, 'n');
    EXPECT_LE(std::size_t(enviado.size()), LimiteCaminhoTransferencia) << enviado.toStdString();
    EXPECT_TRUE(QDir(pasta()).exists());
}

// The test's folders lie where the user a test acts as reaches them: as root the other user (a
// temporary folder inside a folder only its owner may enter is left for the process's open
// folder), as anyone else
// that user (the temporary folder kept); in both, within the library's limit.
TEST(PastasTeste, RaizDasPastasDoTesteAlcancavelPorQuemOTesteVira) {
    const bool root = ::geteuid() == 0;
    const std::size_t abaixo = 70;
    // The tree lies where the user the test acts as reaches it and where the cases' folders leave
    // room below them, wherever the checkout lies: each case then turns on what it names alone.
    const QString modelo = QStringLiteral("/zub-XXXXXX");
    const std::size_t arvore = std::size_t(modelo.size()) + std::strlen("/fechada/tmp") + abaixo;
    QTemporaryDir tmp(QFile::decodeName(RaizDasPastasDoTeste(arvore).c_str()) + modelo);
    ASSERT_TRUE(tmp.isValid());
    const std::string base = QFile::encodeName(tmp.path()).toStdString();
    ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
    const std::string aberta = base + "/aberta", fechada = base + "/fechada";
    for (const auto& [pasta, modo] : {std::pair{aberta, 0755}, std::pair{fechada, 0700}}) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(pasta + "/tmp")));
        ASSERT_EQ(::chmod(pasta.c_str(), mode_t(modo)), 0);
    }
    ASSERT_LE(fechada.size() + std::strlen("/tmp") + abaixo, LimiteCaminhoTransferencia) << fechada;
    const std::string longa =
        aberta + "/tmp/" + std::string(LimiteCaminhoTransferencia - abaixo - aberta.size(), 'l');
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(longa)));
    const struct {
        const char* nome;
        std::string tmpdir, comoRoot, comoOutro;
    } casos[] = {
        {"aberta a todos", aberta + "/tmp", aberta + "/tmp", aberta + "/tmp"},
        {"dentro de uma só do dono", fechada + "/tmp", PastaAbertaDoProcesso(), fechada + "/tmp"},
        {"longa demais", longa, PastaAbertaDoProcesso(), PastaAbertaDoProcesso()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QByteArray valor(c.tmpdir.c_str());
        TmpDir t(&valor);
        EXPECT_EQ(RaizDasPastasDoTeste(abaixo), root ? c.comoRoot : c.comoOutro);
    }
}

namespace {

// A new folder only its owner may enter, where a temporary folder in it leaves the base fixture
// room below, wherever the checkout lies.
QString PastaFechadaCurta() {
    std::string modelo = RaizDasPastasDoTeste(11 + 4 + AbaixoDoAmbiente) + "/zub-XXXXXX";
    return ::mkdtemp(modelo.data()) ? QFile::decodeName(modelo.c_str()) : QString();
}

// The base fixture under a temporary folder inside a folder only its owner may enter (a checkout
// in a home folder, or in a folder `mktemp -d` made).
class PastaDoProgramaSobPastaFechada : public AmbienteSobOutraTemporaria {
protected:
    PastaDoProgramaSobPastaFechada()
        : AmbienteSobOutraTemporaria(PastaFechadaCurta(), QStringLiteral("/tmp"), 0700) {}
};

} // namespace

// There, a test acting as the other user still reaches its program folder's test folder.
TEST_F(PastaDoProgramaSobPastaFechada, PastaDoProgramaAlcancavelPorQuemOTesteVira) {
    ASSERT_FALSE(m_raiz.isEmpty());
    ASSERT_EQ(qgetenv("TMPDIR"), m_valor);
    // Short enough that only the closed folder decides where the fixture puts its folders.
    ASSERT_LE(std::size_t(m_valor.size()) + AbaixoDoAmbiente, LimiteCaminhoTransferencia)
        << m_valor.toStdString();
    const std::string acima =
        QFile::encodeName(QDir::cleanPath(pasta() + QStringLiteral("../.."))).toStdString();
    if (::geteuid() == 0) {
        EXPECT_TRUE(AlcancavelPor(acima, OutroUsuario, OutroGrupo)) << acima;
    } else {
        EXPECT_EQ(acima, m_valor.toStdString()) << "left in the temporary folder, which its user reaches";
    }
}

// There, the other user writes where a test lets it: in the program folder (the whole process as
// that user) and in a short folder of the test's own made under RaizDasPastasDoTeste() and given to
// that user (a child as that user, and the whole process), as the transmission rows that act as the
// clerk of another owner's client folder use their transfer folders and the fake server's.
TEST_F(PastaDoProgramaSobPastaFechada, OutroUsuarioGravaNasPastasDoTeste) {
    ASSERT_EQ(qgetenv("TMPDIR"), m_valor);
    const bool root = ::geteuid() == 0;
    QTemporaryDir curta(QString::fromStdString(RaizDasPastasDoTeste()) + QStringLiteral("/ztr-XXXXXX"));
    ASSERT_TRUE(curta.isValid());
    const std::string pastaCurta = QFile::encodeName(curta.path()).toStdString();
    if (root) {
        ASSERT_EQ(::chown(pastaCurta.c_str(), OutroUsuario, OutroGrupo), 0);
    }
    const auto grava = [](const std::string& arquivo) {
        const int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return fd >= 0 && ::close(fd) == 0;
    };
    EXPECT_EQ(NoFilhoComoOutroUsuario([&] { return grava(pastaCurta + "/filho") ? 1 : 0; }), 1);
    const std::string noPrograma = QFile::encodeName(pasta()).toStdString() + "processo";
    bool gravouNoPrograma = false, gravouNaCurta = false;
    ASSERT_TRUE(ComoOutroUsuario(pasta(), [&] {
        gravouNoPrograma = grava(noPrograma);
        gravouNaCurta = grava(pastaCurta + "/processo");
    }));
    EXPECT_TRUE(gravouNoPrograma);
    EXPECT_TRUE(gravouNaCurta);
    // Made by that user, not by root passing through every permission.
    for (const std::string& arquivo : {pastaCurta + "/filho", pastaCurta + "/processo"}) {
        struct stat st {};
        ASSERT_EQ(::stat(arquivo.c_str(), &st), 0) << arquivo;
        EXPECT_EQ(st.st_uid, root ? OutroUsuario : ::geteuid()) << arquivo;
    }
}
