// What a send adds before its data file goes: the number reserved on disk (the send's record written
// and synced, the stepped counter stored and synced) and, at its end, the record removed and synced;
// against the copy of the same billing file into the outgoing folder that every send makes, in the same
// run. The record carries the billing file's digest, so its cost grows with the file: sizes of 1 and
// 20 MB. And the record of a billing file naming 2, 500 and 10,000 PDFs written and marked at each step
// of its send.
// Run: envio_reserva_bench [--benchmark_filter=...]
#include "bench/ApoioBench.h"
#include "bench/ProgramaBench.h"
#include "plataforma/Arquivos.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/transmission/EnvioNubrixel.h"
#include "program/transmission/EstadoNubrixel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zub;

namespace {

struct Instalacao {
    QTemporaryDir tmp;
    Instalacao() {
        apoio_bench::InstalaPrograma(tmp.path() + QStringLiteral("/programa/"));
        DirTrab = tmp.path() + QStringLiteral("/trab/");
        DirOrig = tmp.path() + QStringLiteral("/envio/");
        QDir().mkpath(DirTrab);
        QDir().mkpath(DirOrig);
        // The counter as a press's decision leaves it: stored by the program, its mark gone.
        GuardaContador(ContadorGravado());
        ConfirmaContador();
    }
    // A billing file of `megabytes`, made once.
    QString arquivo(long long megabytes) {
        const QString caminho = tmp.path() + QStringLiteral("/SMH%1.075").arg(megabytes);
        if (!QFile::exists(caminho))
            apoio_bench::GravaArquivoFaturamento(QFile::encodeName(caminho).toStdString(), megabytes);
        return caminho;
    }
};

Instalacao& Inst() {
    static Instalacao i;
    return i;
}

void BM_ReservaEEncerra(benchmark::State& state) {
    const QString origem = Inst().arquivo(state.range(0));
    for (auto _ : state) {
        const QString gravado = ContadorGravado();
        const NumeroDecidido decidido{gravado, gravado, ProximoContadorNubrixel(gravado)};
        const NumeroReservado n =
            ReservaNumeroEnvio(ListaEnvio::Faturamento, origem, decidido, [&](const QString& c) {
                return EnvioPendente{c,
                                     QStringLiteral("SMHC") + c + QStringLiteral(".075"),
                                     QStringLiteral("SMHP") + c,
                                     origem,
                                     {}};
            });
        benchmark::DoNotOptimize(n.contador());
        EncerraEnvio();
    }
}

// The yardstick: the copy of the billing file into the outgoing folder.
void BM_CopiaParaEnvio(benchmark::State& state) {
    const QString origem = Inst().arquivo(state.range(0));
    const QString destino = DirOrig + QStringLiteral("SMHC.075");
    for (auto _ : state) {
        QFile::remove(destino);
        benchmark::DoNotOptimize(QFile::copy(origem, destino));
    }
}

// The record of a billing file naming `pdfs` PDFs of 50-character names: written and synced, then
// written whole again at each step of the send (the data file's call in flight, the data file
// confirmed, the zip's call in flight, the zip confirmed), each a synced writing of the whole record.
void RegistroComPDFs(benchmark::State& state) {
    const QString origem = Inst().arquivo(1);
    EnvioPendente e{
        QStringLiteral("042"), QStringLiteral("SMHC042.075"), QStringLiteral("SMHP042"), origem, {}};
    for (long long i = 0; i < state.range(0); ++i) {
        const QString nome =
            QStringLiteral("laudo-%1-").arg(i, 5, 10, QLatin1Char('0')).leftJustified(46, 'x') +
            QStringLiteral(".pdf");
        e.pdfs.append(
            {QStringLiteral("20261202000123001234567890112122026103000") + nome, nome, QByteArray(64, 'a')});
    }
    const QByteArray resumo = ResumoArquivo(origem);
    for (auto _ : state) {
        for (const EstadoEnvio estado :
             {EstadoEnvio::Reservado, EstadoEnvio::DadosEmCurso, EstadoEnvio::DadosConfirmados,
              EstadoEnvio::ZipEmCurso, EstadoEnvio::Confirmado}) {
            e.estado = estado;
            GuardaEnvioPendente(origem, e, resumo);
        }
        benchmark::DoNotOptimize(RegistroEnvioPendente());
        EncerraEnvio();
    }
}

void BM_RegistroComPDFs(benchmark::State& state) {
    RegistroComPDFs(state);
}

// The same with the disk's syncs left out: what the record costs the processor, its making (each
// PDF's line at each of the five steps), writing and reading back, apart from the disk's wait.
int SemSincronizar(int) {
    return 0;
}
void BM_RegistroComPDFsSemSync(benchmark::State& state) {
    const SincronizaDescritor antes = DefineSincronizacao(SemSincronizar);
    RegistroComPDFs(state);
    DefineSincronizacao(antes);
}

} // namespace

BENCHMARK(BM_RegistroComPDFs)->Arg(2)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroComPDFsSemSync)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiaParaEnvio)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReservaEEncerra)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
