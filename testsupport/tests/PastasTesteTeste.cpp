// Where the tests make folders that the length of their paths or another user's reach rule out
// of the temporary folder: the temporary folder while it does, /tmp once it does not.
#include "testsupport/AmbienteTeste.h"
#include "testsupport/PastasTeste.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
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

TEST(PastasTeste, RaizCurtaEATemporariaEnquantoCabeNoLimite) {
    const std::size_t abaixo = 70;
    const std::string cabe = "/" + std::string(LimiteCaminhoTransferencia - abaixo - 1, 'c');
    const std::string naoCabe = cabe + "c";
    const QByteArray comBarra = "/curta/";
    const QByteArray vazia = "";
    const QByteArray qcabe(cabe.c_str()), qnaoCabe(naoCabe.c_str());
    struct Caso {
        const char* nome;
        const QByteArray* tmpdir;
        std::size_t abaixo;
        std::string esperada;
    };
    const Caso casos[] = {
        {"curta", &comBarra, abaixo, "/curta"},
        {"no limite exato", &qcabe, abaixo, cabe},
        {"um além do limite", &qnaoCabe, abaixo, "/tmp"},
        {"o que vai abaixo conta", &qcabe, abaixo + 1, "/tmp"},
        {"TMPDIR vazia", &vazia, abaixo, "/tmp"},
        {"sem TMPDIR", nullptr, abaixo, "/tmp"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TmpDir t(c.tmpdir);
        EXPECT_EQ(RaizPastasCurtas(c.abaixo), c.esperada);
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
    // The root for another user: the temporary folder it reaches, else /tmp.
    const QByteArray aberta(base.c_str()), escondida((fechada + "/dentro").c_str());
    {
        TmpDir t(&aberta);
        EXPECT_EQ(RaizAlcancavelPor(outro, outroGrupo), base);
    }
    {
        TmpDir t(&escondida);
        EXPECT_EQ(RaizAlcancavelPor(outro, outroGrupo), "/tmp");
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
// temporary folder inside a folder only its owner may enter is left for /tmp), as anyone else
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
        {"dentro de uma só do dono", fechada + "/tmp", "/tmp", fechada + "/tmp"},
        {"longa demais", longa, "/tmp", "/tmp"},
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
    std::string modelo = RaizPastasCurtas(11 + 4 + AbaixoDoAmbiente) + "/zub-XXXXXX";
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
