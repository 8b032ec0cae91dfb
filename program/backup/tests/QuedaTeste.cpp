// Processes killed at random points of archiving and of the restore of archived records: the
// database always passes the integrity check, and every record is in the database or in a
// whole archive (for the restore: all of the archive's records or none).
#include "plataforma/Texto.h"
#include "program/backup/Arquivamento.h"
#include "program/backup/CopiaSeguranca.h"
#include "program/backup/FormatoArquivamento.h"
#include "program/backup/RestauraRegistros.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"
#include "program/core/bd/Reorganiza.h"
#include "testsupport/programa/ProcessoMorto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zub::teste {
namespace {

const QDate kInicio(2019, 6, 1), kFim(2019, 6, 30);

class QuedaTeste : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
        // More rows, so that a kill lands inside the writing and the deletes.
        for (int i = 0; i < 40; ++i) {
            sql(arquivoPrestador(),
                "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorMatMed, ValorTotal, Transmitido) "
                "VALUES (0, 25, 2019, 6, ?, ?, 0, ?, 1)",
                {500 + i, 500 + i, 10.5 + i});
            for (int s = 1; s <= 5; ++s)
                sql(arquivoPrestador(),
                    "INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia, Transmitido) VALUES "
                    "(0, ?, ?, ?, ?, ?, 0)",
                    {500 + i, s, QStringLiteral("Pessoa %1").arg(s), 1000.0 + s, 1 + (i + s) % 30});
        }
    }
    // The state of a run's start: the database file as seeded, no archive.
    void poeOriginal(const QString& copia) {
        FechaBancos();
        const QString banco = arquivoPrestador();
        for (const QString& f : QDir(pasta()).entryList({QStringLiteral("Arquivamento*")}, QDir::Files))
            QFile::remove(pasta() + f);
        for (const QString& f : QDir(QFileInfo(banco).absolutePath()).entryList(QDir::Files))
            if (f != QLatin1String("ZubWin.Mdb.lck"))
                QFile::remove(QFileInfo(banco).absolutePath() + QLatin1Char('/') + f);
        ASSERT_TRUE(QFile::copy(copia, banco));
    }
    void integridade() {
        ConexaoAvulsa c(arquivoPrestador(), false);
        EXPECT_EQ(c.linhas(QStringLiteral("PRAGMA integrity_check")), (QList<QStringList>{{"ok"}}));
    }
    // The records of the whole archives of the program folder.
    QSet<QString> arquivados() {
        QSet<QString> r;
        for (const QString& f : QDir(pasta()).entryList({QStringLiteral("Arquivamento*.txt")}, QDir::Files))
            for (const QByteArray& b : DivideLinhas(leArquivo(f))) {
                const QString l = DeCp1252(b);
                const DefinicaoRegistro* d = DefinicaoPorTag(DivideCampos(l).value(0));
                EXPECT_TRUE(d) << f.toStdString() << ": " << l.toStdString();
                if (d) {
                    EXPECT_NO_THROW(LeRegistro(*d, l));
                }
                r.insert(l);
            }
        return r;
    }
    // Runs `trabalho` in a child, killed at its `alvo`-th step (through `ponto`) or after
    // `espera`; returns the number of steps it reached when not killed.
    int filho(const std::function<void(const std::function<void(const QString&)>&)>& trabalho, int alvo,
              std::chrono::microseconds espera) {
        return ExecutaEMata(
            [&](const std::function<void()>& passo) { trabalho([&](const QString&) { passo(); }); }, alvo,
            espera);
    }
};

TEST_F(QuedaTeste, ArquivamentoMortoEmQualquerPontoNaoPerdeRegistro) {
    const QSet<QString> originais = RegistrosDoBanco();
    FechaBancos();
    const QString copia = caminho("original.mdb");
    ASSERT_TRUE(QFile::copy(arquivoPrestador(), copia));
    const auto arquiva = [](const std::function<void(const QString&)>& ponto) {
        GanchosArquivamento g;
        g.ponto = ponto;
        int escritas = 0;
        g.escreve = [&](int fd, const char* d, size_t n) -> ssize_t {
            // Every write is a step too, and half of it may reach the disk before a kill.
            if (n > 1 && escritas++ % 2 == 0) {
                const ssize_t w = ::write(fd, d, n / 2);
                ponto(QStringLiteral("escrita"));
                return w;
            }
            return ::write(fd, d, n);
        };
        ArquivaPeriodo(kInicio, kFim, QDir::currentPath(), g);
        ponto(QStringLiteral("antes da compactação"));
        ReorganizaBD(nullptr);
        ponto(QStringLiteral("fim"));
    };
    // A run to its end: how many steps, and how long.
    poeOriginal(copia);
    QDir::setCurrent(pasta());
    QElapsedTimer relogio;
    relogio.start();
    const int passos = filho(arquiva, 0, {});
    const qint64 duracao = relogio.nsecsElapsed() / 1000;
    ASSERT_GT(passos, 10);

    std::mt19937 aleatorio(33);
    const int execucoes = 120;
    for (int i = 0; i < execucoes; ++i) {
        SCOPED_TRACE(i);
        poeOriginal(copia);
        if (i % 2 == 0)
            filho(arquiva, 1 + int(aleatorio() % unsigned(passos + 1)), {});
        else
            filho(arquiva, 0, std::chrono::microseconds(aleatorio() % std::uint64_t(duracao + 1)));
        integridade();
        ASSERT_TRUE(AbreBD());
        const QSet<QString> noBanco = RegistrosDoBanco();
        const QSet<QString> noArquivo = arquivados();
        int perdidos = 0;
        for (const QString& r : originais)
            if (!noBanco.contains(r) && !noArquivo.contains(r))
                ++perdidos;
        EXPECT_EQ(perdidos, 0);
        if (perdidos != 0)
            break;
    }
}

// A run killed at each of its named steps, then the next archiving of the period run to its
// end (or killed in turn at each of its own steps, and then a third run): every record of the
// period ends in exactly one archive and out of the database, every other record in the
// database and in no archive, and no mark or work file is left.
TEST_F(QuedaTeste, ArquivamentoMortoEmCadaPassoArquivaCadaRegistroUmaVez) {
    const QSet<QString> originais = RegistrosDoBanco();
    FechaBancos();
    const QString copia = caminho("original.mdb");
    ASSERT_TRUE(QFile::copy(arquivoPrestador(), copia));
    const auto arquiva = [](const std::function<void(const QString&)>& ponto) {
        GanchosArquivamento g;
        g.ponto = ponto;
        ArquivaPeriodo(kInicio, kFim, QDir::currentPath(), g);
    };
    QDir::setCurrent(pasta());

    // The named steps of a whole run, and what it takes out of the database.
    poeOriginal(copia);
    ASSERT_TRUE(AbreBD());
    QStringList passos;
    arquiva([&](const QString& p) { passos << p; });
    const QSet<QString> doPeriodo = originais - RegistrosDoBanco();
    ASSERT_GT(doPeriodo.size(), 200);
    ASSERT_LT(doPeriodo.size(), originais.size());
    for (const char* p : {"escolhido", "verificado", "marcado", "renomeado", "confirmado", "desmarcado"})
        ASSERT_TRUE(passos.contains(QLatin1String(p))) << p;

    // Every original record once, in the database or in one archive, as the period says.
    const auto confere = [&] {
        integridade();
        ASSERT_TRUE(AbreBD());
        const QSet<QString> noBanco = RegistrosDoBanco();
        QHash<QString, int> vezes;
        for (const QString& f : QDir(pasta()).entryList({QStringLiteral("Arquivamento*.txt")}, QDir::Files))
            for (const QByteArray& b : DivideLinhas(leArquivo(f)))
                ++vezes[DeCp1252(b)];
        int duplicados = 0, perdidos = 0, foraDoLugar = 0;
        for (const QString& r : originais) {
            const int n = vezes.value(r) + (noBanco.contains(r) ? 1 : 0);
            duplicados += n > 1 ? 1 : 0;
            perdidos += n == 0 ? 1 : 0;
            foraDoLugar += n == 1 && noBanco.contains(r) == doPeriodo.contains(r) ? 1 : 0;
        }
        EXPECT_EQ(duplicados, 0);
        EXPECT_EQ(perdidos, 0);
        EXPECT_EQ(foraDoLugar, 0);
        EXPECT_EQ(vezes.size() + noBanco.size(), originais.size()) << "registros que não eram do banco";
        for (const QString& f : QDir(pasta()).entryList({QStringLiteral("Arquivamento*")}, QDir::Files))
            EXPECT_TRUE(f.endsWith(QLatin1String(".txt"))) << f.toStdString();
        EXPECT_TRUE(MarcasArquivamento(arquivoPrestador()).isEmpty());
    };

    for (int i = 0; i < passos.size(); ++i) {
        SCOPED_TRACE(passos[i].toStdString());
        poeOriginal(copia);
        ASSERT_EQ(filho(arquiva, i + 1, {}), -1) << "morto no passo";
        ASSERT_TRUE(AbreBD());
        arquiva([](const QString&) {});
        confere();
    }

    // The next archiving killed as it settles what the first one left, at each of its steps up
    // to its choice (from there on it is a run like the ones above).
    for (const QString& primeiro : {QStringLiteral("renomeado"), QStringLiteral("confirmado")}) {
        const int alvo = int(passos.indexOf(primeiro)) + 1;
        poeOriginal(copia);
        ASSERT_EQ(filho(arquiva, alvo, {}), -1);
        ASSERT_TRUE(AbreBD());
        const QStringList deixados = QDir(pasta()).entryList({QStringLiteral("Arquivamento*")}, QDir::Files);
        QStringList segundos;
        arquiva([&](const QString& p) { segundos << p; });
        ASSERT_TRUE(segundos.contains(QLatin1String("resolvido"))) << primeiro.toStdString();
        EXPECT_EQ(segundos.contains(QLatin1String("descartado")), primeiro == QLatin1String("renomeado"));
        const int escolha = int(segundos.indexOf(QStringLiteral("escolhido")));
        ASSERT_GT(escolha, 0);
        for (int j = 0; j <= escolha; ++j) {
            SCOPED_TRACE((primeiro + QStringLiteral(", depois ") + segundos[j]).toStdString());
            // The state the first kill left, again.
            poeOriginal(copia);
            ASSERT_EQ(filho(arquiva, alvo, {}), -1);
            ASSERT_EQ(QDir(pasta()).entryList({QStringLiteral("Arquivamento*")}, QDir::Files), deixados);
            ASSERT_EQ(filho(arquiva, j + 1, {}), -1);
            ASSERT_TRUE(AbreBD());
            arquiva([](const QString&) {});
            confere();
        }
    }
}

TEST_F(QuedaTeste, RestauracaoMortaEmQualquerPontoETudoOuNada) {
    const ResultadoArquivamento a = ArquivaPeriodo(kInicio, kFim, pasta());
    QSet<QString> doArquivo;
    for (const QByteArray& b : DivideLinhas(leArquivo(QFileInfo(a.arquivo).fileName())))
        doArquivo.insert(DeCp1252(b));
    ASSERT_GT(doArquivo.size(), 100);
    FechaBancos();
    const QString copia = caminho("arquivado.mdb");
    ASSERT_TRUE(QFile::copy(arquivoPrestador(), copia));
    const QByteArray conteudo = leArquivo(QFileInfo(a.arquivo).fileName());
    const QString arquivo = caminho("restaurar.txt");
    gravaArquivo("restaurar.txt", conteudo);
    const auto restaura = [arquivo](const std::function<void(const QString&)>&) {
        if (RestauraRegistros(arquivo).situacao != ResultadoRestauraRegistros::Restaurado)
            ::_exit(4);
    };
    poeOriginal(copia);
    QElapsedTimer relogio;
    relogio.start();
    filho(restaura, 0, {});
    const qint64 duracao = relogio.nsecsElapsed() / 1000;

    std::mt19937 aleatorio(17);
    int inteiras = 0, nenhuma = 0;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        poeOriginal(copia);
        filho(restaura, 0, std::chrono::microseconds(aleatorio() % std::uint64_t(duracao + 1)));
        integridade();
        ASSERT_TRUE(AbreBD());
        const QSet<QString> noBanco = RegistrosDoBanco();
        const qsizetype presentes = (noBanco & doArquivo).size();
        EXPECT_TRUE(presentes == 0 || presentes == doArquivo.size()) << presentes;
        (presentes == 0 ? nenhuma : inteiras)++;
    }
    // Kills did fall before the commit (the dry run showed the other end).
    EXPECT_GT(nenhuma, 0);
    RecordProperty("restauracoes_inteiras", inteiras);
}

TEST_F(QuedaTeste, RestauracaoDeCopiaMortaDeixaCadaBancoVelhoOuNovo) {
    AcompanhaZip nada;
    ASSERT_EQ(FazCopiaSeguranca(PastaDados(), pasta(), nada).codigo, resultadoZip::Sucesso);
    const auto novo = tabelas();
    bdPrestador.executa(QStringLiteral("DELETE FROM NotaLan25 WHERE Lote >= 500"));
    FechaBancos();
    const QString copia = caminho("mudado.mdb");
    ASSERT_TRUE(QFile::copy(arquivoPrestador(), copia));
    const auto velho = tabelas();
    ASSERT_NE(velho, novo);
    const QString zip = pasta() + NomeArquivoCopia, dados = PastaDados();
    const QStringList entradas = ListaCopia(zip).entradas;
    const auto restaura = [&](const std::function<void(const QString&)>&) {
        AcompanhaZip sim;
        RestauraCopiaSeguranca(zip, dados, entradas, sim);
    };
    poeOriginal(copia);
    QElapsedTimer relogio;
    relogio.start();
    filho(restaura, 0, {});
    const qint64 duracao = relogio.nsecsElapsed() / 1000;
    EXPECT_EQ(tabelas(), novo);

    std::mt19937 aleatorio(5);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        poeOriginal(copia);
        filho(restaura, 0, std::chrono::microseconds(aleatorio() % std::uint64_t(duracao + 1)));
        integridade();
        const auto agora = tabelas();
        EXPECT_TRUE(agora == velho || agora == novo);
        // No work file of the extraction is left where it could be taken for a database.
        for (const QString& f : QDir(QFileInfo(arquivoPrestador()).absolutePath()).entryList(QDir::Files))
            EXPECT_TRUE(f == QLatin1String("ZubWin.Mdb") || f.endsWith(QLatin1String(".lck")) ||
                        f.contains(QLatin1String(".restaurando-")) || f.endsWith(QLatin1String("-journal")))
                << f.toStdString();
    }
}

} // namespace
} // namespace zub::teste
