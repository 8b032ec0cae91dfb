// The units of measure import and the expense and fee code tables import (text files), each of
// 100,000 lines written here into an empty table of the provider database, against the sqlite3
// shell's ".import" of the same rows into a fresh table of the same shape (columns and key; the
// floor: parse and insert each row once, process start included). Each import runs first, then
// its yardstick; the yardstick's line prints the ratios of the two in this run, of the CPU time
// (the import's process against the shell's, "razao_cpu") and of the wall-clock time
// ("razao_real"). Goal: the import's CPU within 1.3 times the shell's.
//
// The same two imports of the common Windows-1252 tables (BM_ImportaUnidadesComuns,
// BM_ImportaTabelasComuns), of the same shape and size: a units table whose only accented words
// are "PEÇA", "SERVIÇO" and "etc…", and expense and fee codes whose descriptions join "fita
// adesiva" and other small words by a no-break space, as a web page leaves them, beside ordinary
// accented words. Their bytes decide them: "dicionario" counts 1 where the spelling dictionary was
// asked for in the process (its first import among them), "consultadas" the words it looked up.
//
// And the disease-code import of a list of 2,000,000 lines its bytes cannot decide (each
// description holds "SÓD.", which Windows-1252 reads as "SÃ“D."), asked about and answered
// UTF-8: BM_ImportaCIDIndecisa times it and counts "espera_max_s", the longest the window went
// without a progress call (where it serves its events) from the start to the question. Its
// instructions, repeatable where time is not: `importacoes_bench --uma=cid` runs that import
// once in UmaImportacaoCID and nothing else there, for
//   valgrind --tool=callgrind --toggle-collect='*UmaImportacaoCID*' build/ci/bin/importacoes_bench --uma=cid
// Against an earlier version: check that version out in a worktree of its own, copy this file
// into its bench/, build importacoes_bench there with the same preset and run the same line.
#include "bench/ApoioBench.h"
#include "bench/CpuBench.h"
#include "bench/DialogosBench.h"
#include "bench/ProgramaBench.h"
#include "plataforma/Texto.h"
#include "program/core/DicionarioPtBr.h"
#include "program/core/bd/Bancos.h"
#include "program/tables/ImportaCID.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/ImportaUnidades.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

using namespace zub;

namespace {

constexpr int kLinhas = 100000;

// Fee codes of the 100,000 lines; the rest are expense codes.
constexpr int kHonorarios = 30000;

const char* const kUnidades[] = {"AMPOLA",        "CAIXA",    "COMPRIMIDO", "FRASCO",  "BISNAGA",
                                 "CÁPSULA",       "ENVELOPE", "SERINGA",    "UNIDADE", "PACOTE",
                                 "SOLUÇÃO ORAL",  "GOTAS",    "MILILITRO",  "GRAMA",   "POMADA",
                                 "FRASCO-AMPOLA", "BOLSA",    "KIT",        "SACHÊ",   "TUBO"};
// The common units table: its only accented words "PEÇA", "SERVIÇO" and "etc…"; abbreviations
// of ASCII.
const char* const kUnidadesComuns[] = {"PEÇA",        "SERVIÇO",    "CAIXA",     "FRASCO",  "AMPOLA",
                                       "OUTROS etc…", "COMPRIMIDO", "MILILITRO", "BISNAGA", "ENVELOPE",
                                       "SERINGA",     "UNIDADE",    "PACOTE",    "GOTAS",   "PEÇA AVULSA",
                                       "GRAMA",       "POMADA",     "BOLSA",     "KIT",     "TUBO"};
const char* const kAbreviacoesComuns[] = {"PC",  "SERV", "CX",  "FR", "AMP", "OUT", "CP",  "ML", "BG",  "ENV",
                                          "SER", "UN",   "PCT", "GT", "PCA", "G",   "POM", "BL", "KIT", "TB"};
const char* const kDespesas[] = {
    "MATERIAL DESCARTÁVEL",        "SERINGA DESCARTÁVEL 10ML COM AGULHA", "GAZE ESTÉRIL",
    "SORO FISIOLÓGICO 0,9% 500ML", "TAXA DE SALA CIRÚRGICA PORTE",        "DIÁRIA DE ENFERMARIA",
    "OXIGÊNIO POR HORA",           "CATETER VENOSO PERIFÉRICO",           "EQUIPO MACROGOTAS",
    "LUVA DE PROCEDIMENTO PAR"};
// Expense and fee descriptions as a web page leaves them: small words joined by a no-break space
// ("fita adesiva", "luva de látex"), beside ordinary accented words of Windows-1252.
const char* const kDespesasComuns[] = {"Curativo com fita\u00A0adesiva",
                                       "Esparadrapo impermeável 10cm",
                                       "Rolo de fita\u00A0adesiva 5cm",
                                       "Seringa descartável 10ml",
                                       "Kit fita\u00A0adesiva e gaze",
                                       "Luva\u00A0de\u00A0látex tamanho médio",
                                       "Compressa\u00A0de\u00A0gaze estéril",
                                       "Fita\u00A0microporosa hipoalergênica",
                                       "Algodão\u00A0ortopédico",
                                       "Serviço\u00A0de\u00A0apoio à sala cirúrgica"};

// The mean CPU and wall-clock seconds of a benchmark's iterations.
struct Medida {
    double cpu = 0, real = 0;
};

QString Escreve(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("arquivo");
    return caminho;
}

// A CSV field for the shell: quoted, the generated texts hold no double quote.
QByteArray Csv(const QString& campo) {
    return '"' + campo.toUtf8() + '"';
}

struct Instalacao {
    QTemporaryDir tmp;
    // The provider's database open, and the dialogs that let only the final messages through.
    std::shared_ptr<apoio_bench::DialogosMudos> dialogos = AbrePrestador(tmp.path());
    QString unidades, unidadesCsv;
    QString pastaTabelas, despesasCsv, honorariosCsv;
    Medida importaUnidades, importaTabelas;

    static std::shared_ptr<apoio_bench::DialogosMudos> AbrePrestador(const QString& pasta) {
        apoio_bench::InstalaPrestador(pasta + QStringLiteral("/programa/"));
        if (!AbreBD())
            qFatal("abertura falhou");
        auto d = std::make_shared<apoio_bench::DialogosMudos>(true);
        defineDialogos(d);
        return d;
    }

    Instalacao() {
        // Units: code (3), description (20), abbreviation (9), in Windows-1252 as exported.
        QByteArray texto, csv;
        for (int i = 0; i < kLinhas; ++i) {
            const QString codigo = QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
            const QString descricao =
                QStringLiteral("%1 %2").arg(QString::fromUtf8(kUnidades[i % 20])).arg(i % 97).left(20);
            const QString abreviacao =
                QString::fromUtf8(kUnidades[(i / 20) % 20]).left(3) + QStringLiteral("%1").arg(i % 1000);
            texto += ParaCp1252(codigo + descricao.leftJustified(20) + abreviacao) + "\r\n";
            csv += Csv(codigo) + ',' + Csv(descricao.trimmed()) + ',' + Csv(abreviacao) + '\n';
        }
        unidades = Escreve(tmp.path() + QStringLiteral("/unidades.txt"), texto);
        unidadesCsv = Escreve(tmp.path() + QStringLiteral("/unidades.csv"), csv);
        // Expense and fee codes: eight digits and a description of up to 100 characters.
        pastaTabelas = tmp.path() + QStringLiteral("/tabelas/");
        QDir().mkpath(pastaTabelas);
        QByteArray despesas, honorarios, despesasC, honorariosC;
        for (int i = 0; i < kLinhas; ++i) {
            const bool honorario = i < kHonorarios;
            const QString codigo =
                QStringLiteral("%1").arg(honorario ? 10101012 + i : 70000 + i, 8, 10, QLatin1Char('0'));
            const QString descricao = (QString::fromUtf8(kDespesas[i % 10]) +
                                       QStringLiteral(" %1 - ITEM DE TABELA NÚMERO %2").arg(i % 37).arg(i))
                                          .left(100);
            (honorario ? honorarios : despesas) += ParaCp1252(codigo + descricao) + "\r\n";
            (honorario ? honorariosC : despesasC) += Csv(codigo) + ',' + Csv(descricao) + '\n';
        }
        Escreve(pastaTabelas + QStringLiteral("DESPESAA.TXT"), despesas);
        Escreve(pastaTabelas + QStringLiteral("Fhonor.txt"), honorarios);
        despesasCsv = Escreve(tmp.path() + QStringLiteral("/despesas.csv"), despesasC);
        honorariosCsv = Escreve(tmp.path() + QStringLiteral("/honorarios.csv"), honorariosC);
    }
};

Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

// The common tables, of the same shape and size as Instalacao's, in its folder and database.
struct InstalacaoComum {
    QString unidades, pastaTabelas;
    Medida importaUnidades, importaTabelas;
    InstalacaoComum() {
        Instalacao& inst = instalacao();
        QByteArray texto;
        for (int i = 0; i < kLinhas; ++i) {
            const QString codigo = QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
            const QString descricao =
                QStringLiteral("%1 %2").arg(QString::fromUtf8(kUnidadesComuns[i % 20])).arg(i % 97).left(20);
            const QString abreviacao =
                QString::fromLatin1(kAbreviacoesComuns[(i / 20) % 20]) + QStringLiteral("%1").arg(i % 1000);
            texto += ParaCp1252(codigo + descricao.leftJustified(20) + abreviacao) + "\r\n";
        }
        unidades = Escreve(inst.tmp.path() + QStringLiteral("/unidades-comuns.txt"), texto);
        pastaTabelas = inst.tmp.path() + QStringLiteral("/tabelas-comuns/");
        QDir().mkpath(pastaTabelas);
        QByteArray despesas, honorarios;
        for (int i = 0; i < kLinhas; ++i) {
            const bool honorario = i < kHonorarios;
            const QString codigo =
                QStringLiteral("%1").arg(honorario ? 10101012 + i : 70000 + i, 8, 10, QLatin1Char('0'));
            const QString descricao = (QString::fromUtf8(kDespesasComuns[i % 10]) +
                                       QStringLiteral(" %1 - item de tabela número %2").arg(i % 37).arg(i))
                                          .left(100);
            (honorario ? honorarios : despesas) += ParaCp1252(codigo + descricao) + "\r\n";
        }
        Escreve(pastaTabelas + QStringLiteral("DESPESAA.TXT"), despesas);
        Escreve(pastaTabelas + QStringLiteral("Fhonor.txt"), honorarios);
    }
};

InstalacaoComum& instalacaoComum() {
    static InstalacaoComum i;
    return i;
}

// Whether the spelling dictionary was asked for in the process, and the words it looked up.
void ContaDicionario(benchmark::State& s) {
    s.counters["dicionario"] = leitor_linhas::DicionarioPedido() ? 1 : 0;
    s.counters["consultadas"] = double(leitor_linhas::PalavrasConsultadas());
}

void Esvazia(const char* sql) {
    Transacao t(wsPadrao);
    bdPrestador.executa(QString::fromLatin1(sql));
    t.confirma();
}

// Runs `importa` once per iteration (after `prepara`, not measured); its mean times go to `m`.
template <class Prepara, class Importa>
void Mede(benchmark::State& s, Medida& m, Prepara prepara, Importa importa) {
    double cpu = 0, real = 0;
    for (auto _ : s) {
        s.PauseTiming();
        prepara();
        s.ResumeTiming();
        const double c0 = apoio_bench::CpuProcesso();
        const auto r0 = std::chrono::steady_clock::now();
        if (!importa()) {
            s.SkipWithError(qPrintable(instalacao().dialogos->ultima));
            return;
        }
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();
        cpu += apoio_bench::CpuProcesso() - c0;
    }
    m = {cpu / double(s.iterations()), real / double(s.iterations())};
    s.counters["cpu_s"] = m.cpu;
    s.SetItemsProcessed(s.iterations() * kLinhas);
}

// The shell creating `criacao` in a fresh database (not measured), then running `comandos`; its
// CPU and wall-clock time against those of `importacao`.
void MedeShell(benchmark::State& s, const Medida& importacao, const char* criacao,
               const std::vector<QString>& comandos) {
    const std::string banco = (instalacao().tmp.path() + QStringLiteral("/shell.db")).toStdString();
    const std::string saida = (instalacao().tmp.path() + QStringLiteral("/shell.out")).toStdString();
    std::vector<std::string> argumentos{"sqlite3", banco};
    for (const QString& c : comandos)
        argumentos.push_back(c.toStdString());
    double cpu = 0, real = 0;
    for (auto _ : s) {
        s.PauseTiming();
        QFile::remove(QString::fromStdString(banco));
        if (apoio_bench::Executa({"sqlite3", banco, criacao}, saida) != 0) {
            s.SkipWithError("sqlite3 falhou");
            return;
        }
        s.ResumeTiming();
        const double c0 = apoio_bench::CpuFilhos();
        const auto r0 = std::chrono::steady_clock::now();
        if (apoio_bench::Executa(argumentos, saida) != 0) {
            s.SkipWithError("sqlite3 falhou");
            return;
        }
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();
        cpu += apoio_bench::CpuFilhos() - c0;
    }
    cpu /= double(s.iterations());
    real /= double(s.iterations());
    s.counters["cpu_s"] = cpu;
    s.SetItemsProcessed(s.iterations() * kLinhas);
    if (importacao.cpu > 0 && cpu > 0) {
        s.counters["razao_cpu"] = importacao.cpu / cpu;
        s.counters["razao_real"] = importacao.real / real;
    }
}

// The dialogs of the disease-code import: "Sim" (UTF-8) to the question about the encoding, the
// moment it was asked kept; the final message let through.
class DialogosCID : public apoio_bench::DialogosMudos {
public:
    DialogosCID() : DialogosMudos(true) {}
    std::chrono::steady_clock::time_point perguntado{};
    int perguntas = 0;
    Resposta mensagem(const Mensagem& m) override {
        if (m.botoes == Botoes::SimNaoCancelar || m.botoes == Botoes::SimNao) {
            ++perguntas;
            perguntado = std::chrono::steady_clock::now();
            return Resposta::Sim;
        }
        return DialogosMudos::mensagem(m);
    }
};

// A provider database and the list of 2,000,000 lines, made once a process.
struct InstalacaoCID {
    QTemporaryDir tmp;
    std::shared_ptr<DialogosCID> dialogos = std::make_shared<DialogosCID>();
    QString lista;
    InstalacaoCID() {
        apoio_bench::InstalaPrestador(tmp.path() + QStringLiteral("/programa/"));
        if (!AbreBD())
            qFatal("abertura falhou");
        defineDialogos(dialogos);
        QByteArray bytes;
        bytes.reserve(2000000 * 28);
        for (int i = 0; i < 2000000; ++i) {
            const int n = i % 26000;
            bytes += char('A' + n / 1000) + QByteArray::number(n % 1000 / 10).rightJustified(2, '0') + '.' +
                     QByteArray::number(n % 10) +
                     ";DOENCA S\xC3\x93"
                     "D. " +
                     QByteArray::number(i) + "\r\n";
        }
        lista = Escreve(tmp.path() + QStringLiteral("/cid.txt"), bytes);
    }
};

InstalacaoCID& instalacaoCID() {
    static InstalacaoCID i;
    return i;
}

// What one import of the list saw: its result, the progress calls before the question and the
// longest wait between two (or from the start to the first), to the question.
struct ImportacaoCIDVista {
    ImportacaoCID::Resultado resultado = ImportacaoCID::Resultado::Falha;
    qint64 importados = 0;
    int avisosAntes = 0;
    double esperaMaxima = 0;
};

[[gnu::noinline]] ImportacaoCIDVista UmaImportacaoCID(const QString& caminho) {
    using Relogio = std::chrono::steady_clock;
    DialogosCID& d = *instalacaoCID().dialogos;
    d.perguntas = 0;
    std::vector<Relogio::time_point> avisos{Relogio::now()};
    ImportacaoCID imp;
    ImportacaoCIDVista r;
    r.resultado = imp.executa(caminho, [&](ImportacaoCID::Etapa, qint64, qint64) {
        avisos.push_back(Relogio::now());
        return false;
    });
    r.importados = imp.importados();
    if (d.perguntas == 0)
        return r;
    // The waits to the question: between the calls before it, and from the last to it.
    Relogio::time_point anterior = avisos.front();
    for (const Relogio::time_point t : avisos) {
        if (t > d.perguntado)
            break;
        r.esperaMaxima = std::max(r.esperaMaxima, std::chrono::duration<double>(t - anterior).count());
        anterior = t;
        r.avisosAntes += t != avisos.front();
    }
    r.esperaMaxima = std::max(r.esperaMaxima, std::chrono::duration<double>(d.perguntado - anterior).count());
    return r;
}

void BM_ImportaCIDIndecisa(benchmark::State& s) {
    const QString lista = instalacaoCID().lista;
    // The spelling dictionary loaded before (a session's first import loads it at its first word).
    leitor_linhas::PalavraPortuguesa(QStringLiteral("SÓDIO"));
    double cpu = 0, espera = 0;
    for (auto _ : s) {
        const double c0 = apoio_bench::CpuProcesso();
        const ImportacaoCIDVista v = UmaImportacaoCID(lista);
        cpu += apoio_bench::CpuProcesso() - c0;
        if (v.resultado != ImportacaoCID::Resultado::Sucesso || instalacaoCID().dialogos->perguntas != 1) {
            s.SkipWithError("importação falhou");
            return;
        }
        espera = std::max(espera, v.esperaMaxima);
    }
    s.counters["cpu_s"] = cpu / double(s.iterations());
    s.counters["espera_max_s"] = espera;
    s.SetItemsProcessed(s.iterations() * 2000000);
}
BENCHMARK(BM_ImportaCIDIndecisa)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The units import of the file `unidades`, its times to `m`.
void ImportaUnidades(benchmark::State& s, Medida& m, const QString& unidades) {
    Mede(
        s, m, [] { Esvazia("DELETE FROM UnidadeMedida"); },
        [&] {
            ImportacaoUnidades imp;
            return imp.importa(unidades) && imp.importados() == kLinhas;
        });
}

void BM_ImportaUnidades(benchmark::State& s) {
    Instalacao& inst = instalacao();
    ImportaUnidades(s, inst.importaUnidades, inst.unidades);
}
BENCHMARK(BM_ImportaUnidades)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Sqlite3ImportUnidades(benchmark::State& s) {
    Instalacao& inst = instalacao();
    MedeShell(s, inst.importaUnidades,
              "CREATE TABLE UnidadeMedida (codigoUnidade TEXT(10), descricaoUnidade TEXT(50), "
              "abreviacaoUnidade TEXT(20))",
              {QStringLiteral(".import --csv ") + inst.unidadesCsv + QStringLiteral(" UnidadeMedida")});
}
BENCHMARK(BM_Sqlite3ImportUnidades)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The expense and fee codes import of the folder `pasta`, its times to `m`.
void ImportaTabelas(benchmark::State& s, Medida& m, const QString& pasta) {
    Mede(
        s, m,
        [] {
            Esvazia("DELETE FROM TabDespesa");
            Esvazia("DELETE FROM TabHonorario");
        },
        [&] {
            ImportacaoTabelas imp;
            return imp.executa(pasta, [](double, const QString&) { return false; }) ==
                       ImportacaoBrasindiceDbf::Resultado::Sucesso &&
                   bdPrestador
                           .escalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM TabDespesa) + "
                                                   "(SELECT COUNT(*) FROM TabHonorario)"))
                           .toLongLong() == kLinhas;
        });
}

void BM_ImportaTabelas(benchmark::State& s) {
    Instalacao& inst = instalacao();
    ImportaTabelas(s, inst.importaTabelas, inst.pastaTabelas);
}
BENCHMARK(BM_ImportaTabelas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Sqlite3ImportTabelas(benchmark::State& s) {
    Instalacao& inst = instalacao();
    MedeShell(s, inst.importaTabelas,
              "CREATE TABLE TabDespesa (CdDespesa TEXT(8) NOT NULL, DsDespesa TEXT(100), PRIMARY KEY "
              "(CdDespesa)); CREATE TABLE TabHonorario (CdHonorario TEXT(8) NOT NULL, DsHonorario "
              "TEXT(100), PRIMARY KEY (CdHonorario))",
              {QStringLiteral(".import --csv ") + inst.despesasCsv + QStringLiteral(" TabDespesa"),
               QStringLiteral(".import --csv ") + inst.honorariosCsv + QStringLiteral(" TabHonorario")});
}
BENCHMARK(BM_Sqlite3ImportTabelas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ImportaUnidadesComuns(benchmark::State& s) {
    InstalacaoComum& inst = instalacaoComum();
    ImportaUnidades(s, inst.importaUnidades, inst.unidades);
    ContaDicionario(s);
}
BENCHMARK(BM_ImportaUnidadesComuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ImportaTabelasComuns(benchmark::State& s) {
    InstalacaoComum& inst = instalacaoComum();
    ImportaTabelas(s, inst.importaTabelas, inst.pastaTabelas);
    ContaDicionario(s);
}
BENCHMARK(BM_ImportaTabelasComuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--uma=cid") {
        QCoreApplication app(argc, argv);
        const QString lista = instalacaoCID().lista;
        // The spelling dictionary loaded before, out of the count, as leitor_bench does.
        leitor_linhas::PalavraPortuguesa(QStringLiteral("SÓDIO"));
        const ImportacaoCIDVista v = UmaImportacaoCID(lista);
        std::printf("--uma=cid: resultado %d, %lld códigos, %d perguntas, %d avisos antes da pergunta, "
                    "espera máxima %.3f s\n",
                    int(v.resultado), v.importados, instalacaoCID().dialogos->perguntas, v.avisosAntes,
                    v.esperaMaxima);
        return v.resultado == ImportacaoCID::Resultado::Sucesso ? 0 : 1;
    }
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
