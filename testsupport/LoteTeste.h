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
//     there: the run fails rather than pass having checked nothing. Over shards, what counts is
//     the filter's whole selection, all shards together: a shard left empty because the filter
//     chose fewer tests than there are shards passes, saying so; when the whole selection is
//     empty every shard fails.
//   - A failing row fails the program, whatever the environment: its exit code is
//     RUN_ALL_TESTS's, or 1 where one of the rules above is broken.
#pragma once

#include <algorithm>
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

// This process's shard, as GoogleTest reads it (read by ComecaRodada, before the variables leave
// the environment): `total` 0 when the run is not sharded.
struct LoteDaRodada {
    long total = 0;
    long indice = 0;
};
inline LoteDaRodada& LoteDestaRodada() {
    static LoteDaRodada lote;
    return lote;
}

// Whether `texto` matches a pattern of a GoogleTest filter: `*` any run of characters, `?` any one.
inline bool CasaPadrao(const char* padrao, const char* fimPadrao, const char* texto) {
    const char* volta = nullptr; // after the last `*`, to widen it by one character on a mismatch
    const char* voltaTexto = nullptr;
    while (*texto) {
        if (padrao != fimPadrao && (*padrao == '?' || *padrao == *texto)) {
            ++padrao;
            ++texto;
        } else if (padrao != fimPadrao && *padrao == '*') {
            volta = ++padrao;
            voltaTexto = texto;
        } else if (volta) {
            padrao = volta;
            texto = ++voltaTexto;
        } else {
            return false;
        }
    }
    while (padrao != fimPadrao && *padrao == '*')
        ++padrao;
    return padrao == fimPadrao;
}

// Whether `nome` (Suite.Test) matches one of the `:`-separated patterns of [inicio, fim).
inline bool CasaAlgumPadrao(const char* inicio, const char* fim, const std::string& nome) {
    while (true) {
        const char* corte = std::find(inicio, fim, ':');
        if (CasaPadrao(inicio, corte, nome.c_str()))
            return true;
        if (corte == fim)
            return false;
        inicio = corte + 1;
    }
}

// Calls `f(suite, teste)` for every test of the program, in GoogleTest's order.
template <class F> void ParaCadaTeste(F&& f) {
    const ::testing::UnitTest& u = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < u.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *u.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j)
            f(suite, *suite.GetTestInfo(j));
    }
}

// How many tests the filter chooses in all shards together: GoogleTest's own choice without its
// sharding (positive patterns, then `-` and the negative ones; disabled tests only with
// --gtest_also_run_disabled_tests).
inline int EscolhidosEmTodosOsLotes() {
    const std::string filtro = ::testing::GTEST_FLAG(filter);
    const char* inicio = filtro.c_str();
    const char* fim = inicio + filtro.size();
    const char* menos = std::find(inicio, fim, '-');
    const bool semPositivos = menos == inicio; // "-A.B": every test but those
    int n = 0;
    ParaCadaTeste([&](const ::testing::TestSuite& suite, const ::testing::TestInfo& t) {
        const std::string nome = std::string(suite.name()) + "." + t.name();
        const bool desativado =
            std::strncmp(suite.name(), "DISABLED_", 9) == 0 || std::strncmp(t.name(), "DISABLED_", 9) == 0;
        if (desativado && !::testing::GTEST_FLAG(also_run_disabled_tests))
            return;
        const bool positivo = semPositivos || CasaAlgumPadrao(inicio, menos, nome);
        if (positivo && (menos == fim || !CasaAlgumPadrao(menos + 1, fim, nome)))
            ++n;
    });
    return n;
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
    const char* total = std::getenv("GTEST_TOTAL_SHARDS");
    const char* indice = std::getenv("GTEST_SHARD_INDEX");
    LoteDestaRodada() = {};
    if (total && indice && std::atol(total) > 1)
        LoteDestaRodada() = {std::atol(total), std::atol(indice)};
    ::testing::AddGlobalTestEnvironment(new FilhosForaDoLote);
}

// Answers `resultado` (RUN_ALL_TESTS's), or 1 when the run broke one of the rules above.
inline int FimDaRodada(int resultado) {
    const ::testing::UnitTest& u = *::testing::UnitTest::GetInstance();
    int pulados = 0;
    ParaCadaTeste([&](const ::testing::TestSuite& suite, const ::testing::TestInfo& t) {
        if (!t.should_run() || !t.result()->Skipped())
            return;
        ++pulados;
        std::string motivo;
        for (int k = 0; k < t.result()->total_part_count(); ++k) {
            const ::testing::TestPartResult& parte = t.result()->GetTestPartResult(k);
            if (parte.skipped())
                motivo += parte.message();
        }
        std::printf("%s %s.%s: %s\n", MarcaNaoRodou, suite.name(), t.name(),
                    motivo.empty() ? "(sem motivo dito)" : motivo.c_str());
    });
    int r = resultado;
    if (pulados > 0 && TodaLinhaTemDeRodar()) {
        std::printf("%d linha(s) acima não rodaram, e aqui (%s=1) toda linha tem de rodar: dê a esta "
                    "máquina o que cada uma pede.\n",
                    pulados, VariavelSemPulos);
        r = 1;
    }
    const std::string filtro = ::testing::GTEST_FLAG(filter);
    if (u.test_to_run_count() == 0 && filtro != "*") {
        // This process ran nothing: fine only for a shard beyond the whole selection's end (test k
        // of the selection runs in shard k mod n).
        const int escolhidos = EscolhidosEmTodosOsLotes();
        const LoteDaRodada lote = LoteDestaRodada();
        if (escolhidos == 0) {
            std::printf("O filtro «%s» não escolheu teste nenhum: nada foi conferido.\n", filtro.c_str());
            r = 1;
        } else if (lote.total > 1 && escolhidos <= lote.indice) {
            std::printf("O filtro «%s» escolheu %d teste(s), que rodam nos outros lotes: este (%ld de %ld) "
                        "ficou vazio.\n",
                        filtro.c_str(), escolhidos, lote.indice + 1, lote.total);
        } else {
            std::printf("O filtro «%s» escolhe %d teste(s), mas esta rodada não rodou nenhum: nada foi "
                        "conferido.\n",
                        filtro.c_str(), escolhidos);
            r = 1;
        }
    }
    std::fflush(stdout);
    return r;
}

} // namespace zub::teste
