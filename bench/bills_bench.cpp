// Saving a bill: a new hospital bill of 99 fee lines, 10 expense sheets (250 lines) and 10
// service sheets (230 lines) written by the bill save (checks of its own excluded: header
// insert with its change stamp, every line from its list texts, one transaction), against the
// bare statements: the same 580 rows inserted with prepared, bound SQLite statements in one
// transaction. Each iteration removes the bill again, outside the timing.
#include "bench/ApoioBench.h"
#include "bench/ProgramaBench.h"
#include "plataforma/Regional.h"
#include "program/bills/GravaConta.h"
#include "program/core/Caminhos.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zub;

namespace {

constexpr int kHonorarios = 99;
constexpr int kDespesas = 10 * 25;
constexpr int kServicos = 10 * 23;

// The temporary folder holding the installed program and its provider database. Both benchmarks of
// this file share it.
struct Instalacao {
    QTemporaryDir tmp;

    // Installs a provider under the temporary folder and opens the databases there. A failed
    // opening stops the whole run through qFatal, since neither benchmark can write without them.
    Instalacao() {
        const QString pasta = tmp.path() + QStringLiteral("/programa/");
        apoio_bench::InstalaPrestador(pasta);
        if (!AbreBD())
            qFatal("abertura falhou");
    }
};

// The function-local static builds the installation on the first call only, so the second
// benchmark reuses the same folder and database. QTemporaryDir removes the folder when the static
// is destroyed at exit.
Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

// Dates are given as text in the regional format, the form the bill's list texts take. The raw
// statements write the literal '2026-10-01' instead.
QString D(int dia) {
    return regional().formataData(QDate(2026, 10, dia));
}

Conta ContaGrande() {
    Conta c(0, true);
    CabecalhoConta& h = c.cabecalho;
    h.numero = QStringLiteral("1");
    h.guia = QStringLiteral("260101");
    h.cid = QStringLiteral("J18");
    h.matricula = QStringLiteral("1234567890123");
    h.nome = QStringLiteral("Maria da Silva");
    h.motivoTexto = QStringLiteral("1 - Internação");
    h.inicio = {D(1), true, QDate(2026, 10, 1)};
    h.fim = {D(28), true, QDate(2026, 10, 28)};
    c.alterada = true;
    ListaLinhasConta& f = c.lista(ListaConta::Honorarios);
    ListaLinhasConta& d = c.lista(ListaConta::Despesas);
    ListaLinhasConta& s = c.lista(ListaConta::Servicos);
    for (ListaLinhasConta* l : {&f, &d, &s})
        l->defineCarregada(true);
    for (int i = 0; i < kHonorarios; ++i)
        f.adiciona({f.proximaPosicao(), D(1 + i % 28), QStringLiteral("1"), QStringLiteral("2"),
                    QStringLiteral("00000701"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("00"),
                    QStringLiteral("01"), QStringLiteral("00"), QStringLiteral("1.234,56")});
    for (int i = 0; i < kDespesas; ++i)
        d.adiciona({d.proximaPosicao(), D(1 + i % 28), QStringLiteral("00000701"), QString(),
                    QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("12,50"), QStringLiteral("00"),
                    QStringLiteral("123456789ABC"), QStringLiteral("12")});
    for (int i = 0; i < kServicos; ++i)
        s.adiciona({s.proximaPosicao(), D(1 + i % 28), QStringLiteral("00000701"),
                    QStringLiteral("11.222.333/0001-81"), QStringLiteral("1"), QStringLiteral("1"),
                    QStringLiteral("7,00"), QStringLiteral("00")});
    return c;
}

// Empties the header table and the three line tables, so every save starts without this bill and
// the count in Linhas sees only the rows of the latest write.
void Apaga() {
    for (const char* t : {"ContaHospitalar", "HonorariosHosp", "DespesasHosp", "ServicosHosp"})
        bdPrestador.executa(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
}

// Sums the rows of the three line tables in one query. The header row is not counted, which is why
// the items add 1.
int Linhas() {
    return int(bdPrestador
                   .escalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM HonorariosHosp) + (SELECT COUNT(*) "
                                           "FROM DespesasHosp) + (SELECT COUNT(*) FROM ServicosHosp)"))
                   .toLongLong());
}

void BM_GravaConta(benchmark::State& s) {
    instalacao();
    // The model is built once. Each iteration saves a copy of it made while timing is paused, so
    // only the save itself is measured.
    const Conta modelo = ContaGrande();
    int n = 0;
    for (auto _ : s) {
        s.PauseTiming();
        Apaga();
        Conta c = modelo;
        s.ResumeTiming();
        // A non-empty result is taken as a refusal, which ends the loop early.
        if (!GravaConta(c, {2, 1}).isEmpty()) {
            s.SkipWithError("a conta foi recusada");
            break;
        }
        s.PauseTiming();
        // Counting runs untimed, and only the count of the final iteration is checked after the
        // loop.
        n = Linhas();
        s.ResumeTiming();
    }
    if (n != kHonorarios + kDespesas + kServicos)
        s.SkipWithError("a conta não gravou todas as linhas");
    // 99 + 250 + 230 line rows plus the header row give 580 items per iteration.
    s.SetItemsProcessed(s.iterations() * (n + 1));
}
BENCHMARK(BM_GravaConta)->Unit(benchmark::kMillisecond);

// The floor: the same rows by prepared statements, values bound, one transaction.
void BM_ComandosPuros(benchmark::State& s) {
    instalacao();
    sqlite3* db = wsPadrao.conexao();
    // Preparing happens inside the timed loop, so the raw figure includes compiling each of the
    // four statements every iteration. A failed prepare aborts the process.
    const auto prepara = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            qFatal("prepare: %s", sqlite3_errmsg(db));
        return st;
    };
    int n = 0;
    for (auto _ : s) {
        s.PauseTiming();
        Apaga();
        s.ResumeTiming();
        // The explicit BEGIN and COMMIT put all 580 rows in one transaction instead of one per
        // insert. Return codes of exec and step are not checked here; the row count after the loop
        // is what confirms the inserts.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* cab = prepara(
            "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, Matricula, Nome, "
            "TipoEntidade, CrmCro, "
            "GuiaAtendimento, CID, MotivoCobranca, Transmitido, CtrDatAlt) VALUES (0, 2026, 10, 1, 1, "
            "'2026-10-28', "
            "1234567890123, 'Maria da Silva', 2, 1, 260101, 'J18', '1', 0, '2026-12-12T10:30:00.000')");
        sqlite3_step(cab);
        sqlite3_finalize(cab);
        sqlite3_stmt* h =
            prepara("INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, "
                    "CodigoHonorario, Dias, Valor, OcorrDia, CGCCPF, Auxiliar, ViasAcesso, Urgencia) "
                    "VALUES (0, 2026, 10, 1, ?, '2026-10-01', '00000701', 1, 1234.56, 2, "
                    "11222333000181, 0, 1, 0)");
        // Only the Sequencia parameter changes per row. sqlite3_reset keeps the earlier binding,
        // and each new bind replaces it before the next step.
        for (int i = 1; i <= kHonorarios; ++i) {
            sqlite3_bind_int(h, 1, i);
            sqlite3_step(h);
            sqlite3_reset(h);
        }
        sqlite3_finalize(h);
        sqlite3_stmt* d =
            prepara("INSERT INTO DespesasHosp (Tmp, Ano, Mes, Numero, Sequencia, Folha, DataInicio, "
                    "CodigoDespesa, Dias, Valor, OcorrDia, unidadeMedida, BI_Labo, BI_Medi, BI_Apre, "
                    "CGCCPF, Urgencia) VALUES (0, 2026, 10, 1, ?, ?, '2026-10-01', '00000701', 1, 12.5, "
                    "3, '12', '123', '45678', '9ABC', '', 0)");
        for (int i = 0; i < kDespesas; ++i) {
            sqlite3_bind_int(d, 1, i % 25 + 1);
            sqlite3_bind_int(d, 2, i / 25 + 1);
            sqlite3_step(d);
            sqlite3_reset(d);
        }
        sqlite3_finalize(d);
        sqlite3_stmt* sv =
            prepara("INSERT INTO ServicosHosp (Tmp, Ano, Mes, Numero, Sequencia, Folha, DataInicio, "
                    "CodigoServico, Dias, Valor, OcorrDia, CGCCPF, Urgencia) VALUES (0, 2026, 10, 1, ?, "
                    "?, '2026-10-01', '00000701', 1, 7, 1, 11222333000181, 0)");
        for (int i = 0; i < kServicos; ++i) {
            sqlite3_bind_int(sv, 1, i % 23 + 1);
            sqlite3_bind_int(sv, 2, i / 23 + 1);
            sqlite3_step(sv);
            sqlite3_reset(sv);
        }
        sqlite3_finalize(sv);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        s.PauseTiming();
        n = Linhas();
        s.ResumeTiming();
    }
    if (n != kHonorarios + kDespesas + kServicos)
        s.SkipWithError("os comandos não gravaram todas as linhas");
    s.SetItemsProcessed(s.iterations() * (n + 1));
}
BENCHMARK(BM_ComandosPuros)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
