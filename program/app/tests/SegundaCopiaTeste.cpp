// A second copy of the program while a first one runs: it says it will end, and ends, before it
// reads or empties anything: no error window, no question about providers, and the files the first
// copy keeps and sends untouched. The first copy holds the program folder's lock from its first
// step and the transmission library's lock of the log folder from its registration; a copy of
// another program folder on the same log folder holds only the library's; another installation (another
// program folder) whose work or outgoing folder is this one's holds that folder's lock, and the start
// tells it, naming the folder, and empties nothing there. Two real processes: this
// test holds the locks as the first copy does, and starts this very test program again as the
// second copy, which runs the program's start-up and reports what it showed.
#include "program/app/LigacoesPrograma.h"
#include "program/app/RegistraTudo.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ConexaoAvulsa.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/programa/SementePrograma.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>

#include <QDirIterator>
#include <QMap>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub::teste {
namespace segundacopiateste {

const char* const VariavelPasta = "ZUB_TESTE_SEGUNDA_COPIA";

// The second copy: the program's start-up on the folder the first test prepared.
class SegundaCopiaFilho : public AmbienteTeste {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty(VariavelPasta))
            GTEST_SKIP() << "só roda como a segunda cópia iniciada por SegundaCopia.EncerraSemMaisNada";
        AmbienteTeste::SetUp();
        m_aceitaNaoRoteirizadas = true; // whatever is shown is reported to the first process
        qputenv("ZUBWIN_HOME", qgetenv(VariavelPasta));
        ReiniciaGlobais();
        ReiniciaBancos();
        LigaServicosJanelas();
        RegistraTudo();
    }
    void TearDown() override {
        if (qEnvironmentVariableIsEmpty(VariavelPasta))
            return;
        delete m_mdi.data();
        QApplication::processEvents();
        DesligaServicosJanelas();
        ReiniciaBancos();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    QPointer<frmMDI> m_mdi;
};

// One line per thing shown, line breaks escaped.
QString Linha(const QString& s) {
    return QString(s).replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), "\\n");
}

// A file as it stands: its bytes and its modification time to the nanosecond.
struct Retrato {
    QByteArray bytes;
    qint64 segundos = 0;
    qint64 nanos = 0;
    bool operator==(const Retrato&) const = default;
};

// Every file under `pastas` (by its path), apart from the lock files, which the copies open to
// lock.
QMap<QString, Retrato> Fotografa(const QStringList& pastas) {
    QMap<QString, Retrato> r;
    for (const QString& pasta : pastas) {
        QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString c = it.next();
            const QString nome = it.fileName();
            if (nome == QLatin1String(".zubwin.lck") || nome == QLatin1String("Qnt500.Ctrl"))
                continue;
            struct stat st {};
            if (::lstat(QFile::encodeName(c).constData(), &st) != 0)
                continue;
            QFile f(c);
            Retrato foto;
            if (f.open(QIODevice::ReadOnly))
                foto.bytes = f.readAll();
            foto.segundos = st.st_mtim.tv_sec;
            foto.nanos = st.st_mtim.tv_nsec;
            r.insert(c, foto);
        }
    }
    return r;
}

// An open-file-description lock on `arquivo`, as the program and the library take theirs; -1 when
// it could not be taken.
int Trava(const QString& arquivo) {
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &f) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace segundacopiateste

using segundacopiateste::SegundaCopiaFilho;

TEST_F(SegundaCopiaFilho, DISABLED_Executa) {
    m_mdi = Main();
    QApplication::processEvents();
    for (const Exibicao& e : dialogos().exibidas())
        std::printf("EXIBIDA|%s|%s\n", qPrintable(segundacopiateste::Linha(e.titulo)),
                    qPrintable(segundacopiateste::Linha(e.texto)));
    std::printf("ENCERRAMENTO|%d\n", EncerramentoPedido() ? 1 : 0);
    std::printf("JANELA|%d\n", !m_mdi.isNull() && m_mdi->isVisible() ? 1 : 0);
    std::fflush(stdout);
}

class SegundaCopia : public AmbienteTeste {
protected:
    // A complete program folder: provider, databases, the client's parameter file with the
    // provider's user code and password, so that the start-up asks nothing before it registers;
    // and what a first copy keeps while it sends: the data file and the zip in the outgoing folder,
    // the library's restart and work files in the work folder, an old time on each.
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
        ReiniciaBancos();
        CarregaCaminhos();
        SemeiaPrograma({});
        ReiniciaBancos();
        {
            ConexaoAvulsa c(ArquivoPrestadorSemente(), false);
            c.executa(QStringLiteral("ALTER TABLE Prestador ADD COLUMN codigoNubrixel TEXT(255)"));
            c.executa(QStringLiteral("ALTER TABLE Prestador ADD COLUMN senhaNubrixel TEXT(255)"));
            c.executa(QStringLiteral("UPDATE Prestador SET codigoNubrixel = '020001230001', "
                                     "senhaNubrixel = '0123456789abcdef'"));
        }
        ASSERT_TRUE(QDir().mkpath(caminho("nubrixel/logs")));
        ASSERT_TRUE(QDir().mkpath(caminho("nubrixel/trab")));
        ASSERT_TRUE(QDir().mkpath(caminho("nubrixel/envio")));
        gravaArquivo("nubrixel/NubrixelAutoParms.xml",
                     "<CodUsuario>020001230001</CodUsuario>\r\n<Controle>0123456789abcdef</Controle>\r\n");
        const QString base = QStringLiteral("457316804513020001230001007141226");
        for (const QString& f :
             {"nubrixel/envio/SMHD" + base + ".035", "nubrixel/envio/SMHP" + base,
              QStringLiteral("nubrixel/trab/12345678.rne"), QStringLiteral("nubrixel/trab/12345678.env"),
              QStringLiteral("nubrixel/trab/12345678.ccc")}) {
            gravaArquivo(f, "guardado por quem envia: " + f.toUtf8());
            const struct timespec antigo[2] = {{1'700'000'000, 123'456'789}, {1'700'000'000, 123'456'789}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(caminho(f)).constData(), antigo, 0), 0);
        }
    }
    void TearDown() override {
        ReiniciaBancos();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }

    // Starts the second copy, waits for its end and returns what it printed.
    QString RodaSegundaCopia(bool& terminou, int& codigo) {
        QProcess filho;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(segundacopiateste::VariavelPasta), pasta());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        filho.setProcessEnvironment(env);
        filho.setProcessChannelMode(QProcess::SeparateChannels);
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=SegundaCopiaFilho.DISABLED_Executa")});
        EXPECT_TRUE(filho.waitForStarted(10000));
        terminou = filho.waitForFinished(60000);
        if (!terminou) {
            filho.kill();
            filho.waitForFinished(5000);
        }
        codigo = filho.exitCode();
        return QString::fromUtf8(filho.readAllStandardOutput());
    }
};

// Each first copy the second may meet: which locks it holds, and what of the program folder the
// second leaves exactly as it was.
TEST_F(SegundaCopia, EncerraSemTocarEmNada) {
    const struct {
        const char* caso;
        bool travaPrograma;   // the program folder's lock (a copy on this program folder)
        bool travaBiblioteca; // the library's lock of the log folder
        bool tudo;            // the whole program folder untouched, or the client's work and outgoing folders
        const char* pastaCliente = nullptr; // a client folder another installation holds (its lock file)
    } casos[] = {
        {"uma cópia na mesma pasta, já registrada na biblioteca", true, true, true},
        {"uma cópia na mesma pasta, ainda no seu início", true, false, true},
        {"uma cópia de outra pasta do programa com a mesma pasta de log", false, true, false},
        {"outra instalação com a mesma pasta de trabalho", false, false, false, "nubrixel/trab/"},
        {"outra instalação com a mesma pasta de envio", false, false, false, "nubrixel/envio/"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QStringList visto =
            c.tudo ? QStringList{pasta()} : QStringList{caminho("nubrixel/trab"), caminho("nubrixel/envio")};
        const QMap<QString, segundacopiateste::Retrato> antes = segundacopiateste::Fotografa(visto);
        ASSERT_TRUE(antes.contains(caminho("nubrixel/envio/SMHD457316804513020001230001007141226.035")));
        ASSERT_TRUE(antes.contains(caminho("nubrixel/trab/12345678.rne")));
        const int programa = c.travaPrograma ? segundacopiateste::Trava(caminho(".zubwin.lck")) : -2;
        const int biblioteca =
            c.travaBiblioteca ? segundacopiateste::Trava(caminho("nubrixel/logs/Qnt500.Ctrl")) : -2;
        const int cliente =
            c.pastaCliente ? segundacopiateste::Trava(caminho(c.pastaCliente) + ".zubwin.lck") : -2;
        ASSERT_NE(programa, -1);
        ASSERT_NE(biblioteca, -1);
        ASSERT_NE(cliente, -1);

        bool terminou = false;
        int codigo = -1;
        const QString saida = RodaSegundaCopia(terminou, codigo);
        for (const int fd : {programa, biblioteca, cliente})
            if (fd >= 0)
                ::close(fd);
        ASSERT_TRUE(terminou) << "a segunda cópia ficou parada numa janela:\n" << saida.toStdString();

        QStringList exibidas;
        QString encerramento, janela;
        for (const QString& l : saida.split(QLatin1Char('\n'))) {
            if (l.startsWith(QLatin1String("EXIBIDA|")))
                exibidas << l.mid(8);
            else if (l.startsWith(QLatin1String("ENCERRAMENTO|")))
                encerramento = l.mid(13);
            else if (l.startsWith(QLatin1String("JANELA|")))
                janela = l.mid(7);
        }
        if (c.pastaCliente) {
            // Another installation's folder: told, naming it, and the start goes on without emptying.
            const QString dito = QStringLiteral("A pasta ") + caminho(c.pastaCliente) +
                                 QStringLiteral(" está em uso por outra instalação do ZubWin");
            EXPECT_TRUE(std::any_of(exibidas.begin(), exibidas.end(), [&](const QString& e) {
                return e.contains(dito);
            })) << saida.toStdString();
        } else {
            EXPECT_EQ(exibidas,
                      QStringList{QStringLiteral(
                          "Aviso!|Já existe uma cópia deste programa executando.Ele será encerrado.")})
                << saida.toStdString();
            EXPECT_EQ(janela, QStringLiteral("0")) << saida.toStdString();
        }
        EXPECT_EQ(codigo, 0) << saida.toStdString();
        if (c.travaBiblioteca && !c.travaPrograma) {
            EXPECT_EQ(encerramento, QStringLiteral("1")) << saida.toStdString();
        }

        const QMap<QString, segundacopiateste::Retrato> depois = segundacopiateste::Fotografa(visto);
        EXPECT_EQ(depois.keys(), antes.keys());
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            EXPECT_TRUE(depois.value(it.key()) == it.value()) << "mudou: " << it.key().toStdString();
    }
}

} // namespace zub::teste
