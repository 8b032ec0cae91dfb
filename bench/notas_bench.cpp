// Note entry: the save of a consultation note of 30 lines through the note editing frame (one
// transaction: next Lote, header with its stamp, 30 bound inserts), against the same statements
// run bare on the same connection; and the consultation folder filled after 10,000 notes were
// saved through that same save, against a bare SELECT of the same rows.
#include "bench/ApoioBench.h"
#include "bench/ProgramaBench.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"
#include "program/folders/Pastas.h"
#include "program/notes/NotaConsulta.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zub;

namespace {

constexpr int kNotas = 10000;

NotaEmEdicao NotaDeTeste(int i, int linhas) {
    NotaEmEdicao n;
    n.mesAno = QStringLiteral("%1/%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(2000 + i % 27);
    n.numero = QString::number(i % 999 + 1);
    for (int l = 1; l <= linhas; ++l)
        n.linhas.adiciona(LinhaConsulta{QStringLiteral("Beneficiário %1").arg(l),
                                        QStringLiteral("1000000000017"), QString::number(l % 28 + 1)}
                              .colunas());
    return n;
}

struct Instalacao {
    QTemporaryDir tmp;

    Instalacao() {
        const QString pasta = tmp.path() + QStringLiteral("/programa/");
        apoio_bench::InstalaPrestador(pasta);
        if (!AbreBD())
            qFatal("abertura falhou");
        // The folder's notes, each saved as the header window saves it (three lines each).
        for (int i = 1; i <= kNotas; ++i) {
            NotaEmEdicao n = NotaDeTeste(i, 3);
            if (!GravaNota(TipoConsulta(), n).isEmpty())
                qFatal("gravação recusada");
        }
    }
};

Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

// Notes added by the save benchmarks go under record type 25 with other numbers; the folder
// benchmarks run first (registered first) and count exactly kNotas.
void BM_GravaNota30Linhas(benchmark::State& s) {
    instalacao();
    int i = 0;
    for (auto _ : s) {
        s.PauseTiming();
        NotaEmEdicao n = NotaDeTeste(++i, 30);
        s.ResumeTiming();
        if (!GravaNota(TipoConsulta(), n).isEmpty()) {
            s.SkipWithError("gravação recusada");
            break;
        }
    }
    s.SetItemsProcessed(s.iterations() * 31);
}

// The floor: the same statements, prepared once and bound on the same connection, in one
// transaction per note.
void BM_GravaNota30LinhasPuro(benchmark::State& s) {
    instalacao();
    sqlite3* db = wsPadrao.conexao();
    auto prepara = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            qFatal("prepare falhou: %s", sqlite3_errmsg(db));
        return st;
    };
    sqlite3_stmt* maximo = prepara("SELECT MAX(Lote) FROM NotaDes WHERE Tmp = 0 AND TR = 25");
    sqlite3_stmt* cabecalho = prepara(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, CtrDatAlt) VALUES (0, 25, ?, ?, ?, ?, ?)");
    sqlite3_stmt* linha = prepara(
        "INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Dia, Matricula, Nome) VALUES (0, ?, ?, ?, ?, ?)");
    int i = 0;
    for (auto _ : s) {
        ++i;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_step(maximo);
        const sqlite3_int64 lote = sqlite3_column_int64(maximo, 0) + 1;
        sqlite3_reset(maximo);
        sqlite3_bind_int(cabecalho, 1, 2000 + i % 27);
        sqlite3_bind_int(cabecalho, 2, i % 12 + 1);
        sqlite3_bind_int(cabecalho, 3, i % 999 + 1);
        sqlite3_bind_int64(cabecalho, 4, lote);
        sqlite3_bind_text(cabecalho, 5, "2026-12-12T10:30:00.000", -1, SQLITE_STATIC);
        sqlite3_step(cabecalho);
        sqlite3_reset(cabecalho);
        for (int l = 1; l <= 30; ++l) {
            const QByteArray nome = QStringLiteral("Beneficiário %1").arg(l).toUtf8();
            sqlite3_bind_int64(linha, 1, lote);
            sqlite3_bind_int(linha, 2, l);
            sqlite3_bind_int(linha, 3, l % 28 + 1);
            sqlite3_bind_int64(linha, 4, 1000000000017LL);
            sqlite3_bind_text(linha, 5, nome.constData(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(linha) != SQLITE_DONE) {
                s.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            sqlite3_reset(linha);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(maximo);
    sqlite3_finalize(cabecalho);
    sqlite3_finalize(linha);
    s.SetItemsProcessed(s.iterations() * 31);
}

// The consultation folder after the 10,000 saves: statement, rows, items.
void BM_AbrePastaConsultas(benchmark::State& s) {
    instalacao();
    sFiltroConsultaMedica.clear();
    qsizetype n = 0;
    for (auto _ : s) {
        const QList<ItemPasta> itens = LeItensPasta(QStringLiteral("ConsultaMedica"));
        n = itens.size();
        benchmark::DoNotOptimize(itens.constData());
    }
    if (n != kNotas)
        s.SkipWithError("a pasta não listou todas as notas");
    s.SetItemsProcessed(s.iterations() * n);
}

void BM_AbrePastaConsultasPuro(benchmark::State& s) {
    instalacao();
    sqlite3* db = wsPadrao.conexao();
    qsizetype n = 0;
    for (auto _ : s) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(
                db,
                "SELECT Lote, Ano, Mes, Numero, Transmitido FROM NotaDes WHERE TR = 25 AND Tmp = 0 "
                "ORDER BY Ano,Mes,Numero",
                -1, &st, nullptr) != SQLITE_OK) {
            s.SkipWithError("prepare falhou");
            break;
        }
        n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++n;
        sqlite3_finalize(st);
    }
    if (n != kNotas)
        s.SkipWithError("o SELECT não trouxe todas as notas");
    s.SetItemsProcessed(s.iterations() * n);
}

BENCHMARK(BM_AbrePastaConsultas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrePastaConsultasPuro)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GravaNota30Linhas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GravaNota30LinhasPuro)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
