// The delivered files and the disease-code list read line by line: a list of codes and a
// units table of 10 MB and of 100 MB, each read whole through the same readers as the
// import and the new databases use. The peak resident size while each is read ("pico_MB",
// above what was resident before) must not grow with the file: ten times the file, the same
// peak.
//
// The disease-code import of the reference-table tools (both readings, the table replaced in
// the provider database) of a list of 200,000 and of 2,000,000 lines, against the sqlite3
// shell's ".import" of the same 200,000 lines into a fresh table (process start included): the
// shell's run prints the ratio of the two ("razao_import"); goal: within 4 times the shell's
// time, and the peak memory of the import the same for ten times the lines.
#include "bench/ApoioBench.h"
#include "bench/DialogosBench.h"
#include "bench/ProgramaBench.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Entrega.h"
#include "program/tables/ImportaCID.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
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

// An environment variable set while a benchmark runs and put back as it was after it, so that
// the benchmarks after it (the disease-code import opening a provider database) find the
// delivered files where a run of their own would.
class VariavelDoBench {
public:
    VariavelDoBench(const char* nome, const QString& valor)
        : m_nome(nome), m_tinha(qEnvironmentVariableIsSet(nome)), m_antes(qgetenv(nome)) {
        qputenv(nome, QFile::encodeName(valor));
    }
    ~VariavelDoBench() {
        if (m_tinha)
            qputenv(m_nome, m_antes);
        else
            qunsetenv(m_nome);
    }
    VariavelDoBench(const VariavelDoBench&) = delete;
    VariavelDoBench& operator=(const VariavelDoBench&) = delete;

private:
    const char* m_nome;
    bool m_tinha;
    QByteArray m_antes;
};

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
    const VariavelDoBench programa("ZUBWIN_HOME", Pasta().path() + QStringLiteral("/programa/"));
    const QString pasta = Pasta().path() + QStringLiteral("/entrega%1").arg(s.range(0));
    QDir().mkpath(pasta);
    const VariavelDoBench entrega("ZUBWIN_ENTREGA", pasta);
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

// 200,000 codes, each line a new one until they repeat (every line written by the import of
// the list of 200,000 lines; the same codes ten times over in the list of 2,000,000).
QByteArray LinhaCIDImportada(long long i) {
    const long long n = i % 200000;
    return QByteArray(1, char('A' + n % 26)) + QByteArray::number(n / 26).rightJustified(5, '0') +
           ";Descri\xE7\xE3o da doen\xE7"
           "a n\xFAmero " +
           QByteArray::number(i) + "\r\n";
}

// A list of `linhas` lines of LinhaCIDImportada.
QString ListaDeLinhas(long long linhas) {
    const QString caminho = Pasta().path() + QStringLiteral("/lista%1.txt").arg(linhas);
    if (QFile::exists(caminho))
        return caminho;
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        std::exit(1);
    QByteArray bloco;
    for (long long i = 0; i < linhas; ++i) {
        bloco += LinhaCIDImportada(i);
        if (bloco.size() > (1 << 20)) {
            f.write(bloco);
            bloco.clear();
        }
    }
    f.write(bloco);
    return caminho;
}

// The import's seconds for 200,000 lines, measured before the shell's run.
double segundosImportacaoCID = 0;

void BM_ImportaCID(benchmark::State& s) {
    static const bool instalado = [] {
        apoio_bench::InstalaPrestador(Pasta().path() + QStringLiteral("/programa/"));
        defineDialogos(std::make_shared<apoio_bench::DialogosMudos>(true));
        return AbreBD();
    }();
    if (!instalado) {
        s.SkipWithError("abertura falhou");
        return;
    }
    const QString lista = ListaDeLinhas(s.range(0));
    long long pico = 0;
    double total = 0;
    qint64 importados = 0;
    for (auto _ : s) {
        const long long antes = apoio_bench::LeStatus("VmRSS:");
        apoio_bench::ZeraPico();
        QElapsedTimer t;
        t.start();
        ImportacaoCID imp;
        imp.executa(lista);
        importados = imp.importados();
        total += double(t.nsecsElapsed()) / 1e9;
        pico = std::max(pico, apoio_bench::LeStatus("VmHWM:") - antes);
    }
    if (importados != std::min<long long>(s.range(0), 200000))
        s.SkipWithError(qPrintable(QStringLiteral("importou %1").arg(importados)));
    if (s.range(0) == 200000)
        segundosImportacaoCID = total / double(s.iterations());
    s.counters["pico_MB"] = double(pico) / 1024.0;
    s.SetItemsProcessed(s.iterations() * s.range(0));
}

// The floor: the sqlite3 shell importing the same 200,000 lines into a fresh table.
void BM_Sqlite3ImportCID(benchmark::State& s) {
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        s.SkipWithError("o programa sqlite3 não está instalado (pacote sqlite3, scripts/install-deps.sh)");
        return;
    }
    const QString lista = ListaDeLinhas(s.range(0));
    const QString banco = Pasta().path() + QStringLiteral("/shell.db");
    double total = 0;
    for (auto _ : s) {
        s.PauseTiming();
        QFile::remove(banco);
        QProcess cria;
        cria.start(QStringLiteral("sqlite3"),
                   {banco, QStringLiteral("CREATE TABLE CodCID (CodCID TEXT, Descricao TEXT)")});
        cria.waitForFinished(-1);
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".mode csv"),
                                            QStringLiteral("-cmd"), QStringLiteral(".separator ;"), banco,
                                            QStringLiteral(".import ") + lista + QStringLiteral(" CodCID")});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            s.SkipWithError("sqlite3 falhou");
            break;
        }
        total += double(t.nsecsElapsed()) / 1e9;
    }
    s.SetItemsProcessed(s.iterations() * s.range(0));
    if (segundosImportacaoCID > 0 && total > 0)
        s.counters["razao_import"] = segundosImportacaoCID / (total / double(s.iterations()));
}

BENCHMARK(BM_LeituraCID)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LeituraUnidades)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportaCID)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3ImportCID)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
