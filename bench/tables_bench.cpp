// The Brasíndice import from its dBase tables (BM_ImportaBrasindiceDbf): 100,000 records over the
// six tables, the descriptions in UTF-8 under a driver byte that names no code page, so that their
// text is weighed before any row is stored; its CPU time ("cpu_s") and wall-clock time, to be read
// beside the same run of an earlier version (or its instructions under callgrind:
// `valgrind --tool=callgrind build/ci/bin/tables_bench --benchmark_filter=Dbf`).
//
// The Brasíndice import from text exports: 100,000 lines (three files, each code new) loaded into
// AbaMedi, AbaApre and AbaPrecSol of an empty provider database, against the sqlite3 shell's
// ".import" of the same lines into one table of eight text columns (the floor: parse and insert
// each row once, process start included). The shell's run prints the ratios of the two, of the
// wall-clock time ("razao_import") and of the CPU time (the import's process against the shell's,
// "razao_cpu"); goal: the import within 1.3 times the shell's time.
//
// The same import of a common Windows-1252 export (BM_ImportaBrasindiceTextoComum), of the same
// shape and size, its descriptions joining "fita adesiva" and other small words by a no-break
// space, as a web page leaves them, beside ordinary accented words: its bytes decide it.
// "dicionario" counts 1 where the spelling dictionary was asked for in the process (its import the
// first), "consultadas" the words it looked up.
#include "bench/ApoioBench.h"
#include "bench/CpuBench.h"
#include "bench/DialogosBench.h"
#include "bench/ProgramaBench.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/DicionarioPtBr.h"
#include "program/core/bd/Bancos.h"
#include "program/tables/ImportaBrasindiceDbf.h"
#include "program/tables/ImportaBrasindiceTexto.h"
#include "program/tables/tests/EscritorDbf.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zub;

namespace {

constexpr int kLinhas = 100000;

struct Instalacao {
    QTemporaryDir tmp;
    QString arquivos[3];
    QString todas; // the three files' lines in one file, for the shell
    double segundosImportacao = 0;
    double cpuImportacao = 0;
    std::shared_ptr<apoio_bench::DialogosMudos> dialogos = std::make_shared<apoio_bench::DialogosMudos>(true);

    Instalacao() {
        apoio_bench::InstalaPrestador(tmp.path() + QStringLiteral("/programa/"));
        if (!AbreBD())
            qFatal("abertura falhou");
        defineDialogos(dialogos);
        QByteArray tudo;
        for (int a = 0; a < 3; ++a) {
            QByteArray b;
            for (int i = a; i < kLinhas; i += 3) {
                // About 2,000 medicines and 500 presentations, as in the real list.
                const QString linha =
                    QStringLiteral("\"%1\",\"LABORATÓRIO %1\",\"%2\",\"MEDICAMENTO NÚMERO %2 \"\"FORTE\"\"\","
                                   "\"%3\",\"CAIXA COM %4 COMPRIMIDOS REVESTIDOS\",\"12,34\",\"N\"")
                        .arg(100 + i / 2000)
                        .arg(i % 2000, 5, 10, QLatin1Char('0'))
                        .arg(QStringLiteral("A%1").arg(i % 500, 3, 10, QLatin1Char('0')))
                        .arg(i % 500);
                b += ParaCp1252(linha) + "\r\n";
            }
            arquivos[a] = tmp.path() + QStringLiteral("/brasindice%1.txt").arg(a);
            QFile f(arquivos[a]);
            if (!f.open(QIODevice::WriteOnly))
                qFatal("arquivo");
            f.write(b);
            tudo += b;
        }
        todas = tmp.path() + QStringLiteral("/todas.csv");
        QFile f(todas);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("arquivo");
        f.write(tudo);
    }
};

Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

// Medicines and presentations as a web page leaves them: small words joined by a no-break space,
// beside ordinary accented words of Windows-1252.
const char* const kMedicamentosComuns[] = {
    "Fita\u00A0adesiva hipoalergênica", "Compressa\u00A0de\u00A0gaze estéril", "Dipirona sódica solução oral",
    "Luva\u00A0de\u00A0látex nitrílica"};

// The three files of a common export, of Instalacao's shape and size, in its folder.
struct InstalacaoComum {
    QString arquivos[3];
    InstalacaoComum() {
        Instalacao& inst = instalacao();
        for (int a = 0; a < 3; ++a) {
            QByteArray b;
            for (int i = a; i < kLinhas; i += 3) {
                const QString medicamento =
                    QStringLiteral("%1 %2").arg(QString::fromUtf8(kMedicamentosComuns[i % 4])).arg(i % 2000);
                const QString linha =
                    QStringLiteral("\"%1\",\"Laboratório %1\",\"%2\",\"%3\",\"%4\","
                                   "\"Caixa\u00A0com %5 comprimidos revestidos\",\"12,34\",\"N\"")
                        .arg(100 + i / 2000)
                        .arg(i % 2000, 5, 10, QLatin1Char('0'))
                        .arg(medicamento)
                        .arg(QStringLiteral("A%1").arg(i % 500, 3, 10, QLatin1Char('0')))
                        .arg(i % 500);
                b += ParaCp1252(linha) + "\r\n";
            }
            arquivos[a] = inst.tmp.path() + QStringLiteral("/brasindice-comum%1.txt").arg(a);
            QFile f(arquivos[a]);
            if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
                qFatal("arquivo");
        }
    }
};

InstalacaoComum& instalacaoComum() {
    static InstalacaoComum i;
    return i;
}

void Esvazia() {
    Transacao t(wsPadrao);
    for (const char* tabela : {"DELETE FROM AbaPrecSol", "DELETE FROM AbaMedi", "DELETE FROM AbaApre"})
        bdPrestador.executa(QString::fromLatin1(tabela));
    t.confirma();
}

void BM_ImportaBrasindiceTexto(benchmark::State& s) {
    Instalacao& inst = instalacao();
    qint64 novos = 0;
    double total = 0, cpu = 0;
    for (auto _ : s) {
        s.PauseTiming();
        Esvazia();
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const double c0 = apoio_bench::CpuProcesso();
        ImportacaoBrasindiceTexto imp;
        imp.executa(inst.arquivos[0], inst.arquivos[1], inst.arquivos[2]);
        novos = imp.novosCodigos();
        cpu += apoio_bench::CpuProcesso() - c0;
        total += double(t.nsecsElapsed()) / 1e9;
    }
    inst.segundosImportacao = total / double(s.iterations());
    inst.cpuImportacao = cpu / double(s.iterations());
    s.counters["cpu_s"] = inst.cpuImportacao;
    if (novos != kLinhas)
        s.SkipWithError(qPrintable(QStringLiteral("importou %1: %2").arg(novos).arg(inst.dialogos->ultima)));
    s.SetItemsProcessed(s.iterations() * kLinhas);
}
BENCHMARK(BM_ImportaBrasindiceTexto)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportaBrasindiceTextoComum(benchmark::State& s) {
    const InstalacaoComum& inst = instalacaoComum();
    qint64 novos = 0;
    double cpu = 0;
    for (auto _ : s) {
        s.PauseTiming();
        Esvazia();
        s.ResumeTiming();
        const double c0 = apoio_bench::CpuProcesso();
        ImportacaoBrasindiceTexto imp;
        imp.executa(inst.arquivos[0], inst.arquivos[1], inst.arquivos[2]);
        novos = imp.novosCodigos();
        cpu += apoio_bench::CpuProcesso() - c0;
    }
    s.counters["cpu_s"] = cpu / double(s.iterations());
    s.counters["dicionario"] = leitor_linhas::DicionarioPedido() ? 1 : 0;
    s.counters["consultadas"] = double(leitor_linhas::PalavrasConsultadas());
    if (novos != kLinhas)
        s.SkipWithError(
            qPrintable(QStringLiteral("importou %1: %2").arg(novos).arg(instalacao().dialogos->ultima)));
    s.SetItemsProcessed(s.iterations() * kLinhas);
}
BENCHMARK(BM_ImportaBrasindiceTextoComum)->Unit(benchmark::kMillisecond)->UseRealTime();

// The six tables of a Brasíndice update: 20,000 presentations, 20,000 medicines, 60,000 prices.
QString TabelasBrasindice() {
    static const QString pasta = [] {
        const QString p = instalacao().tmp.path() + QStringLiteral("/revista/");
        QDir().mkpath(p);
        using zub::teste::ColunaDbf;
        using zub::teste::LinhaDbf;
        QList<LinhaDbf> apre, medi, prec;
        for (int i = 0; i < 20000; ++i) {
            apre.append(
                {{QByteArray::number(i).rightJustified(4, '0'),
                  QStringLiteral("CAIXA C/ %1 AMPOLAS DE VIDRO ÂMBAR 2ML SOLUÇÃO").arg(i % 500).toUtf8()}});
            medi.append({{QByteArray::number(i).rightJustified(5, '0'),
                          QStringLiteral("DIPIRONA SÓDICA %1MG/ML SOLUÇÃO ORAL").arg(i).toUtf8()}});
        }
        for (int i = 0; i < 60000; ++i)
            prec.append(
                {{QByteArray::number(100 + i / 2000), QByteArray::number(i % 20000).rightJustified(5, '0'),
                  QByteArray::number(i % 20000).rightJustified(4, '0')}});
        const QList<ColunaDbf> colApre = {{"APR_CODI", 4}, {"APR_DESC", 60}},
                               colMedi = {{"MED_CODI", 5}, {"MED_DESC", 60}};
        const auto codigos = [](const char* t) {
            return QList<ColunaDbf>{
                {QByteArray(t) + "_LABO", 5}, {QByteArray(t) + "_MEDI", 5}, {QByteArray(t) + "_APRE", 4}};
        };
        zub::teste::EscreveDbf(p + QStringLiteral("ABAAPRE.DBF"), colApre, apre);
        zub::teste::EscreveDbf(p + QStringLiteral("ABAMEDI.DBF"), colMedi, medi);
        zub::teste::EscreveDbf(p + QStringLiteral("ABAPREC.DBF"), codigos("PRE"), prec);
        zub::teste::EscreveDbf(p + QStringLiteral("ABASOLU.DBF"), codigos("SOL"), {});
        zub::teste::EscreveDbf(p + QStringLiteral("ABAANUN.DBF"), colMedi, {});
        zub::teste::EscreveDbf(p + QStringLiteral("ABAPREM.DBF"), codigos("PRE"), {});
        return p;
    }();
    return pasta;
}

void BM_ImportaBrasindiceDbf(benchmark::State& s) {
    const QString pasta = TabelasBrasindice();
    double cpu = 0;
    bool ok = true;
    for (auto _ : s) {
        s.PauseTiming();
        Esvazia();
        s.ResumeTiming();
        const double c0 = apoio_bench::CpuProcesso();
        ImportacaoBrasindiceDbf imp;
        ok = imp.executa(pasta, [](double, const QString&) { return false; }) ==
                 ImportacaoBrasindiceDbf::Resultado::Sucesso &&
             ok;
        cpu += apoio_bench::CpuProcesso() - c0;
    }
    s.counters["cpu_s"] = cpu / double(s.iterations());
    if (!ok || bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM AbaPrecSol")).toLongLong() != 60000)
        s.SkipWithError(
            qPrintable(QStringLiteral("importação falhou: %1").arg(instalacao().dialogos->ultima)));
    s.SetItemsProcessed(s.iterations() * kLinhas);
}
BENCHMARK(BM_ImportaBrasindiceDbf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the sqlite3 shell importing the same lines as CSV into a fresh table.
void BM_Sqlite3Import(benchmark::State& s) {
    Instalacao& inst = instalacao();
    const QString banco = inst.tmp.path() + QStringLiteral("/shell.db");
    double total = 0, cpu = 0;
    for (auto _ : s) {
        s.PauseTiming();
        QFile::remove(banco);
        QProcess cria;
        cria.start(
            QStringLiteral("sqlite3"),
            {banco, QStringLiteral("CREATE TABLE Linhas (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT, "
                                   "g TEXT, h TEXT)")});
        cria.waitForFinished(-1);
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const double c0 = apoio_bench::CpuFilhos();
        QProcess p;
        p.start(QStringLiteral("sqlite3"),
                {banco, QStringLiteral(".import --csv ") + inst.todas + QStringLiteral(" Linhas")});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            s.SkipWithError("sqlite3 falhou");
            break;
        }
        total += double(t.nsecsElapsed()) / 1e9;
        cpu += apoio_bench::CpuFilhos() - c0;
    }
    s.SetItemsProcessed(s.iterations() * kLinhas);
    s.counters["cpu_s"] = cpu / double(s.iterations());
    // The import measured just before in the same run, against this floor.
    if (inst.segundosImportacao > 0 && total > 0)
        s.counters["razao_import"] = inst.segundosImportacao / (total / double(s.iterations()));
    if (inst.cpuImportacao > 0 && cpu > 0)
        s.counters["razao_cpu"] = inst.cpuImportacao / (cpu / double(s.iterations()));
}
BENCHMARK(BM_Sqlite3Import)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
