// The delivered files and the disease-code list read line by line: a list of codes and a
// units table of 10 MB and of 100 MB, each read whole through the same readers as the
// import and the new databases use. The peak resident size while each is read ("pico_MB",
// above what was resident before) must not grow with the file: ten times the file, the same
// peak.
#include "bench/ApoioBench.h"
#include "program/core/bd/Entrega.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zub;

namespace {

QTemporaryDir& Pasta() {
    static QTemporaryDir d;
    return d;
}

// A file of about `megabytes` MB made of `linha(i)` lines.
QString Arquivo(const QString& nome, long long megabytes, const std::function<QByteArray(long long)>& linha,
                const QByteArray& cabecalho = {}) {
    const QString caminho = Pasta().path() + QLatin1Char('/') + nome;
    if (QFile::exists(caminho))
        return caminho;
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        std::exit(1);
    f.write(cabecalho);
    QByteArray bloco;
    long long i = 0;
    while (f.size() + bloco.size() < megabytes * apoio_bench::MB) {
        bloco += linha(i++);
        if (bloco.size() > (1 << 20)) {
            f.write(bloco);
            bloco.clear();
        }
    }
    f.write(bloco);
    return caminho;
}

QByteArray LinhaCID(long long i) {
    // 26,000 codes, then the same again (as a list joined many times over).
    const long long n = i % 26000;
    return QByteArray(1, char('A' + n / 1000)) + QByteArray::number(n % 1000 / 10).rightJustified(2, '0') +
           QByteArray::number(n % 10) +
           ";Descri\xE7\xE3o da doen\xE7"
           "a n\xFAmero " +
           QByteArray::number(i) + "\r\n";
}

void BM_LeituraCID(benchmark::State& s) {
    const QString c = Arquivo(QStringLiteral("cid%1.txt").arg(s.range(0)), s.range(0), LinhaCID);
    long long pico = 0;
    for (auto _ : s) {
        const long long antes = apoio_bench::LeStatus("VmRSS:");
        apoio_bench::ZeraPico();
        LeitorLinhas leitor(c);
        qint64 codigos = 0;
        const LeituraCID l = LeArquivoCID(leitor, 10, [&](const QString&) { return ++codigos > 0; });
        benchmark::DoNotOptimize(l.linhasLidas);
        pico = std::max(pico, apoio_bench::LeStatus("VmHWM:") - antes);
    }
    s.counters["pico_MB"] = double(pico) / 1024.0;
    s.counters["arquivo_MB"] = double(s.range(0));
}

void BM_LeituraUnidades(benchmark::State& s) {
    qputenv("ZUBWIN_HOME", QFile::encodeName(Pasta().path() + QStringLiteral("/programa/")));
    const QString pasta = Pasta().path() + QStringLiteral("/entrega%1").arg(s.range(0));
    QDir().mkpath(pasta);
    qputenv("ZUBWIN_ENTREGA", QFile::encodeName(pasta));
    Arquivo(
        QStringLiteral("entrega%1/UnidadeMedida.csv").arg(s.range(0)), s.range(0),
        [](long long i) {
            return QByteArray::number(i).rightJustified(9, '0') + ";Unidade n\xFAmero " +
                   QByteArray::number(i) + ";U" + QByteArray::number(i % 1000) + "\r\n";
        },
        "codigoUnidade;descricaoUnidade;abreviacaoUnidade\r\n");
    long long pico = 0;
    for (auto _ : s) {
        const long long antes = apoio_bench::LeStatus("VmRSS:");
        apoio_bench::ZeraPico();
        qint64 linhas = 0;
        LeTabelaEntrega(QStringLiteral("UnidadeMedida.csv"),
                        {{QStringLiteral("codigoUnidade")},
                         {QStringLiteral("descricaoUnidade")},
                         {QStringLiteral("abreviacaoUnidade")}},
                        [&](const QStringList&) { ++linhas; });
        benchmark::DoNotOptimize(linhas);
        pico = std::max(pico, apoio_bench::LeStatus("VmHWM:") - antes);
    }
    s.counters["pico_MB"] = double(pico) / 1024.0;
    s.counters["arquivo_MB"] = double(s.range(0));
}

BENCHMARK(BM_LeituraCID)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LeituraUnidades)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
