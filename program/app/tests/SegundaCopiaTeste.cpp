// A second copy of the program on the same program folder: the transmission library's lock of
// the log folder is held by the first copy, so the second says it will end, and ends: no error
// window, no question about providers, nothing else. Two real processes: this test holds the
// library's lock as the first copy does, and starts this very test program again as the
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

#include <cstdio>
#include <fcntl.h>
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

} // namespace segundacopiateste

using segundacopiateste::SegundaCopiaFilho;

TEST_F(SegundaCopiaFilho, Executa) {
    m_mdi = Main();
    QApplication::processEvents();
    for (const Exibicao& e : dialogos().exibidas())
        std::printf("EXIBIDA|%s|%s\n", qPrintable(segundacopiateste::Linha(e.titulo)),
                    qPrintable(segundacopiateste::Linha(e.texto)));
    std::printf("ENCERRAMENTO|%d\n", EncerramentoPedido() ? 1 : 0);
    std::printf("JANELA|%d\n", !m_mdi.isNull() && m_mdi->isVisible() ? 1 : 0);
    std::fflush(stdout);
}

class SegundaCopia : public AmbienteTeste {};

TEST_F(SegundaCopia, EncerraSemMaisNada) {
    // A complete program folder: provider, databases, the client's parameter file with the
    // provider's user code and password, so that the start-up asks nothing before it registers.
    ReiniciaGlobais();
    ReiniciaBancos();
    CarregaCaminhos();
    SemeiaPrograma({});
    ReiniciaBancos();
    {
        // The provider's user code and password, as an earlier run stored them.
        ConexaoAvulsa c(ArquivoPrestadorSemente(), false);
        c.executa(QStringLiteral("ALTER TABLE Prestador ADD COLUMN codigoNubrixel TEXT(255)"));
        c.executa(QStringLiteral("ALTER TABLE Prestador ADD COLUMN senhaNubrixel TEXT(255)"));
        c.executa(QStringLiteral("UPDATE Prestador SET codigoNubrixel = '020001230001', "
                                 "senhaNubrixel = '0123456789abcdef'"));
    }
    ASSERT_TRUE(QDir().mkpath(caminho("nubrixel/logs")));
    gravaArquivo("nubrixel/NubrixelAutoParms.xml",
                 "<CodUsuario>020001230001</CodUsuario>\r\n<Controle>0123456789abcdef</Controle>\r\n");

    // The first copy's lock on the library's log folder.
    const QByteArray trava = QFile::encodeName(caminho("nubrixel/logs/Qnt500.Ctrl"));
    const int fd = ::open(trava.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &f), 0);

    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(segundacopiateste::VariavelPasta), pasta());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    filho.setProcessEnvironment(env);
    filho.setProcessChannelMode(QProcess::SeparateChannels);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SegundaCopiaFilho.Executa")});
    ASSERT_TRUE(filho.waitForStarted(10000));
    const bool terminou = filho.waitForFinished(60000);
    if (!terminou) {
        filho.kill();
        filho.waitForFinished(5000);
    }
    ::close(fd);
    const QString saida = QString::fromUtf8(filho.readAllStandardOutput());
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
    EXPECT_EQ(exibidas, QStringList{QStringLiteral(
                            "Aviso!|Já existe uma cópia deste programa executando.Ele será encerrado.")})
        << saida.toStdString();
    EXPECT_EQ(encerramento, QStringLiteral("1")) << saida.toStdString();
    EXPECT_EQ(janela, QStringLiteral("0")) << saida.toStdString();
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
}

} // namespace zub::teste
