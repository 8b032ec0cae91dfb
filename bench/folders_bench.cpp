// Filling a billing folder: a provider database holding 50,000 consultation notes and 50,000
// hospital bills; the time from the folder's statement to its rows (the values the list
// window shows, each item's texts made when shown), against a bare SELECT of the same rows on
// the same connection (prepared, stepped to the end, nothing read), which runs first: each
// folder benchmark prints its ratio to it ("razao_select"; goal: within twice). The same rows
// made into complete items (key, tag, category and every column text) beside them show what
// making every text costs. The bills end on some 3,650 different days; one in ten has no end
// date.
#include "bench/ApoioBench.h"
#include "bench/ProgramaBench.h"
#include "plataforma/Texto.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"
#include "program/folders/Pastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zub;

namespace {

constexpr int kLinhas = 50000;

struct Instalacao {
    QTemporaryDir tmp;

    Instalacao() {
        const QString arquivo = apoio_bench::InstalaPrestador(tmp.path() + QStringLiteral("/programa/"));
        ConexaoAvulsa c(arquivo, false);
        c.executa(QStringLiteral("BEGIN"));
        for (int i = 1; i <= kLinhas; ++i) {
            // Stored out of order, so that the consultation folder's ordering has work to do.
            const int ano = 2000 + int((qint64(i) * 7919) % 27);
            const int mes = (i * 31) % 12 + 1;
            const int numero = int((qint64(i) * 104729) % 999) + 1;
            c.executa(QStringLiteral(
                          "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, ValorMatMed, "
                          "Transmitido, CtrDatAlt) VALUES (0, 25, ?, ?, ?, ?, 150.25, 10.5, ?, "
                          "'2026-12-12T10:30:00')"),
                      {ano, mes, numero, i, i % 3 == 0});
            c.executa(
                QStringLiteral(
                    "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, Matricula, Nome, "
                    "GuiaAtendimento, CID, Transmitido) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, 'A01', ?)"),
                {ano, mes, i, i % 28 + 1, i % 10 == 0 ? Valor() : Valor(QDate(2016, 1, 1).addDays(i % 3650)),
                 1234567890123.0 + i, QStringLiteral("Beneficiário Número %1").arg(i), i, i % 2 == 0});
        }
        c.executa(QStringLiteral("COMMIT"));
        c.fecha();
        if (!AbreBD())
            qFatal("abertura falhou");
    }
};

Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

const char* Pasta(int n) {
    return n == 0 ? "ConsultaMedica" : "ContaHospitalar";
}

// Seconds per run of the bare SELECT of each folder, for the ratios of the fills.
double g_selectPuro[2] = {0, 0};

// The ratio of a fill's mean seconds per run to the bare SELECT of the same folder.
void Razao(benchmark::State& s, double segundos) {
    const double puro = g_selectPuro[s.range(0)];
    if (puro > 0)
        s.counters["razao_select"] = segundos / double(s.iterations()) / puro;
}

// The floor: the same rows selected in the same order, stepped through and nothing built.
void BM_SelectPuro(benchmark::State& s) {
    instalacao();
    const char* sql =
        s.range(0) == 0
            ? "SELECT Lote, Ano, Mes, Numero, Transmitido FROM NotaDes WHERE TR = 25 AND Tmp = 0 "
              "ORDER BY Ano,Mes,Numero"
            : "SELECT Ano, Mes, Numero, Dia, DataFim, Matricula, Nome, GuiaAtendimento, CID, Transmitido "
              "FROM ContaHospitalar Ch WHERE Ch.Ano <> 0 AND Ch.Tmp = 0";
    sqlite3* db = wsPadrao.conexao();
    qsizetype n = 0;
    QElapsedTimer relogio;
    relogio.start();
    for (auto _ : s) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            s.SkipWithError("prepare falhou");
            break;
        }
        n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++n;
        sqlite3_finalize(st);
    }
    g_selectPuro[s.range(0)] = double(relogio.nsecsElapsed()) / 1e9 / double(s.iterations());
    if (n != kLinhas)
        s.SkipWithError("o SELECT não trouxe todas as linhas");
    s.SetItemsProcessed(s.iterations() * n);
    s.SetLabel(Pasta(int(s.range(0))));
}
BENCHMARK(BM_SelectPuro)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The folder's fill as its list window makes it: statement and rows.
void BM_LeItensPasta(benchmark::State& s) {
    instalacao();
    const QString pasta = QString::fromLatin1(Pasta(int(s.range(0))));
    sFiltroConsultaMedica.clear();
    sFiltroContaHospitalar.clear();
    qsizetype n = 0;
    int naoListadas = 0;
    QElapsedTimer relogio;
    relogio.start();
    for (auto _ : s) {
        const LinhasPasta linhas = LeLinhasPasta(pasta, naoListadas);
        n = linhas.conta();
        benchmark::DoNotOptimize(&linhas);
    }
    Razao(s, double(relogio.nsecsElapsed()) / 1e9);
    if (n != kLinhas)
        s.SkipWithError("a pasta não listou todas as linhas");
    s.SetItemsProcessed(s.iterations() * n);
    s.SetLabel(pasta.toStdString());
}
BENCHMARK(BM_LeItensPasta)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same rows made into complete items, every text of every row made.
void BM_LeItensPastaComTextos(benchmark::State& s) {
    instalacao();
    const QString pasta = QString::fromLatin1(Pasta(int(s.range(0))));
    sFiltroConsultaMedica.clear();
    sFiltroContaHospitalar.clear();
    qsizetype n = 0;
    QElapsedTimer relogio;
    relogio.start();
    for (auto _ : s) {
        const QList<ItemPasta> itens = LeItensPasta(pasta);
        n = itens.size();
        benchmark::DoNotOptimize(itens.constData());
    }
    Razao(s, double(relogio.nsecsElapsed()) / 1e9);
    if (n != kLinhas)
        s.SkipWithError("a pasta não listou todas as linhas");
    s.SetItemsProcessed(s.iterations() * n);
    s.SetLabel(pasta.toStdString());
}
BENCHMARK(BM_LeItensPastaComTextos)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same folders with a filter in force that every row passes: the bound conditions cost.
void BM_LeItensPastaComFiltro(benchmark::State& s) {
    instalacao();
    const QString E = QString(Chr128());
    sFiltroConsultaMedica = E + QStringLiteral("01/2000") + E + QStringLiteral("12/2030");
    sFiltroContaHospitalar = E + QStringLiteral("01/01/2000") + E + QStringLiteral("31/12/2030") + E + E +
                             QStringLiteral("*benef*");
    const QString pasta = QString::fromLatin1(Pasta(int(s.range(0))));
    qsizetype n = 0;
    int naoListadas = 0;
    QElapsedTimer relogio;
    relogio.start();
    for (auto _ : s) {
        const LinhasPasta linhas = LeLinhasPasta(pasta, naoListadas);
        n = linhas.conta();
        benchmark::DoNotOptimize(&linhas);
    }
    Razao(s, double(relogio.nsecsElapsed()) / 1e9);
    sFiltroConsultaMedica.clear();
    sFiltroContaHospitalar.clear();
    if (n != kLinhas)
        s.SkipWithError("a pasta não listou todas as linhas");
    s.SetItemsProcessed(s.iterations() * n);
    s.SetLabel(pasta.toStdString());
}
BENCHMARK(BM_LeItensPastaComFiltro)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
