// How every test program runs: its main calls ComecaRodada() after InitGoogleTest and answers
// FimDaRodada(RUN_ALL_TESTS()).
//
// Under ctest a program runs as a few shards (GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX in its
// environment, see zub_teste), and a slow row as an entry of its own (GTEST_FILTER naming it, and
// the shards' leaving it out): GoogleTest reads these once, when it picks the tests to run. A child
// program a test starts (a second copy of this one, run with --gtest_filter naming one test) must
// run the test it names whatever entry its parent is, so once the tests are picked, before the
// first runs, they leave this process's environment. A child's entry is a disabled test (its name
// begins with DISABLED_), which the test that starts the child names with
// --gtest_also_run_disabled_tests: it is no row of the program's own run, not even a skipped one.
//
// Once the tests have run:
//   - A row that cannot be checked where the tests run (it needs root, a mount, a second file
//     system) says so with GTEST_SKIP and why. The program's output ends naming every such row of
//     its run and the reason, one line each beginning with MarcaNaoRodou, which scripts/testa.sh
//     gathers at the end of the run. CI accepts none: with ZUB_TESTES_SEM_PULOS=1 in the
//     environment (.ci/run sets it) a program with such a row fails, saying that every row must
//     run there. The variable is read at the start and leaves the environment with the others:
//     what a child does is the business of the test that started it.
//   - A filter (GTEST_FILTER or --gtest_filter) that chose no test at all names a row that is not
//     there: the run fails rather than pass having checked nothing.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace zub::teste {

inline constexpr const char* MarcaNaoRodou = "[ NÃO RODOU ]";
inline constexpr const char* VariavelSemPulos = "ZUB_TESTES_SEM_PULOS";

// Whether this run accepts no skipped row (read by ComecaRodada).
inline bool& TodaLinhaTemDeRodar() {
    static bool sim = false;
    return sim;
}

class FilhosForaDoLote : public ::testing::Environment {
public:
    void SetUp() override {
        for (const char* v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE",
                              "GTEST_FILTER", VariavelSemPulos})
            ::unsetenv(v);
    }
};

// Call after InitGoogleTest, before RUN_ALL_TESTS.
inline void ComecaRodada() {
    const char* semPulos = std::getenv(VariavelSemPulos);
    TodaLinhaTemDeRodar() = semPulos && std::strcmp(semPulos, "1") == 0;
    ::testing::AddGlobalTestEnvironment(new FilhosForaDoLote);
}

// Answers `resultado` (RUN_ALL_TESTS's), or 1 when the run broke one of the rules above.
inline int FimDaRodada(int resultado) {
    const ::testing::UnitTest& u = *::testing::UnitTest::GetInstance();
    int pulados = 0;
    for (int i = 0; i < u.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *u.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo& t = *suite.GetTestInfo(j);
            if (!t.should_run() || !t.result()->Skipped())
                continue;
            ++pulados;
            std::string motivo;
            for (int k = 0; k < t.result()->total_part_count(); ++k) {
                const ::testing::TestPartResult& parte = t.result()->GetTestPartResult(k);
                if (parte.skipped())
                    motivo += parte.message();
            }
            std::printf("%s %s.%s: %s\n", MarcaNaoRodou, suite.name(), t.name(),
                        motivo.empty() ? "(sem motivo dito)" : motivo.c_str());
        }
    }
    int r = resultado;
    if (pulados > 0 && TodaLinhaTemDeRodar()) {
        std::printf("%d linha(s) acima não rodaram, e aqui (%s=1) toda linha tem de rodar: dê a esta "
                    "máquina o que cada uma pede.\n",
                    pulados, VariavelSemPulos);
        r = 1;
    }
    const std::string filtro = ::testing::GTEST_FLAG(filter);
    if (u.test_to_run_count() == 0 && filtro != "*") {
        std::printf("O filtro «%s» não escolheu teste nenhum: nada foi conferido.\n", filtro.c_str());
        r = 1;
    }
    std::fflush(stdout);
    return r;
}

} // namespace zub::teste
