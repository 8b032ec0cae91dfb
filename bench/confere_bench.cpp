// The restore's check of the texts the billing files carry (DiferencaTextos) over a provider
// database of 200,000 note lines and 100,000 bills (half hospital, half ambulatory) with five
// lines each, every text sound (accents included), against a bare SELECT of the same columns
// that only reads each value's bytes.
#include "bench/ApoioBench.h"
#include "bench/ProgramaBench.h"
#include "program/backup/ConfereBanco.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ConexaoAvulsa.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zub;

namespace {

// The two note tables together hold the 200,000 note lines.
constexpr int kNotas = 100000; // lines of each of NotaLan25 and NotaLan35
// Each bill gets one fee line, three expense lines and one service line, five in all, so each kind
// adds 250,000 lines.
constexpr int kContas = 50000; // bills of each kind

// Built once by the static in instalacao, so the data is written a single time and both benchmarks
// read the same database file.
struct Instalacao {
    QTemporaryDir tmp;
    QString arquivo;

    Instalacao() {
        // Keeps the path of the provider database returned by the installation. Each benchmark
        // opens its own connection to it.
        arquivo = apoio_bench::InstalaPrestador(tmp.path() + QStringLiteral("/programa/"));
        // Opened once: the upgrades add the columns the rows fill.
        if (!AbreBD())
            qFatal("abertura falhou");
        // The program's connections are closed. The rows are then written through a separate
        // connection inside one transaction that ends at the COMMIT below.
        FechaBancos();
        ConexaoAvulsa c(arquivo, false);
        c.executa(QStringLiteral("BEGIN"));
        // A recursive series from 1 up to the given bound, prefixed to each INSERT ... SELECT.
        // With 100000 it yields i = 1 through 100000, one row per value.
        const QString serie =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        // Lote is i, and the name and number carry i, so every row differs. The names hold
        // accented letters.
        c.executa(serie.arg(kNotas) +
                  QStringLiteral("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) "
                                 "SELECT 0, i, 1, 'Beneficiário Número ' || i, 1234567890123 + i, 1 FROM n"));
        c.executa(
            serie.arg(kNotas) +
            QStringLiteral("INSERT INTO NotaLan35 (Tmp, Lote, Sequencia, Nome, Matricula, Dia, arquivoPDF) "
                           "SELECT 0, i, 1, 'JOSÉ DA CONCEIÇÃO ' || i, 1234567890123 + i, 1, "
                           "'laudo ' || i || '.pdf' FROM n"));
        for (const QString& tipo : {QStringLiteral("Hosp"), QStringLiteral("Ambu")}) {
            // Only the bill table's name changes form with the kind. The line tables take the
            // suffix directly, as in HonorariosHosp or ServicosAmbu.
            const QString conta = tipo == QLatin1String("Hosp") ? QStringLiteral("ContaHospitalar")
                                                                : QStringLiteral("ContaAmbulatorial");
            c.executa(serie.arg(kContas) + QStringLiteral("INSERT INTO ") + conta +
                      QStringLiteral(" (Tmp, Ano, Mes, Numero, Dia, Nome, MotivoCobranca, CID) "
                                     "SELECT 0, 2026, 12, i, 1, 'Ana Ávila', 'A', 'J18' FROM n"));
            c.executa(serie.arg(kContas) + QStringLiteral("INSERT INTO Honorarios") + tipo +
                      QStringLiteral(" (Tmp, Ano, Mes, Numero, Sequencia, CodigoHonorario) "
                                     "SELECT 0, 2026, 12, i, 1, '00010014' FROM n"));
            c.executa(serie.arg(kContas) + QStringLiteral("INSERT INTO Despesas") + tipo +
                      QStringLiteral(" (Tmp, Ano, Mes, Numero, Folha, Sequencia, CodigoDespesa, BI_Labo, "
                                     "BI_Medi, BI_Apre, CGCCPF, unidadeMedida) SELECT 0, 2026, 12, i, 1, s, "
                                     "'00000701', '123', '45678', '0012', '12345678000190', 'AMP' FROM n, "
                                     "(SELECT 1 AS s UNION ALL SELECT 2 UNION ALL SELECT 3)"));
            c.executa(serie.arg(kContas) + QStringLiteral("INSERT INTO Servicos") + tipo +
                      QStringLiteral(" (Tmp, Ano, Mes, Numero, Folha, Sequencia, CodigoServico) "
                                     "SELECT 0, 2026, 12, i, 1, 1, '00020001' FROM n"));
        }
        c.executa(QStringLiteral("COMMIT"));
    }
};

Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

void BM_DiferencaTextos(benchmark::State& s) {
    auto& inst = instalacao();
    // The connection is opened once, outside the timed loop.
    ConexaoAvulsa c(inst.arquivo, false, true);
    for (auto _ : s) {
        // An empty result means every text passed. A refusal marks the run as failed but does not
        // stop the loop.
        if (!DiferencaTextos(c).isEmpty())
            s.SkipWithError("um texto são foi recusado");
    }
}
BENCHMARK(BM_DiferencaTextos)->Unit(benchmark::kMillisecond);

// The yardstick: the same columns of the same tables, each value's bytes read and nothing more.
void BM_SelectPuro(benchmark::State& s) {
    auto& inst = instalacao();
    ConexaoAvulsa c(inst.arquivo, false, true);
    // Prestador and NotaLan55 are read too, though this setup inserts no rows into NotaLan55.
    const char* consultas[] = {
        "SELECT rowid, Nome FROM Prestador",
        "SELECT rowid, Nome FROM NotaLan25",
        "SELECT rowid, Nome, arquivoPDF FROM NotaLan35",
        "SELECT rowid, Nome FROM NotaLan55",
    };
    QList<QByteArray> todas;
    for (const char* q : consultas)
        todas << QByteArray(q);
    for (const char* tipo : {"Hosp", "Ambu"}) {
        const QByteArray t(tipo);
        // "Hosp" selects ContaHospitalar and "Ambu" selects ContaAmbulatorial. The other tables
        // append the suffix unchanged.
        todas << "SELECT rowid, MotivoCobranca, CID FROM Conta" +
                     QByteArray(t == "Hosp" ? "Hospitalar" : "Ambulatorial");
        todas << "SELECT rowid, CodigoHonorario FROM Honorarios" + t;
        todas
            << "SELECT rowid, CodigoDespesa, BI_Labo, BI_Medi, BI_Apre, CGCCPF, unidadeMedida FROM Despesas" +
                   t;
        todas << "SELECT rowid, CodigoServico FROM Servicos" + t;
    }
    for (auto _ : s) {
        qint64 bytes = 0;
        for (const QByteArray& q : todas) {
            sqlite3_stmt* st = nullptr;
            // Each query is prepared again every iteration, so compiling it is part of the time. A
            // failed prepare ends the benchmark.
            if (sqlite3_prepare_v2(c.conexao(), q.constData(), int(q.size()), &st, nullptr) != SQLITE_OK) {
                s.SkipWithError("consulta recusada");
                return;
            }
            const int n = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                // Column 0 is the rowid and is skipped. Asking for the blob before its size gives
                // the stored bytes without a conversion to text, so only reading is measured.
                for (int i = 1; i < n; ++i) {
                    sqlite3_column_blob(st, i);
                    bytes += sqlite3_column_bytes(st, i);
                }
            }
            sqlite3_finalize(st);
        }
        // Keeps the sum alive so the reads are not optimised away.
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_SelectPuro)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
