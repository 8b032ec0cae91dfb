// Archiving a month out of a provider database: 30,000 sent notes (10,000 of each of the three
// kinds) with 3 lines each and 10,000 sent bills (half hospital, half ambulatory) with 3 fee lines,
// 3 expense lines and 1 service line each in June 2026, and as many rows again in July, which
// stay. ArquivaPeriodo of June (choice, archive file written, flushed and read back, deletes
// and the run's row in one transaction; the compaction that the window runs afterwards is not
// part of it) against the yardstick of the same run: bare SQL through sqlite3 that moves the
// same rows out in one transaction, each June row copied by INSERT INTO ... SELECT into a new
// database file beside it and then deleted. Both move the same rows from the database into a
// file flushed to disk; the yardstick has no text to format, no read-back and no per-note
// statements.
#include "bench/ApoioBench.h"
#include "bench/ProgramaBench.h"
#include "program/backup/Arquivamento.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ConexaoAvulsa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zub;

namespace {

constexpr int kNotasPorTipo = 10000; // per kind and month
constexpr int kContasPorTipo = 5000; // per kind and month
const QDate kInicio(2026, 6, 1), kFim(2026, 6, 30);
const int kTipos[3] = {25, 35, 55};

struct Instalacao {
    QTemporaryDir tmp;
    QString arquivo, semeado, pasta;

    Instalacao() {
        arquivo = apoio_bench::InstalaPrestador(tmp.path() + QStringLiteral("/programa/"));
        // Opened once: the upgrades add the columns the rows fill and the table of archivings.
        if (!AbreBD())
            qFatal("abertura falhou");
        FechaBancos();
        semeia();
        semeado = arquivo + QStringLiteral(".semeado");
        QFile::copy(arquivo, semeado);
        pasta = tmp.path() + QStringLiteral("/arquivos/");
        QDir().mkpath(pasta);
    }

    void semeia() {
        ConexaoAvulsa c(arquivo, false);
        c.executa(QStringLiteral("BEGIN"));
        const QString serie =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        const QString tres = QStringLiteral("(SELECT 1 AS s UNION ALL SELECT 2 UNION ALL SELECT 3)");
        for (int mes : {6, 7}) {
            for (int k = 0; k < 3; ++k) {
                const int tr = kTipos[k];
                // Lots numbered apart by month and kind.
                const int base = (mes - 6) * 100000 + k * 30000;
                c.executa(
                    serie.arg(kNotasPorTipo) +
                        QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, "
                                       "ValorMatMed, Transmitido, CtrDatAlt) SELECT 0, ?, 2026, ?, i, ? + i, "
                                       "150.25, 10.5, 1, '2026-08-01T10:30:00.000' FROM n"),
                    {tr, mes, base});
                c.executa(serie.arg(kNotasPorTipo) + QStringLiteral("INSERT INTO NotaLan%1").arg(tr) +
                              QStringLiteral(" (Tmp, Lote, Sequencia, Nome, Matricula, Dia, Transmitido) "
                                             "SELECT 0, ? + i, s, 'Beneficiário Número ' || i, "
                                             "1234567890123 + i, 1 + (i + s) % 28, 1 FROM n, ") +
                              tres,
                          {base});
            }
            for (const QString& tipo : {QStringLiteral("Hosp"), QStringLiteral("Ambu")}) {
                const QString conta = tipo == QLatin1String("Hosp") ? QStringLiteral("ContaHospitalar")
                                                                    : QStringLiteral("ContaAmbulatorial");
                c.executa(
                    serie.arg(kContasPorTipo) + QStringLiteral("INSERT INTO ") + conta +
                        QStringLiteral(" (Tmp, Ano, Mes, Numero, Dia, Nome, MotivoCobranca, CID, "
                                       "Transmitido) SELECT 0, 2026, ?, i, 1 + i % 28, 'Ana Ávila', 'A', "
                                       "'J18', 1 FROM n"),
                    {mes});
                c.executa(serie.arg(kContasPorTipo) + QStringLiteral("INSERT INTO Honorarios") + tipo +
                              QStringLiteral(" (Tmp, Ano, Mes, Numero, Sequencia, CodigoHonorario, Valor) "
                                             "SELECT 0, 2026, ?, i, s, '00010014', 80.5 FROM n, ") +
                              tres,
                          {mes});
                c.executa(serie.arg(kContasPorTipo) + QStringLiteral("INSERT INTO Despesas") + tipo +
                              QStringLiteral(" (Tmp, Ano, Mes, Numero, Folha, Sequencia, CodigoDespesa, "
                                             "BI_Labo, BI_Medi, BI_Apre, CGCCPF, unidadeMedida) SELECT 0, "
                                             "2026, ?, i, 1, s, '00000701', '123', '45678', '0012', "
                                             "'12345678000190', 'AMP' FROM n, ") +
                              tres,
                          {mes});
                c.executa(serie.arg(kContasPorTipo) + QStringLiteral("INSERT INTO Servicos") + tipo +
                              QStringLiteral(" (Tmp, Ano, Mes, Numero, Folha, Sequencia, CodigoServico) "
                                             "SELECT 0, 2026, ?, i, 1, 1, '00020001' FROM n"),
                          {mes});
            }
        }
        c.executa(QStringLiteral("COMMIT"));
    }

    // The seeded database again, and no archive left.
    void volta() const {
        QFile::remove(arquivo);
        QFile::copy(semeado, arquivo);
        QDir d(pasta);
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
            d.remove(f);
    }
};

Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

void BM_ArquivaPeriodo(benchmark::State& s) {
    auto& inst = instalacao();
    qint64 bytes = 0;
    for (auto _ : s) {
        s.PauseTiming();
        inst.volta();
        if (!AbreBD())
            s.SkipWithError("abertura falhou");
        s.ResumeTiming();
        const ResultadoArquivamento r = ArquivaPeriodo(kInicio, kFim, inst.pasta);
        s.PauseTiming();
        bytes = QFileInfo(r.arquivo).size();
        const ContadoresArquivamento& c = r.contadores;
        if (c.notas25 + c.notas35 + c.notas55 != 3 * kNotasPorTipo || c.honHos != 3 * kContasPorTipo)
            s.SkipWithError("o arquivamento não levou as linhas do mês");
        FechaBancos();
        s.ResumeTiming();
    }
    s.counters["arquivo_MB"] = double(bytes) / apoio_bench::MB;
}
BENCHMARK(BM_ArquivaPeriodo)->Unit(benchmark::kMillisecond)->Iterations(3);

// June's rows of every note and bill table, chosen as the archiving chooses them.
const char* const kEscolha =
    "CREATE TEMP TABLE lotes AS SELECT DISTINCT A.TR, A.Lote FROM NotaDes A JOIN NotaLan25 B ON B.Lote = "
    "A.Lote "
    "AND B.Tmp = 0 WHERE A.Tmp = 0 AND A.TR = 25 AND A.Transmitido <> 0 AND A.Ano * 10000 + A.Mes * 100 + "
    "B.Dia BETWEEN 20260601 "
    "AND "
    "20260630 UNION SELECT DISTINCT A.TR, A.Lote FROM NotaDes A JOIN NotaLan35 B ON B.Lote = A.Lote AND "
    "B.Tmp = "
    "0 WHERE A.Tmp = 0 AND A.TR = 35 AND A.Transmitido <> 0 AND A.Ano * 10000 + A.Mes * 100 + B.Dia BETWEEN "
    "20260601 AND 20260630 "
    "UNION SELECT DISTINCT A.TR, A.Lote FROM NotaDes A JOIN NotaLan55 B ON B.Lote = A.Lote AND B.Tmp = 0 "
    "WHERE "
    "A.Tmp = 0 AND A.TR = 55 AND A.Transmitido <> 0 AND A.Ano * 10000 + A.Mes * 100 + B.Dia BETWEEN 20260601 "
    "AND 20260630;"
    "CREATE TEMP TABLE hos AS SELECT DISTINCT Ano, Mes, Numero FROM ContaHospitalar WHERE Tmp = 0 AND "
    "Transmitido <> 0 AND "
    "Ano * 10000 + Mes * 100 + Dia BETWEEN 20260601 AND 20260630;"
    "CREATE TEMP TABLE amb AS SELECT DISTINCT Ano, Mes, Numero FROM ContaAmbulatorial WHERE Tmp = 0 AND "
    "Transmitido <> 0 AND "
    "Ano * 10000 + Mes * 100 + Dia BETWEEN 20260601 AND 20260630;";

// Copies (into the attached "arq") and then deletes the chosen rows of `tabela`.
std::string Move(const std::string& tabela, const std::string& condicao) {
    return "CREATE TABLE arq." + tabela + " AS SELECT * FROM main." + tabela + " WHERE Tmp = 0 AND " +
           condicao + "; DELETE FROM main." + tabela + " WHERE Tmp = 0 AND " + condicao + ";";
}

// Runs `sql` on `db`; the error's text, empty when it ran.
std::string Executa(sqlite3* db, const std::string& sql) {
    char* erro = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &erro) == SQLITE_OK)
        return {};
    const std::string t = erro ? erro : "sqlite3_exec";
    sqlite3_free(erro);
    return t;
}

void BM_SqlPuro(benchmark::State& s) {
    auto& inst = instalacao();
    std::string mover = kEscolha;
    mover +=
        "CREATE TABLE arq.NotaDes AS SELECT * FROM main.NotaDes WHERE Tmp = 0 AND (TR, Lote) IN (SELECT TR, "
        "Lote FROM lotes); DELETE FROM main.NotaDes WHERE Tmp = 0 AND (TR, Lote) IN (SELECT TR, Lote FROM "
        "lotes);";
    for (const char* tr : {"25", "35", "55"})
        mover += Move(std::string("NotaLan") + tr,
                      std::string("Lote IN (SELECT Lote FROM lotes WHERE TR = ") + tr + ")");
    for (const char* k : {"Hosp", "Ambu"}) {
        const std::string chaves = std::string("(Ano, Mes, Numero) IN (SELECT Ano, Mes, Numero FROM ") +
                                   (k[0] == 'H' ? "hos" : "amb") + ")";
        mover += Move(k[0] == 'H' ? "ContaHospitalar" : "ContaAmbulatorial", chaves);
        for (const char* t : {"Honorarios", "Despesas", "Servicos"})
            mover += Move(std::string(t) + k, chaves);
    }
    const QByteArray destino = QFile::encodeName(inst.pasta + QStringLiteral("arquivo.db"));
    for (auto _ : s) {
        s.PauseTiming();
        inst.volta();
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(inst.arquivo).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        s.ResumeTiming();
        std::string erro = Executa(db, "ATTACH DATABASE '" + destino.toStdString() + "' AS arq; BEGIN;");
        if (erro.empty())
            erro = Executa(db, mover);
        if (erro.empty())
            erro = Executa(db, "COMMIT; DETACH DATABASE arq;");
        s.PauseTiming();
        sqlite3_close(db);
        if (erro.empty()) {
            ConexaoAvulsa arq(inst.pasta + QStringLiteral("arquivo.db"), false, true);
            if (arq.linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM NotaDes) + (SELECT COUNT(*) FROM "
                                          "HonorariosHosp)"))
                    .value(0)
                    .value(0) != QString::number(3 * kNotasPorTipo + 3 * kContasPorTipo))
                erro = "o SQL não levou as linhas do mês";
        }
        s.ResumeTiming();
        if (!erro.empty()) {
            s.SkipWithError(erro.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SqlPuro)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
