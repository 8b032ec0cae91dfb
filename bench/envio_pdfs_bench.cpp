// The preparation of a send of a billing file naming 2,000 PDFs (and 200): the conversion, which
// copies each PDF into the PDF work folder, the list of the copies and their zip; what the send does
// before its data file goes. With the wall time, the syncs the process asked of the disk per
// preparation (fsync, fdatasync, syncfs; counted whoever asks, Qt's own included): the copies are
// work files zipped and removed by the send, so their number must not add any.
// Run: envio_pdfs_bench [--benchmark_filter=...]
#include "bench/ProgramaBench.h"
#include "program/core/Globais.h"
#include "program/transmission/ArquivoNatural.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "program/transmission/tests/SincronizacoesContadas.h"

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
        caminhoPDF = tmp.path() + QStringLiteral("/pdf/");
        DirOrig = tmp.path() + QStringLiteral("/envio/");
        for (const QString* p : {&caminhoPDF, &pastaPDFTemp, &DirOrig})
            QDir().mkpath(*p);
        sTipoArquivoTransmissao = QStringLiteral("035");
    }
    // A ".035" billing file of one note whose lines name `pdfs` PDFs of 100 KB, made once.
    QString arquivo(long long pdfs) {
        const QString caminho = tmp.path() + QStringLiteral("/SMH%1.035").arg(pdfs, 5, 10, QLatin1Char('0'));
        if (QFile::exists(caminho))
            return caminho;
        QByteArray f = teste::CabecalhoTransmissao() + teste::NotaTransmissao();
        for (long long i = 0; i < pdfs; ++i) {
            const QByteArray pdf = "laudo-" + QByteArray::number(i) + ".pdf";
            f += teste::ExameTransmissao("01", "0000000012345", "FULANO", pdf);
            QFile p(caminhoPDF + QString::fromLatin1(pdf));
            if (!p.exists() && p.open(QIODevice::WriteOnly))
                p.write(QByteArray(100 * 1024, char('a' + i % 26)));
        }
        QFile a(caminho);
        if (a.open(QIODevice::WriteOnly))
            a.write(f);
        return caminho;
    }
};

Instalacao& Inst() {
    static Instalacao i;
    return i;
}

void BM_PreparaEnvioComPDFs(benchmark::State& state) {
    const QString origem = Inst().arquivo(state.range(0));
    const QString zip = DirOrig + QStringLiteral("SMHP0001");
    long long sincronizacoes = 0, copias = 0;
    for (auto _ : state) {
        teste::SincronizacoesContadas contadas;
        const PastasEnvio pastas = PreparaPastasEnvio();
        geraArquivoNatural(origem, pastas, QStringLiteral("SMH00123.035"), QStringLiteral("SMHD0001.035"));
        const QStringList arquivos = pastas.pdfs->arquivos();
        copias += arquivos.size();
        if (CompactaArquivos(*pastas.pdfs, arquivos, zip) != 0)
            state.SkipWithError("o zip falhou");
        sincronizacoes += contadas.total();
        QFile::remove(zip);
    }
    state.counters["pdfs"] = double(copias) / double(state.iterations());
    state.counters["sincronizacoes"] = double(sincronizacoes) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_PreparaEnvioComPDFs)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
