/*
 * Tests the in-place compaction of a provider database and its helpers. The tests cover two
 * processes compacting different databases at once, the removal of a dead compaction's leftover
 * files, the permissions of the work file and of the compacted database, and a byte copy that
 * survives reads interrupted by signals. The fixture points ZUBWIN_HOME at a temporary program
 * folder and restores it in TearDown; prestador builds each database path under Dados/Cod<code>.
 * Databases are made by CriaBancoMarcado and checked by Marca, so a swapped or damaged file shows
 * up as a wrong or empty mark.
 */
#include "plataforma/Arquivos.h"
#include "plataforma/TravaPresenca.h"
#include "program/core/bd/ArquivosBanco.h"
#include "program/core/bd/BancoDados.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

using namespace zub;

namespace {

// A database with one mark and enough rows for its compaction to take a while.
void CriaBancoMarcado(const QString& arquivo, const QString& marca, int linhas) {
    ConexaoAvulsa c(arquivo, true);
    c.executa("CREATE TABLE Marca (Nome TEXT)");
    c.executa("INSERT INTO Marca VALUES (?)", {marca});
    c.executa("CREATE TABLE Dados (Id INTEGER PRIMARY KEY, Texto TEXT)");
    c.executa("BEGIN");
    for (int i = 0; i < linhas; ++i)
        c.executa("INSERT INTO Dados (Texto) VALUES (?)", {marca.repeated(60)});
    c.executa("COMMIT");
    // Deleting every third row leaves free space inside the file, so compaction has pages to
    // reclaim.
    c.executa("DELETE FROM Dados WHERE Id % 3 = 0");
}

QString Marca(const QString& arquivo) {
    ConexaoAvulsa c(arquivo, false, true);
    const auto l = c.linhas("SELECT Nome FROM Marca");
    // Anything other than exactly one mark row gives an empty string, which never equals an
    // expected mark.
    return l.size() == 1 ? l.first().value(0) : QString();
}

mode_t Modo(const QString& caminho) {
    struct stat st {};
    ::stat(QFile::encodeName(caminho).constData(), &st);
    // Masks to the permission and set-id bits so that 02770 or 0660 compare directly; st is zeroed
    // first, so a missing file reads as 0.
    return st.st_mode & 07777;
}

class Compactacao : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        // Both programs run for one user: one program folder.
        m_antes = qgetenv("ZUBWIN_HOME");
        qputenv("ZUBWIN_HOME", QFile::encodeName(m_tmp.filePath("programa")));
        QDir().mkpath(m_tmp.filePath("programa"));
    }
    void TearDown() override { qputenv("ZUBWIN_HOME", m_antes); }
    QString prestador(const QString& codigo) {
        const QString pasta = m_tmp.filePath("Dados/Cod" + codigo);
        QDir().mkpath(pasta);
        return pasta + "/ZubWin.Mdb";
    }
    QTemporaryDir m_tmp;
    QByteArray m_antes;
};

// Two running programs of one user compact two providers' databases at the same time, round
// after round: each database keeps its own data, and no round fails.
TEST_F(Compactacao, DoisProgramasCompactandoDoisPrestadoresNaoTrocamOsBancos) {
    const QString a = prestador("000001"), b = prestador("000002");
    CriaBancoMarcado(a, "A", 3000);
    CriaBancoMarcado(b, "B", 3000);
    const int rodadas = 30;
    QProcess pa, pb;
    pa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    pb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The helper program takes the database, its mark and the number of rounds; a nonzero exit
    // code is read as failed rounds.
    pa.start(ZUB_COMPACTA_REPETIDO, {a, "A", QString::number(rodadas)});
    pb.start(ZUB_COMPACTA_REPETIDO, {b, "B", QString::number(rodadas)});
    // Both processes were started before either wait, so they run at the same time; each gets up
    // to 120000 ms.
    ASSERT_TRUE(pa.waitForFinished(120000));
    ASSERT_TRUE(pb.waitForFinished(120000));
    EXPECT_EQ(pa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pa.exitCode(), 0) << "rodadas com falha no primeiro programa";
    EXPECT_EQ(pb.exitCode(), 0) << "rodadas com falha no segundo programa";
    EXPECT_EQ(Marca(a), "A");
    EXPECT_EQ(Marca(b), "B");
    // Nothing of the work is left beside the databases or in the program folder.
    EXPECT_EQ(QDir(m_tmp.filePath("Dados/Cod000001")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"ZubWin.Mdb", "ZubWin.Mdb.lck"}));
    EXPECT_TRUE(QDir(m_tmp.filePath("programa")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Compactacao, SobrasDeUmaCompactacaoMortaSaemSoAsDoProprioBanco) {
    const QString a = prestador("000001");
    CriaBancoMarcado(a, "A", 10);
    const QString pasta = QFileInfo(a).absolutePath() + "/";
    // Names the compaction of ZubWin.Mdb must remove: an auxiliary name with a six-character
    // suffix, its journal, and the .novo file.
    const QStringList sobras{"ZubWin.Mdb.BDAuxiliar-x1Y2z3", "ZubWin.Mdb.BDAuxiliar-x1Y2z3-journal",
                             "ZubWin.Mdb.novo"};
    // Names it must keep: suffixes of three and seven characters, another database's .novo, and
    // unrelated names; the name with '/' is never written by grava, so it is expected to be
    // absent.
    const QStringList alheios{"ZubWin.Mdb.BDAuxiliar-x1Y",
                              "Outro.Mdb.novo",
                              "ZubWin.Mdb.BDAuxiliar-abc/ef",
                              "BDAuxiliar.mdb",
                              "ZubWin.Mdb.velho",
                              "ZubWin.Mdb.BDAuxiliar-abcdefg"};
    auto grava = [&](const QStringList& nomes) {
        for (const QString& n : nomes) {
            if (n.contains('/'))
                continue;
            QFile f(pasta + n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("sobra");
        }
    };
    grava(sobras);
    grava(alheios);

    // While another program has the database open nothing is touched: the leftovers may be
    // its work.
    {
        // Holding a shared presence lock stands for another program with the database open;
        // CompactaNoLugar must throw 3356 and leave every leftover in place.
        const TravaPresenca outro = TravaPresenca::Compartilhada(a);
        try {
            CompactaNoLugar(a);
            ADD_FAILURE() << "devia recusar";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), 3356);
        }
        for (const QString& n : sobras)
            EXPECT_TRUE(QFile::exists(pasta + n)) << n.toStdString();
    }
    CompactaNoLugar(a);
    for (const QString& n : sobras)
        EXPECT_FALSE(QFile::exists(pasta + n)) << n.toStdString();
    for (const QString& n : alheios)
        EXPECT_EQ(QFile::exists(pasta + n), !n.contains('/')) << n.toStdString();
    EXPECT_EQ(Marca(a), "A");
}

TEST_F(Compactacao, ArquivoDeTrabalhoTomaAsPermissoesDaPastaEOBancoGuardaAsSuas) {
    const QString a = prestador("000001");
    CriaBancoMarcado(a, "A", 10);
    const QString pasta = QFileInfo(a).absolutePath();
    ::chmod(QFile::encodeName(pasta).constData(), 02770);
    const QString aux = CriaArquivoAuxiliar(a);
    EXPECT_EQ(QFileInfo(aux).absolutePath(), pasta) << "ao lado do banco";
    EXPECT_TRUE(QFileInfo(aux).fileName().startsWith("ZubWin.Mdb.BDAuxiliar-"));
    EXPECT_EQ(Modo(aux), 0660u);
    // Each call returns a fresh name, so two compactions never share a work file.
    EXPECT_NE(CriaArquivoAuxiliar(a), aux) << "cada trabalho tem o seu";
    ::chmod(QFile::encodeName(a).constData(), 0640);
    // The database was set to 0640 just before, and compaction must not give it the work file's
    // 0660.
    CompactaNoLugar(a);
    EXPECT_EQ(Modo(a), 0640u) << "o banco compactado guarda o modo que tinha";
}

// A copy across file systems reads from a source that signals interrupt (a pipe fed slowly
// while a timer rings): every byte arrives.
std::atomic<int> g_toques{0};
// Only counts, since a signal handler can safely do little else; a nonzero count proves SIGALRM
// fired during the copy.
void Toque(int) {
    ++g_toques;
}

TEST_F(Compactacao, CopiaRepeteLeituraInterrompidaPorSinal) {
    const QString fifo = m_tmp.filePath("origem.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray esperado;
    // 64 blocks of 4096 bytes, 262144 bytes in all, each filled with one letter so that a lost or
    // misplaced block changes the content.
    for (int i = 0; i < 64; ++i)
        esperado += QByteArray(4096, char('a' + i % 26));
    struct sigaction sa {
    }, antiga{};
    sa.sa_handler = Toque;
    sa.sa_flags = 0; // no SA_RESTART: a blocked read returns EINTR
    sigemptyset(&sa.sa_mask);
    ASSERT_EQ(::sigaction(SIGALRM, &sa, &antiga), 0);
    std::thread escritor([&] {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &s, nullptr); // the signals go to the copying thread
        // Opening the fifo for writing waits until CopiaBytes opens it for reading.
        QFile f(fifo);
        if (!f.open(QIODevice::WriteOnly))
            return;
        for (qsizetype i = 0; i < esperado.size(); i += 4096) {
            f.write(esperado.mid(i, 4096));
            f.flush();
            ::usleep(3000);
        }
    });
    // The first tick comes after 500 µs and then every 500 µs, far more often than blocks arrive.
    itimerval t{{0, 500}, {0, 500}};
    ::setitimer(ITIMER_REAL, &t, nullptr);
    const QString destino = m_tmp.filePath("copia");
    bool ok = true;
    try {
        CopiaBytes(fifo, destino);
    } catch (const Erro& e) {
        ok = false;
        ADD_FAILURE() << e.what();
    }
    itimerval zero{};
    ::setitimer(ITIMER_REAL, &zero, nullptr);
    escritor.join();
    ::sigaction(SIGALRM, &antiga, nullptr);
    EXPECT_GT(g_toques.load(), 0);
    if (ok) {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), esperado);
    }
}

} // namespace
