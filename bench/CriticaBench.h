// What the billing-file benchmarks share around the program's own work: a critique in
// validate-only mode timed once per iteration with the peak memory reset before each, the
// figures of such a run, and a writer timed once per iteration against the sqlite3 shell
// exporting the same rows.
#pragma once

#include "bench/ApoioBench.h"

#include "program/core/Globais.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"

#include <QElapsedTimer>
#include <QString>

#include <string>

namespace apoio_bench {

// The critique of `arquivo` by `trabalho`, once per iteration; `terminou` says whether it
// reached an outcome (a run that did not ends the benchmark). The mean wall-clock seconds of a
// critique.
template <class Terminou>
double MedeCritica(benchmark::State& s, zub::TrabalhoProgresso& trabalho, const QString& arquivo,
                   Terminou terminou) {
    double total = 0;
    for (auto _ : s) {
        s.PauseTiming();
        zub::progresso().carrega();
        zub::progresso().bSomenteCritica = true;
        zub::progresso().bCancel = false;
        ZeraPico();
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        QString c = arquivo;
        trabalho.Critica(c);
        total += double(t.nsecsElapsed()) / 1e9;
        if (!terminou()) {
            s.SkipWithError("a crítica não terminou");
            break;
        }
    }
    return total / double(s.iterations());
}

// The figures of a critique of `linhas` lines: the lines, lines per second, the peak resident
// size and the rows the critique recorded.
inline void ContadoresCritica(benchmark::State& s, double linhas) {
    s.counters["linhas"] = linhas;
    s.counters["linhas_por_s"] = benchmark::Counter(linhas, benchmark::Counter::kIsIterationInvariantRate);
    s.counters["pico_MB"] = double(LeStatus("VmHWM:")) / 1024.0;
    s.counters["ocorrencias"] =
        zub::bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM Ocorrencia")).toDouble();
}

// The writer of `trabalho` (to caminhoArquivoSMH), once per iteration; a run that fails ends
// the benchmark. The mean wall-clock seconds of a run.
inline double MedeGeracao(benchmark::State& s, zub::TrabalhoProgresso& trabalho) {
    double total = 0;
    for (auto _ : s) {
        s.PauseTiming();
        zub::progresso().carrega();
        zub::progresso().bCancel = false;
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (!trabalho.Seleciona(zub::caminhoArquivoSMH)) {
            s.SkipWithError("a geração falhou");
            break;
        }
        total += double(t.nsecsElapsed()) / 1e9;
    }
    return total / double(s.iterations());
}

// The sqlite3 shell exporting with `sql` from `banco` once per iteration (its output in
// `saida`), with the writer's time `segundosGeracao` over its own ("razao_sqlite3") when the
// writer was measured.
inline void MedeSqlite3Exporta(benchmark::State& s, const QString& banco, const std::string& sql,
                               const std::string& saida, double segundosGeracao) {
    const double sqlite3 = MedeExecucao(s, {"sqlite3", banco.toStdString(), sql}, saida, "sqlite3 falhou");
    if (segundosGeracao > 0)
        s.counters["razao_sqlite3"] = segundosGeracao / sqlite3;
}

} // namespace apoio_bench
