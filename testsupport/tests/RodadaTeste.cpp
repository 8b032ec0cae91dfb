// What every test program checks once its tests have run (testsupport/LoteTeste.h), seen from
// outside: this test program started again on rows of its own that only these tests name.
#include "testsupport/LoteTeste.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

// The rows the runs below are made of: one that cannot run here, one that passes, and one that
// says what of the run's environment its children would meet.
TEST(RodadaFilha, DISABLED_Pula) {
    GTEST_SKIP() << "precisa de um disco que esta máquina não tem";
}

TEST(RodadaFilha, DISABLED_Passa) {
    SUCCEED();
}

TEST(RodadaFilha, DISABLED_Falha) {
    ADD_FAILURE() << "esta linha falha de propósito";
}

TEST(RodadaFilha, DISABLED_AmbienteDosFilhos) {
    for (const char* v :
         {"GTEST_FILTER", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", zub::teste::VariavelSemPulos})
        std::printf("%s=%s\n", v, std::getenv(v) ? std::getenv(v) : "(fora)");
}

struct Rodada {
    int codigo = -1;
    QString saida;
};

// This program run with `argumentos`, its environment given `variaveis` ("NAME=value") and without
// anything of ctest's or of this run's.
Rodada Roda(const QStringList& argumentos, const QStringList& variaveis) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v :
         {"GTEST_FILTER", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", zub::teste::VariavelSemPulos})
        env.remove(QString::fromLatin1(v));
    for (const QString& v : variaveis)
        env.insert(v.section('=', 0, 0), v.section('=', 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            QStringList{"--gtest_also_run_disabled_tests"} + argumentos);
    Rodada r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000))
        return r;
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

struct Caso {
    const char* nome;
    QStringList argumentos, variaveis;
    int codigo;
    QStringList dito, naoDito;
};

// Runs each case and checks its exit code and what its output says and does not say.
void Confere(const std::span<const Caso> casos) {
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Rodada r = Roda(c.argumentos, c.variaveis);
        EXPECT_EQ(r.codigo, c.codigo) << r.saida.toStdString();
        for (const QString& d : c.dito)
            EXPECT_TRUE(r.saida.contains(d)) << d.toStdString() << "\n" << r.saida.toStdString();
        for (const QString& d : c.naoDito)
            EXPECT_FALSE(r.saida.contains(d)) << d.toStdString() << "\n" << r.saida.toStdString();
    }
}

} // namespace

// A row that cannot run is named with its reason at the end of every run; its program passes,
// unless the environment wants every row run (CI), where it fails saying so. A filter that chose
// nothing fails whatever the environment.
TEST(Rodada, LinhaQueNaoRodouDitaERecusadaOndeTodasTemDeRodar) {
    const QString pulada =
        "[ NÃO RODOU ] RodadaFilha.DISABLED_Pula: precisa de um disco que esta máquina não tem";
    const QString recusa = "toda linha tem de rodar";
    const QString nada = "não escolheu teste nenhum";
    const Caso casos[] = {
        {"pulada", {"--gtest_filter=RodadaFilha.DISABLED_Pula"}, {}, 0, {pulada}, {recusa}},
        {"pulada, com outra variável",
         {"--gtest_filter=RodadaFilha.DISABLED_Pula"},
         {QString(zub::teste::VariavelSemPulos) + "=0"},
         0,
         {pulada},
         {recusa}},
        {"pulada onde toda linha roda",
         {"--gtest_filter=RodadaFilha.DISABLED_Pula"},
         {QString(zub::teste::VariavelSemPulos) + "=1"},
         1,
         {pulada, recusa},
         {}},
        {"pulada entre outras, num lote",
         {"--gtest_filter=RodadaFilha.DISABLED_P*"},
         {QString(zub::teste::VariavelSemPulos) + "=1", "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0"},
         1,
         {pulada, recusa, "[       OK ] RodadaFilha.DISABLED_Passa"},
         {}},
        {"todas rodaram",
         {"--gtest_filter=RodadaFilha.DISABLED_Passa"},
         {QString(zub::teste::VariavelSemPulos) + "=1"},
         0,
         {"[  PASSED  ] 1 test."},
         {"NÃO RODOU", recusa, nada}},
        {"filtro que não escolhe nada", {"--gtest_filter=RodadaFilha.DISABLED_Sumiu"}, {}, 1, {nada}, {}},
        {"filtro do ambiente que não escolhe nada",
         {},
         {"GTEST_FILTER=RodadaFilha.DISABLED_Sumiu"},
         1,
         {nada},
         {}},
        {"o ambiente de quem a linha inicia",
         {"--gtest_filter=RodadaFilha.DISABLED_AmbienteDosFilhos"},
         {"GTEST_FILTER=Outro.Qualquer", "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0",
          QString(zub::teste::VariavelSemPulos) + "=1"},
         0,
         {"GTEST_FILTER=(fora)", "GTEST_TOTAL_SHARDS=(fora)", "GTEST_SHARD_INDEX=(fora)",
          QString(zub::teste::VariavelSemPulos) + "=(fora)"},
         {}},
    };
    Confere(casos);
}

// A failing row fails its program, whatever the environment says of skipped rows and in whichever
// shard it runs: CI reads nothing else of a run.
TEST(Rodada, LinhaQueFalhaFazOProgramaFalhar) {
    const QString falhou = "[  FAILED  ] RodadaFilha.DISABLED_Falha";
    const QString sem = QString(zub::teste::VariavelSemPulos);
    const Caso casos[] = {
        {"falha", {"--gtest_filter=RodadaFilha.DISABLED_Falha"}, {}, 1, {falhou}, {}},
        {"falha onde toda linha roda",
         {"--gtest_filter=RodadaFilha.DISABLED_Falha"},
         {sem + "=1"},
         1,
         {falhou},
         {}},
        {"falha com outra variável",
         {"--gtest_filter=RodadaFilha.DISABLED_Falha"},
         {sem + "=0"},
         1,
         {falhou},
         {}},
        {"falha entre linhas que passam",
         {"--gtest_filter=RodadaFilha.DISABLED_Passa:RodadaFilha.DISABLED_Falha"},
         {sem + "=1"},
         1,
         {falhou, "[       OK ] RodadaFilha.DISABLED_Passa"},
         {}},
        {"falha num lote",
         {"--gtest_filter=RodadaFilha.DISABLED_Passa:RodadaFilha.DISABLED_Falha"},
         {"GTEST_TOTAL_SHARDS=2", "GTEST_SHARD_INDEX=1"},
         1,
         {falhou},
         {"[ RUN      ] RodadaFilha.DISABLED_Passa"}},
        {"falha e pulada onde toda linha roda",
         {"--gtest_filter=RodadaFilha.DISABLED_Pula:RodadaFilha.DISABLED_Falha"},
         {sem + "=1"},
         1,
         {falhou, "toda linha tem de rodar"},
         {}},
    };
    Confere(casos);
}

// Over shards the filter's whole selection counts: a shard it leaves empty (fewer tests chosen
// than shards) passes saying so; a selection that is empty fails in every shard.
TEST(Rodada, LoteVazioPassaSoSeOFiltroEscolheAlgoNosOutros) {
    const QString vazio = "ficou vazio";
    const QString nada = "não escolheu teste nenhum";
    const QString passa = "[       OK ] RodadaFilha.DISABLED_Passa";
    const auto lote = [](int i, int n) {
        return QStringList{"GTEST_TOTAL_SHARDS=" + QString::number(n),
                           "GTEST_SHARD_INDEX=" + QString::number(i)};
    };
    const Caso casos[] = {
        {"o lote do teste",
         {"--gtest_filter=RodadaFilha.DISABLED_Passa"},
         lote(0, 3),
         0,
         {passa},
         {vazio, nada}},
        {"um lote vazio",
         {"--gtest_filter=RodadaFilha.DISABLED_Passa"},
         lote(2, 3),
         0,
         {vazio},
         {passa, nada}},
        {"um lote vazio, o filtro do ambiente",
         {},
         lote(1, 2) + QStringList{"GTEST_FILTER=RodadaFilha.DISABLED_Pass?"},
         0,
         {vazio},
         {passa, nada}},
        {"um lote vazio, o filtro com o que fica de fora",
         {"--gtest_filter=RodadaFilha.DISABLED_P*-RodadaFilha.DISABLED_Pula"},
         lote(1, 2),
         0,
         {vazio},
         {passa, nada}},
        {"um lote vazio onde toda linha roda",
         {"--gtest_filter=RodadaFilha.DISABLED_Passa"},
         lote(1, 2) + QStringList{QString(zub::teste::VariavelSemPulos) + "=1"},
         0,
         {vazio},
         {nada}},
        {"nada escolhido, primeiro lote",
         {"--gtest_filter=RodadaFilha.DISABLED_Sumiu"},
         lote(0, 3),
         1,
         {nada},
         {vazio}},
        {"nada escolhido, último lote",
         {"--gtest_filter=RodadaFilha.DISABLED_Sumiu"},
         lote(2, 3),
         1,
         {nada},
         {vazio}},
        {"tudo de fora",
         {"--gtest_filter=RodadaFilha.DISABLED_Passa-RodadaFilha.*"},
         lote(1, 2),
         1,
         {nada},
         {vazio}},
        {"parecido não basta", {"--gtest_filter=RodadaFilha.DISABLED_Pass"}, lote(1, 2), 1, {nada}, {vazio}},
    };
    Confere(casos);
}
