// The external-file report's load of a complementary-care billing file of 1,000,000 lines
// (100,000 notes of 9 lines): the temporary rows written and the staging table filled, as the
// relation report needs them. The yardstick is the sqlite3 shell's ".import" of the same
// 1,000,000 rows (one per line, every column of the line table) into the same table of an
// empty provider database; the goal is a load within 1.3 times its time ("razao_import").
// The load runs at 100,000 lines too, so that its peak memory ("pico_MB") can be compared:
// it stays flat, whatever the length of the file.
#include "bench/ApoioBench.h"
#include "bench/ProgramaBench.h"

#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"
#include "program/reports/RelatorioArquivo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace zub;

namespace {

constexpr int kNotas = 100000;
constexpr int kLinhasPorNota = 9;
constexpr long long kLinhas = static_cast<long long>(kNotas) * (kLinhasPorNota + 1);

struct Instalacao {
    QTemporaryDir tmp;
    QString arquivo;       // the billing file
    QString arquivoDecimo; // its first tenth of the notes (100,000 lines)
    QString csv;           // the same rows for the sqlite3 shell
    QString modelo;        // an empty provider database, copied for every ".import"
    double segundosCarga = 0;

    Instalacao() {
        apoio_bench::InstalaPrestador(tmp.path() + QStringLiteral("/programa/"));
        if (!AbreBD())
            qFatal("abertura falhou");
        modelo = tmp.path() + QStringLiteral("/vazio.mdb");
        QFile::copy(ModeloPrestador(), modelo);
        arquivo = tmp.path() + QStringLiteral("/SMH00001.035");
        arquivoDecimo = tmp.path() + QStringLiteral("/SMH00002.035");
        csv = tmp.path() + QStringLiteral("/linhas.csv");
        gera(arquivo, kNotas, true);
        gera(arquivoDecimo, kNotas / 10, false);
    }

    void gera(const QString& destino, int notas, bool comCsv) {
        const long long linhas = static_cast<long long>(notas) * (kLinhasPorNota + 1);
        static const char* nomes[] = {"MARIA DA SILVA", "JOSE DOS SANTOS", "ANA PAULA OLIVEIRA",
                                      "JOAO PEREIRA", "FRANCISCO DE ASSIS SOUZA"};
        std::FILE* f = std::fopen(QFile::encodeName(destino).constData(), "wb");
        std::FILE* c =
            std::fopen(QFile::encodeName(comCsv ? csv : QStringLiteral("/dev/null")).constData(), "wb");
        std::fprintf(f, "SMH11222333000181%04d%05lld02000001%-45s\r\n", notas % 10000, linhas % 100000,
                     "PRESTADOR DO ARQUIVO");
        for (int n = 1; n <= notas; ++n) {
            std::fprintf(f, "0035%02d11222333000181%013d%09d02%02d26%05d\r\n", kLinhasPorNota, 15000 + n, 700,
                         n % 12 + 1, n % 100000);
            // The designativo's own row, as the shell would import it: sequence 0. (The empty
            // template has no PDF column: that one comes with the opening's upgrades.)
            std::fprintf(c, "1,%d,0,,,,,,,,0\n", n);
            for (int s = 1; s <= kLinhasPorNota; ++s) {
                const long long matricula = 1000000000000LL + n * 7LL + s % 3;
                const char* nome = nomes[(n + s) % 5];
                std::fprintf(f, "%02d%013lld01123456%02d%08d%05d%-43s\r\n", s, matricula, s % 28 + 1,
                             10101010 + s, s % 4 + 1, nome);
                std::fprintf(c, "1,%d,%d,%s,%lld,%d,1,123456,%d,%d,0\n", n, s, nome, matricula, s % 28 + 1,
                             10101010 + s, s % 4 + 1);
            }
        }
        std::fclose(f);
        std::fclose(c);
    }
};

Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

void BM_CargaRelacao(benchmark::State& s) {
    auto& inst = instalacao();
    const bool inteiro = s.range(0) == kLinhas;
    const QString& arquivo = inteiro ? inst.arquivo : inst.arquivoDecimo;
    double total = 0;
    for (auto _ : s) {
        s.PauseTiming();
        bdPrestador.executa(QStringLiteral("DELETE FROM NotaLan35 WHERE Tmp = 1"));
        bdPrestador.executa(QStringLiteral("DELETE FROM NotaDes WHERE Tmp = 1"));
        apoio_bench::ZeraPico();
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const relatorios::ResultadoCarga r = relatorios::ImportaArquivo(arquivo);
        total += double(t.nsecsElapsed()) / 1e9;
        if (r.fim != relatorios::FimCarga::Carregado)
            s.SkipWithError("a carga falhou");
    }
    if (inteiro)
        inst.segundosCarga = total / double(s.iterations());
    s.counters["linhas"] = double(s.range(0));
    s.counters["linhas_por_s"] =
        benchmark::Counter(double(s.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    s.counters["staging"] =
        bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM TempRelacao")).toDouble();
    s.counters["pico_MB"] = double(apoio_bench::LeStatus("VmHWM:")) / 1024.0;
}
BENCHMARK(BM_CargaRelacao)
    ->Arg(kLinhas / 10)
    ->Arg(kLinhas)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_Sqlite3Import(benchmark::State& s) {
    auto& inst = instalacao();
    const std::string banco = (inst.tmp.path() + QStringLiteral("/import.mdb")).toStdString();
    double total = 0;
    for (auto _ : s) {
        s.PauseTiming();
        QFile::remove(QString::fromStdString(banco));
        QFile::copy(inst.modelo, QString::fromStdString(banco));
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (apoio_bench::Executa({"sqlite3", banco, ".import --csv " + inst.csv.toStdString() + " NotaLan35"},
                                 "/dev/null") != 0)
            s.SkipWithError("sqlite3 .import falhou");
        total += double(t.nsecsElapsed()) / 1e9;
    }
    const double import = total / double(s.iterations());
    s.counters["linhas"] = double(kLinhas);
    if (inst.segundosCarga > 0)
        s.counters["razao_import"] = inst.segundosCarga / import;
}
BENCHMARK(BM_Sqlite3Import)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
