// The work files that a killed restore, archiving or backup leaves: the next run of the same
// work removes them (and counts none of them toward its name limit), and leaves alone the one a
// living run is writing.
#include "plataforma/Arquivos.h"
#include "program/backup/Arquivamento.h"
#include "program/backup/CopiaSeguranca.h"
#include "program/backup/FormatoArquivamento.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/backup/tests/ZipForjado.h"
#include "program/core/bd/Esquema.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zub::teste {
namespace sobras_teste {

class Sobras : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
    }
    void TearDown() override {
        for (int fd : m_vivos)
            ::close(fd);
        AmbienteBackup::TearDown();
    }
    // A work file that a dead run left (nobody holds it).
    void morto(const QString& relativo) { gravaArquivo(relativo, "dados de pacientes"); }
    // A work file that a living run is writing (held until the test ends).
    void vivo(const QString& relativo) {
        const int fd = CriaObraTravada(caminho(relativo), O_WRONLY);
        ASSERT_GE(fd, 0) << relativo.toStdString();
        m_vivos << fd;
    }
    // A restore of a backup that holds the provider's report with new contents: it is restored, and
    // nothing else is refused.
    void restauraLaudoNovo() {
        const QString zip = caminho("copia.zip");
        EscreveZipForjado(zip, {{"Cod000123/anexos/laudo.txt", "laudo novo"}});
        struct : AcompanhaZip {
            QStringList falhas;
            void naoPodeRestaurar(const QString& n, int m) override {
                falhas << n + QStringLiteral(":%1").arg(m);
            }
        } a;
        const ResultadoCopia r = RestauraCopiaSeguranca(zip, PastaDados(), ListaCopia(zip).entradas, a);
        EXPECT_EQ(r.arquivos, 1) << a.falhas.join(' ').toStdString();
        EXPECT_EQ(leArquivo("Dados/Cod000123/anexos/laudo.txt"), "laudo novo");
    }
    QStringList obras(const QString& pastaRelativa, const QString& filtro) const {
        return QDir(caminho(pastaRelativa)).entryList({filtro}, QDir::Files | QDir::Hidden, QDir::Name);
    }
    QList<int> m_vivos;
};

TEST_F(Sobras, ARestauracaoTiraAsObrasDeRestauracoesMortas) {
    gravaLaudo();
    // Every name a restore may take, left by dead restores in the work folders beside the files.
    const QString obrasAnexos = "Dados/Cod000123/anexos/.zubwin-restauracao/";
    const QString obrasPrestador = "Dados/Cod000123/.zubwin-restauracao/";
    for (const QString& p : {obrasAnexos, obrasPrestador, QStringLiteral("Dados/.zubwin-restauracao/")})
        QDir().mkpath(caminho(p));
    for (int n = 1; n < 1000; ++n)
        morto(obrasAnexos + QStringLiteral("laudo.txt.restaurando-%1").arg(n));
    morto(obrasPrestador + "ZubWin.Mdb.restaurando-3");
    morto("Dados/.zubwin-restauracao/ZubWin.Mdb.restaurando-12");
    // What the check of a database in a work file makes beside it.
    for (const char* junto : {"-journal", "-wal", "-shm", ".lck"})
        morto(obrasPrestador + "ZubWin.Mdb.restaurando-4" + QLatin1String(junto));
    vivo(obrasPrestador + "outro.txt.restaurando-1");
    // Not work files of a restore: kept (digits of other scripts, other endings).
    const QStringList alheios = {
        QStringLiteral("laudo.txt.restaurando-") + QChar(0x0661),
        QStringLiteral("laudo.txt.restaurando-") + QChar(0xFF11), QStringLiteral("laudo.txt.restaurando-1x"),
        QStringLiteral("laudo.txt.restaurando-1-walx"), QStringLiteral("laudo.txt.restaurando-")};
    for (const QString& n : alheios)
        morto(obrasPrestador + n);
    // The user's files named as work files, outside a work folder: never taken for one.
    const QStringList doUsuario = {"laudo.txt.restaurando-1", "ZubWin.Mdb.restaurando-2",
                                   "ZubWin.Mdb.restaurando-2-journal"};
    for (const QString& n : doUsuario)
        morto("Dados/Cod000123/anexos/" + n);
    // A link in the data folder to a folder elsewhere: nothing there is removed.
    QDir().mkpath(caminho("fora/.zubwin-restauracao"));
    morto("fora/.zubwin-restauracao/laudo.txt.restaurando-1");
    ASSERT_EQ(::symlink(QFile::encodeName(caminho("fora")).constData(),
                        QFile::encodeName(caminho("Dados/Cod000999")).constData()),
              0);
    restauraLaudoNovo();
    // Emptied work folders go.
    EXPECT_FALSE(QFileInfo::exists(caminho(obrasAnexos)));
    EXPECT_FALSE(QFileInfo::exists(caminho("Dados/.zubwin-restauracao")));
    QStringList ficam = alheios + QStringList{"outro.txt.restaurando-1"};
    ficam.sort();
    EXPECT_EQ(obras(obrasPrestador, "*restaurando*"), ficam);
    QStringList usuario = doUsuario;
    usuario.sort();
    EXPECT_EQ(obras("Dados/Cod000123/anexos", "*restaurando*"), usuario);
    EXPECT_EQ(obras("fora/.zubwin-restauracao", "*restaurando*"), QStringList{"laudo.txt.restaurando-1"});
}

// Links in the data folder are never followed by the clean-up of dead restores: a link at a work
// folder's name, or to a folder that holds one, leads out of the data folder to files that are not the
// restore's to remove (the work files there stay, and so does the link); the restore itself goes on.
TEST_F(Sobras, ALimpezaDasRestauracoesNaoSegueLinks) {
    gravaLaudo();
    const struct {
        const char* caso;
        const char* link;  // relative to the test folder
        const char* alvo;  // the folder it leads to, relative to the test folder
        const char* obras; // the folder where the dead work files are, relative to the test folder
    } casos[] = {
        {"link com o nome da pasta de obras, na pasta de dados", "Dados/.zubwin-restauracao", "fora1",
         "fora1"},
        {"link com o nome da pasta de obras, na pasta do prestador", "Dados/Cod000123/.zubwin-restauracao",
         "fora2", "fora2"},
        {"link para uma pasta que tem uma pasta de obras", "Dados/Cod000123/anexos/velhos", "fora3",
         "fora3/.zubwin-restauracao"},
    };
    for (const auto& c : casos) {
        QDir().mkpath(caminho(QString::fromLatin1(c.obras)));
        morto(QString::fromLatin1(c.obras) + "/laudo.txt.restaurando-1");
        morto(QString::fromLatin1(c.obras) + "/ZubWin.Mdb.restaurando-2");
        ASSERT_EQ(::symlink(QFile::encodeName(caminho(QString::fromLatin1(c.alvo))).constData(),
                            QFile::encodeName(caminho(QString::fromLatin1(c.link))).constData()),
                  0)
            << c.caso;
    }
    restauraLaudoNovo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(obras(QString::fromLatin1(c.obras), "*restaurando*"),
                  (QStringList{"ZubWin.Mdb.restaurando-2", "laudo.txt.restaurando-1"}));
        EXPECT_TRUE(QFileInfo(caminho(QString::fromLatin1(c.link))).isSymLink());
    }
}

TEST_F(Sobras, OArquivamentoTiraAsObrasDeArquivamentosMortos) {
    const QDate inicio(2019, 6, 1), fim(2019, 6, 30);
    const QString nome = NomeArquivoArquivamento(inicio, fim);
    morto(nome + ".incompleto-1");
    morto(nome + ".incompleto-7");
    vivo(nome + ".incompleto-2");
    // Not work files of an archiving: kept.
    morto(nome + ".incompleto-x");
    morto("outro.txt.incompleto-1");
    const ResultadoArquivamento r = ArquivaPeriodo(inicio, fim, pasta());
    EXPECT_TRUE(QFileInfo::exists(r.arquivo)) << r.arquivo.toStdString();
    EXPECT_EQ(obras({}, "*.incompleto-*"),
              QStringList({nome + ".incompleto-2", nome + ".incompleto-x", "outro.txt.incompleto-1"}));
}

TEST_F(Sobras, ACopiaTiraAsObrasDeCopiasMortasSeEstaSozinha) {
    QDir().mkpath(caminho("destino"));
    const QString obra = QStringLiteral("destino/") + NomeArquivoCopia + QStringLiteral(".incompleta");
    const auto deixaMortas = [&] {
        morto(obra);
        morto(obra + ".Ab12Cd");
        morto(obra + ".zz99ZZ");
    };
    const QStringList outros{NomeArquivoCopia + ".incompleta.curto", "outra.zip.incompleta.Ab12Cd"};
    for (const QString& o : outros)
        morto("destino/" + o);

    // Another backup into the same folder is running: its work files are left alone.
    deixaMortas();
    const int outra = ::open(QFile::encodeName(caminho("destino")).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(outra, LOCK_SH), 0);
    AcompanhaZip a;
    ASSERT_EQ(FazCopiaSeguranca(PastaDados(), caminho("destino"), a).codigo, resultadoZip::Sucesso);
    EXPECT_EQ(obras("destino", "*.incompleta.*").size(), 2 + outros.size());
    ::close(outra);

    // Alone, the backup removes what dead ones left.
    ASSERT_EQ(FazCopiaSeguranca(PastaDados(), caminho("destino"), a).codigo, resultadoZip::Sucesso);
    QStringList esperado = outros;
    esperado.sort();
    EXPECT_EQ(obras("destino", "*.incompleta*"), esperado);
    EXPECT_TRUE(QFileInfo::exists(caminho("destino/") + NomeArquivoCopia));
}

} // namespace sobras_teste
} // namespace zub::teste
