// The client's parameter file holds the encoded password: whatever stands at its name is never waited
// on nor read without end, never replaced, split or given away, written only when what it holds
// changes and owner-only before a byte of it is written; what the program refuses of it, or cannot
// do with it, is told in a plain box naming it and the cause, never in the error window.
#include "plataforma/Arquivos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "testsupport/ModoDono.h"
#include "testsupport/SemEsperaSemFim.h"
#include "testsupport/SemLeitura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace zub;

namespace {

// The modes the parameter file's work files had when their bytes were handed to the disk (before the
// rename makes them the file).
std::vector<unsigned>* g_modosSincronizados = nullptr;
int SincronizaOlhandoOModo(int fd) {
    char ligado[64];
    char nome[PATH_MAX + 1] = {};
    std::snprintf(ligado, sizeof ligado, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(ligado, nome, PATH_MAX);
    struct stat st {};
    if (g_modosSincronizados && n > 0 && QByteArray(nome, int(n)).contains("/.NubrixelAutoParms.xml.") &&
        ::fstat(fd, &st) == 0)
        g_modosSincronizados->push_back(unsigned(st.st_mode & 07777));
    return ::fsync(fd);
}

class ArquivoParametros : public teste::AmbienteTransmissao {
protected:
    void TearDown() override {
        DefineSincronizacao(nullptr);
        g_modosSincronizados = nullptr;
        defineServicosAbertura(m_servicos);
        teste::AmbienteTransmissao::TearDown();
    }

    // The client folder the paths file names, and its parameter file.
    QString cliente;
    QString arquivo() const { return cliente + "/NubrixelAutoParms.xml"; }
    void usaCliente(const QString& pasta) {
        cliente = pasta;
        ASSERT_TRUE(QDir().mkpath(cliente));
        caminhoNubrixel = cliente + "/";
        arquivoParametrosNubrixel = arquivo();
    }

    // The entries that read and write the parameter file.
    struct Entrada {
        const char* nome;
        std::function<void()> roda;
    };
    QList<Entrada> entradas() {
        return {
            // The opening of the databases with a provider: its stored password into the file, then the
            // client prepared, registered and the provider validated.
            {"início", [this] { abreComTransmissao(); }},
            // The provider's maintenance writes the user code.
            {"cadastro do prestador",
             [] {
                 ServicosTransmissao().gravaStringXML(arquivoParametrosNubrixel, "CodUsuario",
                                                      sCodigoNubrixel);
             }},
            // The transmission windows prepare the client (the missing tags completed); the password asked
            // for is not given.
            {"preparação do cliente",
             [this] {
                 dialogos().respondeTexto("");
                 pastasNubrixel();
             }},
        };
    }

    void semJanelaDeErro() {
        for (const auto& e : dialogos().exibidas())
            EXPECT_NE(e.tipo, teste::Exibicao::Erro) << e.erro.descricao.toStdString();
    }
    // The message boxes that name the parameter file and say `causa`.
    int caixasQueDizem(const QString& causa) {
        int n = 0;
        for (const auto& e : dialogos().exibidas())
            if (e.tipo == teste::Exibicao::Mensagem && e.texto.contains(arquivo()) && e.texto.contains(causa))
                ++n;
        return n;
    }
    void nenhumaCaixaDaBiblioteca() {
        for (const QString& m : dialogos().mensagens())
            EXPECT_FALSE(m.contains("549") || m.contains("Mensagem Nubrixel")) << m.toStdString();
    }
    // Runs `e` as a new work of the user's and checks that it told, in one plain box naming the parameter
    // file, `causa` (once, however many of its steps met it), with no error window nor a refusal of the
    // library's, and that what stands at each of `olhados` is as it was.
    void rodaERecusa(const Entrada& e, const char* causa, const QStringList& olhados) {
        QList<teste::Retrato> antes;
        for (const QString& o : olhados)
            antes << teste::RetratoDe(o);
        dialogos().limpa();
        LimpaContextoErro();

        e.roda();

        semJanelaDeErro();
        nenhumaCaixaDaBiblioteca();
        EXPECT_EQ(caixasQueDizem(QString::fromUtf8(causa)), 1)
            << "dito uma vez só: " << dialogos().mensagens().join("|").toStdString();
        for (qsizetype i = 0; i < olhados.size(); ++i)
            EXPECT_EQ(teste::RetratoDe(olhados[i]), antes[i]) << olhados[i].toStdString();
    }
};

// What stands at the parameter file's name and cannot be read (a FIFO no one writes to, a link to a
// device that never ends, a link to nothing, a file past the bound of a settings file): no entry waits or
// reads without end; each tells it in a plain box naming the file and what it is, and it is left as it was.
// The start-up adds no refusal of the library's for the client it could not prepare.
TEST_F(ArquivoParametros, OQueNaoSeLeNuncaEsperaEEDitoNumaCaixa) {
    const teste::SemEsperaSemFim prazo;
    const struct {
        const char* nome;
        std::function<bool(const QString&)> prepara;
        const char* causa;
    } casos[] = {
        {"FIFO", [](const QString& a) { return ::mkfifo(QFile::encodeName(a).constData(), 0600) == 0; },
         "é um FIFO (pipe nomeado), e não um arquivo comum."},
        {"link para /dev/zero", [](const QString& a) { return QFile::link("/dev/zero", a); },
         "é um dispositivo, e não um arquivo comum."},
        // A link to nothing is there: told as the link it is, never as a file not found.
        {"link para nada",
         [](const QString& a) { return QFile::link(QFileInfo(a).absolutePath() + "/sumiu.xml", a); },
         "/sumiu.xml», que não existe."},
        {"arquivo enorme",
         [](const QString& a) {
             QFile f(a);
             if (!f.open(QIODevice::WriteOnly))
                 return false;
             f.write(QByteArray((2 << 20), ' ') + "<Controle>x</Controle>\r\n");
             f.close();
             return ::chmod(QFile::encodeName(a).constData(), 0600) == 0;
         },
         "o arquivo tem mais de 1048576 bytes."},
    };
    int n = 0;
    for (const Entrada& e : entradas()) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(e.nome) + " / " + c.nome);
            usaCliente(caminho(QStringLiteral("cliente%1").arg(n++)));
            ASSERT_TRUE(c.prepara(arquivo()));
            rodaERecusa(e, c.causa, {arquivo()});
        }
    }
}

// Every writer of the parameter file (the start-up's password, the maintenance's user code, the
// completion of missing tags) refuses what is not the user's own regular file of one name, in a plain
// box naming it and saying what it is: the name and what it leads to are left exactly as they were.
TEST_F(ArquivoParametros, SoOArquivoProprioDeUmNomeEGravado) {
    const QString fora = caminho("fora/parametros.xml");
    ASSERT_TRUE(QDir().mkpath(caminho("fora")));
    // A file each writer has to write: another password than the stored one, another user code, and no
    // log tag.
    const auto conteudo = [&] {
        QByteArray c = teste::ParametrosCompletos(cliente, "xxxxxxxxxx00", "SENHAVELHA");
        return c.left(c.indexOf("<ArqLog>"));
    };
    const auto grava = [&](const QString& c) {
        QFile f(c);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(conteudo());
        f.close();
        return ::chmod(QFile::encodeName(c).constData(), 0644) == 0;
    };
    const struct {
        const char* nome;
        std::function<bool()> prepara; // false: cannot be made here (another user's file: root only)
        const char* causa;
    } casos[] = {
        {"link para um arquivo de outro lugar", [&] { return grava(fora) && QFile::link(fora, arquivo()); },
         "é um link simbólico para «"},
        {"arquivo com outro nome em outro lugar",
         [&] {
             return grava(fora) && ::link(QFile::encodeName(fora).constData(),
                                          QFile::encodeName(arquivo()).constData()) == 0;
         },
         "tem outro nome em outro lugar"},
        {"arquivo de outro usuário", [&] { return grava(arquivo()) && teste::DaAOutroUsuario(arquivo()); },
         "pertence a outro usuário."},
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(arquivo()).constData(), 0644) == 0; }, "é um FIFO"},
    };
    int n = 0;
    for (const Entrada& e : entradas()) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(e.nome) + " / " + c.nome);
            usaCliente(caminho(QStringLiteral("cliente%1").arg(n++)));
            QFile::remove(fora);
            if (!c.prepara())
                continue; // another user's file: only root can give it away
            rodaERecusa(e, c.causa, {arquivo(), fora});
        }
    }
}

// The user's own file, left readable by others, takes each writer's value owner-only: its new bytes were
// never readable by others, not even in the work file, whatever the umask.
TEST_F(ArquivoParametros, OArquivoQueRecebeASenhaESoDoDonoAntesDeUmByte) {
    const teste::UmaskDoTeste usual(0);
    std::vector<unsigned> modos;
    g_modosSincronizados = &modos;
    DefineSincronizacao(&SincronizaOlhandoOModo);
    int n = 0;
    for (const Entrada& e : entradas()) {
        SCOPED_TRACE(e.nome);
        usaCliente(caminho(QStringLiteral("cliente%1").arg(n++)));
        QByteArray c = teste::ParametrosCompletos(cliente, "xxxxxxxxxx00", "SENHAVELHA");
        c = c.left(c.indexOf("<ArqLog>"));
        gravaArquivo(QFileInfo(arquivo()).absoluteFilePath().mid(pasta().size()), c);
        ASSERT_EQ(::chmod(QFile::encodeName(arquivo()).constData(), 0666), 0);
        modos.clear();
        dialogos().limpa();
        LimpaContextoErro();

        e.roda();

        semJanelaDeErro();
        EXPECT_EQ(teste::ModoDonoDe(arquivo()), (teste::ModoDono{0600, ::geteuid(), ::getegid()}));
        EXPECT_FALSE(modos.empty()) << "o arquivo foi gravado";
        for (const unsigned m : modos)
            EXPECT_EQ(m, 0600u) << "o arquivo de trabalho com a senha já é só do dono";
        EXPECT_NE(teste::RetratoDe(arquivo()).bytes, c) << "o valor foi gravado";
    }
}

// The start-up and the maintenance write the parameter file only when what it holds changes: a file
// that already holds the stored password and the user code is neither rewritten nor renamed over.
TEST_F(ArquivoParametros, NadaMudaNadaSeGrava) {
    int n = 0;
    for (const Entrada& e : entradas()) {
        SCOPED_TRACE(e.nome);
        usaCliente(caminho(QStringLiteral("cliente%1").arg(n++)));
        gravaArquivo(QFileInfo(arquivo()).absoluteFilePath().mid(pasta().size()),
                     teste::ParametrosCompletos(cliente, sCodigoNubrixel, senhaCertaCodificada));
        ASSERT_EQ(::chmod(QFile::encodeName(arquivo()).constData(), 0600), 0);
        const teste::Retrato antes = teste::RetratoDe(arquivo());
        dialogos().limpa();
        LimpaContextoErro();

        e.roda();

        semJanelaDeErro();
        EXPECT_EQ(teste::RetratoDe(arquivo()), antes) << "nem regravado nem trocado";
    }
}

// As an ordinary user: another clerk's parameter file in a client folder everyone may write (mode 1777),
// and a client folder the user may not write. The start-up opens no error window: a file that already
// holds the stored password is only read; where a write is needed and not allowed, a plain box names
// the file and the cause in the program's words. Nothing there changes.
TEST_F(ArquivoParametros, ComoAtendenteComumNadaDeJanelaDeErro) {
    const QString doTeste = QFileInfo(QDir::cleanPath(pasta())).absolutePath();
    const struct {
        const char* nome;
        unsigned modoPasta;
        const char* senha; // in the file of root's; nullptr: no file
        const char* causa; // nullptr: nothing to tell
    } casos[] = {
        {"arquivo de outro atendente com a mesma senha", 01777, "certa", nullptr},
        {"arquivo de outro atendente com outra senha", 01777, "SENHAVELHA", "pertence a outro usuário."},
        {"pasta do cliente em que não se grava", 0555, nullptr, "não pode ser gravado na pasta"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pastaCliente = doTeste + QStringLiteral("/compartilhada%1").arg(n++);
        ASSERT_TRUE(QDir().mkpath(pastaCliente));
        cliente = pastaCliente;
        // Another clerk's file: made by root, who is not the user the row acts as (a plain user cannot make
        // one).
        if (c.senha && ::geteuid() != 0)
            continue;
        if (c.senha) {
            QFile f(arquivo());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(teste::ParametrosCompletos(cliente, sCodigoNubrixel,
                                               QString::fromLatin1(c.senha) == "certa" ? senhaCertaCodificada
                                                                                       : QString(c.senha)));
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(arquivo()).constData(), 0644), 0);
        }
        // The client folders the file names, made by their owner beforehand (the clerk's are not the test's).
        for (const char* p : {"trab", "problema", "envio", "backup", "recebimento", "logs"}) {
            ASSERT_TRUE(QDir().mkpath(cliente + "/" + p));
            ASSERT_EQ(::chmod(QFile::encodeName(cliente + "/" + p).constData(), 01777), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(cliente).constData(), c.modoPasta), 0);
        caminhoNubrixel = cliente + "/";
        arquivoParametrosNubrixel = arquivo();
        // No user code stored: the start-up reads the file's.
        bdPrestador.executa("UPDATE Prestador SET codigoNubrixel = NULL");
        const teste::Retrato antes = teste::RetratoDe(arquivo());
        dialogos().limpa();
        LimpaContextoErro();

        ASSERT_TRUE(teste::ComoOutroUsuario(pasta(), [&] { entradas()[0].roda(); }));

        semJanelaDeErro();
        nenhumaCaixaDaBiblioteca();
        for (const QString& m : dialogos().mensagens())
            EXPECT_FALSE(m.contains("Operation not permitted") || m.contains("Permission denied"))
                << m.toStdString();
        if (c.causa) {
            EXPECT_GE(caixasQueDizem(QString::fromUtf8(c.causa)), 1)
                << dialogos().mensagens().join("|").toStdString();
        } else {
            EXPECT_EQ(caixasQueDizem(""), 0) << dialogos().mensagens().join("|").toStdString();
        }
        EXPECT_EQ(teste::RetratoDe(arquivo()), antes);
        ::chmod(QFile::encodeName(cliente).constData(), 0755);
    }
}

// The client folder that cannot be made (a file in the place of the folder above it, or of the folder
// itself): a plain box naming the folder, the place and the cause, at the start-up and at the
// maintenance, instead of the error window.
TEST_F(ArquivoParametros, PastaDoClienteQueNaoSeFazEDitaNumaCaixa) {
    gravaArquivo("arquivo", "x");
    const struct {
        const char* nome;
        QString pastaCliente;
        const char* causa;
    } casos[] = {
        {"um arquivo no lugar da pasta de cima", caminho("arquivo/cliente"), "não é uma pasta"},
        {"um arquivo no lugar da pasta", caminho("arquivo"), "não é uma pasta"},
    };
    for (const Entrada& e : entradas()) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(e.nome) + " / " + c.nome);
            caminhoNubrixel = c.pastaCliente + "/";
            arquivoParametrosNubrixel = caminhoNubrixel + nomeArquivoParametros;
            dialogos().limpa();
            LimpaContextoErro();
            dialogos().respondeTexto("");

            e.roda();

            semJanelaDeErro();
            nenhumaCaixaDaBiblioteca();
            int caixas = 0;
            for (const QString& m : dialogos().mensagens())
                caixas += m.contains(c.pastaCliente) && m.contains(QString::fromUtf8(c.causa)) ? 1 : 0;
            // The preparation gives a missing client folder way to the program folder's own.
            if (std::string(e.nome) != "preparação do cliente") {
                EXPECT_GE(caixas, 1) << dialogos().mensagens().join("|").toStdString();
            }
            EXPECT_EQ(leArquivo("arquivo"), QByteArray("x"));
        }
    }
}

} // namespace
