// Kill rounds, run by hand (not in CI: they take minutes):
//   backup_testes --gtest_also_run_disabled_tests --gtest_filter='RondasDeMorte.*'
// Each round runs a restore, an archiving or a backup in a child process, kills it (SIGKILL) at
// a random moment of its run, then runs the same work again to its end and counts the work
// files left beside its files. The counts are printed; a leftover after the next run fails.
#include "program/backup/Arquivamento.h"
#include "program/backup/CopiaSeguranca.h"
#include "program/backup/FormatoArquivamento.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace zub::teste {
namespace rondas_de_morte {

constexpr int kRodadas = 60;
const QDate kInicio(2019, 6, 1), kFim(2019, 6, 30);

class RondasDeMorte : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
        // Attachments that make the restore and the backup take a while.
        QDir().mkpath(caminho("Dados/Cod000123/anexos"));
        for (int i = 0; i < 40; ++i)
            gravaArquivo(QStringLiteral("Dados/Cod000123/anexos/laudo%1.bin").arg(i),
                         QByteArray(512 << 10, char('a' + i % 26)));
        FechaBancos();
        m_semeado = leArquivo("Dados/Cod000123/ZubWin.Mdb");
        ASSERT_TRUE(AbreBD());
    }
    // The work files (and an archive's mark) of the three works anywhere under the test folder.
    QStringList sobras() const {
        QStringList r;
        QDirIterator it(pasta(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString c = it.next();
            if (c.contains(QLatin1String(".restaurando-")) || c.contains(QLatin1String(".incompleto-")) ||
                c.contains(QLatin1String(".incompleta")) || c.endsWith(QLatin1String(".pendente")))
                r << QDir(pasta()).relativeFilePath(c);
        }
        return r;
    }
    // Runs `trabalho` in a child killed after `ms` milliseconds (if it is still running).
    static bool MataDurante(int ms, const std::function<void()>& trabalho) {
        FechaBancos();
        const pid_t filho = ::fork();
        if (filho == 0) {
            if (!AbreBD())
                ::_exit(3);
            trabalho();
            ::_exit(0);
        }
        ::usleep(useconds_t(ms) * 1000);
        const bool morto = ::kill(filho, SIGKILL) == 0;
        int st = 0;
        ::waitpid(filho, &st, 0);
        return morto && WIFSIGNALED(st);
    }
    // How long a child takes whole (the databases opened, then the work), in milliseconds.
    static int Duracao(const std::function<void()>& trabalho) {
        FechaBancos();
        QElapsedTimer t;
        t.start();
        if (!AbreBD())
            return 1;
        trabalho();
        return int(std::max<qint64>(1, t.elapsed()));
    }
    void ronda(const char* nome, const std::function<void()>& prepara,
               const std::function<void()>& trabalho) {
        prepara();
        const int duracao = Duracao(trabalho);
        int mortos = 0, comSobra = 0, sobraDepois = 0;
        for (int i = 0; i < kRodadas; ++i) {
            prepara();
            const int ms = int(QRandomGenerator::global()->bounded(duracao + 1));
            if (MataDurante(ms, trabalho))
                ++mortos;
            ASSERT_TRUE(AbreBD());
            if (!sobras().isEmpty())
                ++comSobra;
            prepara();
            trabalho();
            const QStringList s = sobras();
            if (!s.isEmpty()) {
                ++sobraDepois;
                ADD_FAILURE() << nome << ": " << s.join(' ').toStdString();
            }
        }
        std::printf(
            "%s: %d rodadas, duracao %d ms, %d mortos no meio, %d com sobras apos a morte, %d com sobras "
            "apos a rodada seguinte\n",
            nome, kRodadas, duracao, mortos, comSobra, sobraDepois);
    }
    QByteArray m_semeado;
};

TEST_F(RondasDeMorte, DISABLED_RestauracaoArquivamentoECopia) {
    QDir().mkpath(caminho("destino"));
    AcompanhaZip a;
    ASSERT_EQ(FazCopiaSeguranca(PastaDados(), caminho("destino"), a).codigo, resultadoZip::Sucesso);
    const QString zip = caminho("destino/") + NomeArquivoCopia;
    QFile::copy(zip, caminho("restaurar.zip"));
    const QStringList entradas = ListaCopia(caminho("restaurar.zip")).entradas;

    ronda(
        "restauracao", [] {},
        [&] {
            AcompanhaZip b;
            RestauraCopiaSeguranca(caminho("restaurar.zip"), PastaDados(), entradas, b);
        });
    ronda(
        "arquivamento",
        [&] {
            // The seeded database again, and no archive of the period yet.
            FechaBancos();
            gravaArquivo("Dados/Cod000123/ZubWin.Mdb", m_semeado);
            for (const QString& f :
                 QDir(pasta()).entryList({QStringLiteral("Arquivamento*.txt")}, QDir::Files))
                QFile::remove(caminho(f));
            ASSERT_TRUE(AbreBD());
        },
        [&] { ArquivaPeriodo(kInicio, kFim, pasta()); });
    ronda(
        "copia", [] {},
        [&] {
            AcompanhaZip b;
            FazCopiaSeguranca(PastaDados(), caminho("destino"), b);
        });
}

} // namespace rondas_de_morte
} // namespace zub::teste
