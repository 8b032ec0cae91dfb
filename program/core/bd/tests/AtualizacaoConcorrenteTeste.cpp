// Two programs opening at the same moment a provider database made from an old template: both
// open it, and the columns and tables that the upgrades add are added once. Real processes:
// this test starts its own program twice per round, each running the opening (AbreBD) on the
// same program folder as soon as the round's start file appears.
#include "plataforma/Erro.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <cstdio>
#include <memory>

using namespace zub;
using namespace zub::teste;

namespace atualizacaoconcorrenteteste {

const char* const VariavelPasta = "ZUB_TESTE_ATUALIZACAO_PASTA";

// The columns and tables that the upgrades add, taken away again: a database as an old
// template made it.
const char* const ComoModeloAntigo = "ALTER TABLE Prestador DROP COLUMN codigoNubrixel;"
                                     "ALTER TABLE Prestador DROP COLUMN senhaNubrixel;"
                                     "ALTER TABLE Prestador DROP COLUMN fazRecursoEletronico;"
                                     "ALTER TABLE DespesasAmbu DROP COLUMN unidadeMedida;"
                                     "ALTER TABLE DespesasHosp DROP COLUMN unidadeMedida;"
                                     "ALTER TABLE NotaLan35 DROP COLUMN arquivoPDF;"
                                     "DROP TABLE IF EXISTS Reanalise;"
                                     "DROP TABLE IF EXISTS UnidadeMedida;"
                                     "DROP TABLE IF EXISTS Auditoria;";

class AtualizacaoConcorrente : public AmbientePrograma {};

} // namespace atualizacaoconcorrenteteste

using atualizacaoconcorrenteteste::AtualizacaoConcorrente;

// One of the two programs: waits for the start file, opens, reports.
TEST_F(AtualizacaoConcorrente, DISABLED_Filho) {
    const QString pasta = qEnvironmentVariable(atualizacaoconcorrenteteste::VariavelPasta);
    if (pasta.isEmpty())
        GTEST_SKIP() << "só roda como um dos programas de AtualizacaoConcorrente.DoisProgramasAbremJuntos";
    m_aceitaNaoRoteirizadas = true; // what was shown is reported to the test that started it
    qputenv("ZUBWIN_HOME", QFile::encodeName(pasta));
    CarregaCaminhos();
    std::printf("PRONTO\n");
    std::fflush(stdout);
    const QString largada = pasta + "largada";
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(largada) && t.elapsed() < 20000)
        QThread::usleep(200);
    const bool abriu = AbreBD();
    std::printf("ABRIU|%d\n", abriu ? 1 : 0);
    for (const Exibicao& e : dialogos().exibidas())
        std::printf("EXIBIDA|%s\n", qPrintable(QString(e.texto).replace('\n', ' ')));
    std::fflush(stdout);
    ReiniciaBancos();
}

TEST_F(AtualizacaoConcorrente, DoisProgramasAbremJuntos) {
    criaInstalacao();
    const QString banco = criaPrestador();
    // The empty template may already be of the old layout; whatever it has of the new one goes.
    for (const QString& comando :
         QString::fromLatin1(atualizacaoconcorrenteteste::ComoModeloAntigo).split(';', Qt::SkipEmptyParts)) {
        try {
            sql(banco, comando);
        } catch (const Erro&) {
        }
    }
    ASSERT_EQ(
        linhas(banco, "SELECT COUNT(*) FROM pragma_table_info('Prestador') WHERE name = 'codigoNubrixel'")
            .first()
            .value(0),
        "0");
    ASSERT_EQ(linhas(banco, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Auditoria'").first().value(0),
              "0");
    const QString antigo = caminho("antigo.mdb");
    ASSERT_TRUE(QFile::copy(banco, antigo));
    ReiniciaBancos();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(atualizacaoconcorrenteteste::VariavelPasta), pasta());
    const int rodadas = 24;
    int falhas = 0;
    for (int rodada = 0; rodada < rodadas; ++rodada) {
        QFile::remove(caminho("largada"));
        QFile::remove(banco);
        ASSERT_TRUE(QFile::copy(antigo, banco));
        std::unique_ptr<QProcess> filhos[2];
        for (auto& f : filhos) {
            f = std::make_unique<QProcess>();
            f->setProcessEnvironment(env);
            f->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_also_run_disabled_tests"),
                      QStringLiteral("--gtest_filter=AtualizacaoConcorrente.DISABLED_Filho")});
            ASSERT_TRUE(f->waitForStarted(10000));
        }
        QString saidas[2];
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer t;
            t.start();
            while (!saidas[i].contains("PRONTO") && t.elapsed() < 20000) {
                filhos[i]->waitForReadyRead(100);
                saidas[i] += QString::fromUtf8(filhos[i]->readAllStandardOutput());
            }
        }
        gravaArquivo("largada", "");
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(filhos[i]->waitForFinished(60000)) << "rodada " << rodada;
            saidas[i] += QString::fromUtf8(filhos[i]->readAllStandardOutput());
            if (!saidas[i].contains("ABRIU|1") || saidas[i].contains("EXIBIDA|")) {
                ++falhas;
                ADD_FAILURE() << "rodada " << rodada << ", programa " << i << ":\n"
                              << saidas[i].toStdString();
            }
        }
    }
    EXPECT_EQ(falhas, 0) << "de " << 2 * rodadas << " aberturas";
    // The database ends with every column and table once.
    const auto colunas =
        linhas(banco, "SELECT COUNT(*) FROM pragma_table_info('Prestador') "
                      "WHERE name IN ('codigoNubrixel', 'senhaNubrixel', 'fazRecursoEletronico')");
    ASSERT_EQ(colunas.size(), 1);
    EXPECT_EQ(colunas.first().value(0), "3");
    for (const char* t : {"Reanalise", "UnidadeMedida", "Auditoria"})
        EXPECT_EQ(linhas(banco, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {t})
                      .first()
                      .value(0),
                  "1")
            << t;
}
