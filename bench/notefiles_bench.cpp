// The note billing files. The critique of a file of 1,000,000 lines (50,000 notes of 19
// lines) of each kind (.025, .035, .055) in validate-only mode, against `wc -l` of the same
// file (goal: within 4 times, "razao_wc"); the critique of a file of 100,000 lines beside it
// shows that the peak memory does not grow with the file ("pico_MB"). The consultation writer
// of 100,000 marked notes of 3 lines each, against the sqlite3 shell exporting the same rows to
// a file (goal: within 1.5 times its time, "razao_sqlite3").
#include "bench/ApoioBench.h"
#include "bench/CriticaBench.h"
#include "bench/ProgramaBench.h"

#include "program/core/Globais.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notefiles/DiscoAtendimentoComplementar.h"
#include "program/notefiles/DiscoConsulta.h"
#include "program/notefiles/DiscoProntoAtendimento.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

using namespace zub;

namespace {

// Each note is written as one note header line plus 19 detail lines. So 50,000 notes make
// 1,000,000 lines besides the file's own header, and 5,000 notes make 100,000.
constexpr int kLinhasPorNota = 19;
// The writer benchmark seeds 100,000 notes of 3 lines each, which is 300,000 line rows.
constexpr int kNotasGeracao = 100000;
constexpr int kLinhasGeracao = 3;

// Valid 13-digit beneficiary numbers.
QList<QByteArray> Matriculas() {
    QList<QByteArray> r;
    // Bases of 12 digits start at 100000000000 and step by 37. For each base, the digits 0 to 9
    // are appended in turn and the first that ValidaMatricula accepts is kept. A base with no
    // accepted digit is passed over, and the loop stops once seven numbers are kept. semeiaNotas
    // reads entries 1 to 3, so it needs at least four.
    for (long long base = 100000000000LL; r.size() < 7; base += 37) {
        for (int d = 0; d <= 9; ++d) {
            QString m = QString::number(base) + QString::number(d);
            m = m.rightJustified(13, QLatin1Char('0'));
            QString c = m;
            if (ValidaMatricula(c)) {
                r << m.toLatin1();
                break;
            }
        }
    }
    return r;
}

const char* const kNomes[] = {"MARIA DA SILVA", "JOSE DOS SANTOS", "ANA PAULA OLIVEIRA", "JOAO PEREIRA",
                              "FRANCISCO DE ASSIS SOUZA"};

// One temporary tree holds the provider installation and every generated file, and it is deleted
// with the object. The timings kept here let later benchmarks report ratios against earlier ones.
struct Instalacao {
    QTemporaryDir tmp;
    QString banco;
    // The critique of the 1,000,000-line file of each kind, by extension.
    std::map<QString, double> segundosPorTipo;
    double segundosGeracao = 0;

    // The provider type row, a Validade of 100 for kinds 25, 35 and 55, and a HonMtMd row for
    // kinds 35 and 55 go straight into bdCustomiza. progresso().carrega() runs only after all of
    // them.
    Instalacao() {
        banco = apoio_bench::InstalaPrestador(tmp.path() + QStringLiteral("/programa/"));
        // qFatal ends the process, since no benchmark can run without the database.
        if (!AbreBD())
            qFatal("abertura falhou");
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, "
                           "TR55) VALUES ('02', 'Clinica', 1, 1, 1, 1, 1)"));
        for (int tr : {25, 35, 55})
            bdCustomiza.executa(
                QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (?, 'Validade', 100)"), {tr});
        for (int tr : {35, 55})
            bdCustomiza.executa(
                QStringLiteral("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) "
                               "VALUES (?, 'HonMtMd', '30303030', 'Material', 1)"),
                {tr});
        progresso().carrega();
    }

    // The path of the file of kind `tipo` of `notas` notes, its folder made; whether it exists.
    bool feito(const char* tipo, int notas, QString& c) {
        // Each size gets its own folder, as in "<tmp>/50000/SMH00001.035", so both sizes share one
        // file name. A file already there is reused, so each is written once per process, and the
        // wc benchmarks read the very file the critique read.
        c = tmp.path() + QStringLiteral("/%1/SMH00001.%2").arg(notas).arg(QLatin1String(tipo));
        if (QFile::exists(c))
            return true;
        QDir().mkpath(tmp.path() + QStringLiteral("/%1").arg(notas));
        return false;
    }

    // A clean consultation file of `notas` notes.
    QString arquivo(int notas) {
        QString c;
        if (feito("025", notas, c))
            return c;
        const QList<QByteArray> mats = Matriculas();
        std::FILE* f = std::fopen(QFile::encodeName(c).constData(), "wb");
        const long long linhas = static_cast<long long>(notas) * kLinhasPorNota;
        // The header's counts wrap to their widths. For 50,000 notes, 50000 % 10000 = 0 is
        // written, and the 950,000 detail lines give 950000 % 100000 = 50,000.
        std::fprintf(f, "SMH11222333000181%04d%05lld02000001%-46s\r\n", notas % 10000, linhas % 100000,
                     "PRESTADOR");
        for (int n = 1; n <= notas; ++n) {
            // The note header carries the count 19 and n % 1000 in three digits, so note numbers
            // repeat every 1,000 notes. %51s of an empty string pads the line with 51 spaces.
            std::fprintf(f, "0025%02d11222333000181021126%03d%51s\r\n", kLinhasPorNota, n % 1000, "");
            // By (n + s), the beneficiary cycles through the seven numbers and the name through
            // the five. The day is s % 28 + 1, so 2 to 20 for s = 1..19.
            for (int s = 1; s <= kLinhasPorNota; ++s)
                std::fprintf(f, "%02d%s%02d%-63s\r\n", s, mats[(n + s) % mats.size()].constData(), s % 28 + 1,
                             kNomes[(n + s) % 5]);
        }
        std::fclose(f);
        return c;
    }

    // A clean complementary-care (".035") or emergency-care (".055") file of `notas` notes.
    QString arquivoNotas(const char* tipo, int notas) {
        QString c;
        if (feito(tipo, notas, c))
            return c;
        const QList<QByteArray> mats = Matriculas();
        const bool pronto = QLatin1String(tipo) == QLatin1String("055");
        const char* codigo = CodigoValido();
        std::FILE* f = std::fopen(QFile::encodeName(c).constData(), "wb");
        const long long linhas = static_cast<long long>(notas) * kLinhasPorNota;
        // Counts past the header's widths are written at their widest: the critique then only
        // reports the two count rows.
        std::fprintf(f, "SMH11222333000181%04d%05lld02000125%-45s\r\n", std::min(notas, 9999),
                     std::min(linhas, 99999LL), "PRESTADOR");
        for (int n = 1; n <= notas; ++n) {
            // pronto selects the .055 layout for both note header and detail lines; otherwise the
            // .035 layout is used. Note numbers are n % 100000 in five digits.
            if (pronto)
                std::fprintf(f, "0055%02d%02d00012502%013d%013d1126%05d%48s\r\n", kLinhasPorNota, 5, 10000, 0,
                             n % 100000, "");
            else
                std::fprintf(f, "0035%02d11222333000181%013d%09d021126%05d%28s\r\n", kLinhasPorNota, 10000, 0,
                             n % 100000, "");
            for (int s = 1; s <= kLinhasPorNota; ++s) {
                const char* mat = mats[(n + s) % mats.size()].constData();
                if (pronto)
                    std::fprintf(f, "%02d%s%02d%s%05d%010d%014d%-45s\r\n", s, mat, s % 28 + 1, codigo, 1, 0,
                                 0, kNomes[(n + s) % 5]);
                else
                    std::fprintf(f, "%02d%s00123456%02d%s%05d%-43s\r\n", s, mat, s % 28 + 1, codigo, 1,
                                 kNomes[(n + s) % 5]);
            }
        }
        std::fclose(f);
        return c;
    }

    QString arquivoDoTipo(const char* tipo, int notas) {
        // Only "025" goes to arquivo. Every other kind goes to arquivoNotas, which treats anything
        // but "055" as .035.
        return QLatin1String(tipo) == QLatin1String("025") ? arquivo(notas) : arquivoNotas(tipo, notas);
    }

    // An 8-digit care code that passes its modulus-11 check.
    static const char* CodigoValido() {
        // The candidates "10101010" through "10101019" are tried once per process, and the first
        // one ConfereDigitoMod11 accepts is kept. If none passes, the code is empty.
        static QByteArray codigo = [] {
            for (int d = 0; d <= 9; ++d) {
                const QString c = QStringLiteral("1010101") + QString::number(d);
                if (ConfereDigitoMod11(c, true))
                    return c.toLatin1();
            }
            return QByteArray();
        }();
        return codigo.constData();
    }

    void semeiaNotas() {
        const QList<QByteArray> mats = Matriculas();
        // All 400,000 rows go in under one transaction, confirmed at the end. Each note gets
        // Numero and Lote equal to n, and its three lines reuse beneficiaries 1 to 3, stored as
        // numbers.
        Transacao t(wsPadrao);
        Instrucao d(bdPrestador,
                    QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal) "
                                   "VALUES (0, 25, 2026, 11, ?, ?, 0)"));
        Instrucao l(bdPrestador,
                    QStringLiteral("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) "
                                   "VALUES (0, ?, ?, ?, ?, ?)"));
        for (int n = 1; n <= kNotasGeracao; ++n) {
            d.executa({n, n});
            for (int s = 1; s <= kLinhasGeracao; ++s)
                l.executa(
                    {n, s, QStringLiteral("MARIA DA SILVA"), QString::fromLatin1(mats[s]).toDouble(), s});
        }
        t.confirma();
    }
};

// The installation is built on the first call and shared by every benchmark, so files, seeded rows
// and recorded timings persist across them until exit.
Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

// The critique of a file of one kind.
template <class Trabalho> void CriticaNotas(benchmark::State& s, const char* tipo) {
    auto& inst = instalacao();
    const int notas = int(s.range(0));
    const QString arq = inst.arquivoDoTipo(tipo, notas);
    Trabalho disco;
    // NomArq holds only the file name. Both sizes share that name because they differ only by
    // folder.
    disco.NomArq = QStringLiteral("SMH00001.") + QLatin1String(tipo);
    // The lambda handed to MedeCritica is true when the reader's modo() is 1 or 2.
    const double segundos =
        apoio_bench::MedeCritica(s, disco, arq, [&] { return disco.modo() == 1 || disco.modo() == 2; });
    // Only the 50,000-note run records its time: 50,000 × 19 = 950,000 passes the threshold, while
    // 5,000 × 19 = 95,000 does not.
    if (notas * kLinhasPorNota >= 900000)
        inst.segundosPorTipo[QLatin1String(tipo)] = segundos;
    // The line count includes each note's header line: 5,000 × 20 = 100,000.
    apoio_bench::ContadoresCritica(s, double(notas) * (kLinhasPorNota + 1));
}
void BM_CriticaConsulta(benchmark::State& s) {
    CriticaNotas<DiscoConsulta>(s, "025");
}
void BM_CriticaAtendimentoComplementar(benchmark::State& s) {
    CriticaNotas<DiscoAtendimentoComplementar>(s, "035");
}
void BM_CriticaProntoAtendimento(benchmark::State& s) {
    CriticaNotas<DiscoProntoAtendimento>(s, "055");
}
BENCHMARK(BM_CriticaConsulta)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_CriticaAtendimentoComplementar)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_CriticaProntoAtendimento)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// `wc -l` of the 1,000,000-line file of a kind, with the critique's ratio to it.
void WcLNotas(benchmark::State& s, const char* tipo) {
    auto& inst = instalacao();
    // This is the same 50,000-note file the critique measured. It is written here if no critique
    // has run.
    const std::string arq = inst.arquivoDoTipo(tipo, 50000).toStdString();
    const double wc = apoio_bench::MedeExecucao(s, {"wc", "-l", arq}, "/dev/null", "wc falhou");
    // A ratio is reported only when the critique of that kind ran earlier in this process. For
    // example, 2.0 s of critique over 0.5 s of wc gives 4.0, the goal's limit.
    const auto critica = inst.segundosPorTipo.find(QLatin1String(tipo));
    if (critica != inst.segundosPorTipo.end())
        s.counters["razao_wc"] = critica->second / wc;
}
void BM_WcL(benchmark::State& s) {
    WcLNotas(s, "025");
}
void BM_WcL035(benchmark::State& s) {
    WcLNotas(s, "035");
}
void BM_WcL055(benchmark::State& s) {
    WcLNotas(s, "055");
}
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_WcL035)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_WcL055)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_GeraConsulta(benchmark::State& s) {
    auto& inst = instalacao();
    // Seeds the rows the writer reads and that BM_Sqlite3Exporta later exports.
    inst.semeiaNotas();
    DiscoConsulta disco;
    disco.mes = 11;
    disco.ano = QStringLiteral("2026");
    // Each item's first value is n % 1000 padded to three digits, so n = 1234 gives "234".
    for (int n = 1; n <= kNotasGeracao; ++n)
        disco.itens << ItemDisco{QString::number(n % 1000).rightJustified(3, QLatin1Char('0')), n, true};
    // The bytes counter reads the size of this global path after the run.
    caminhoArquivoSMH = inst.tmp.path() + QStringLiteral("/SMH00001.025");
    inst.segundosGeracao = apoio_bench::MedeGeracao(s, disco);
    s.counters["notas"] = kNotasGeracao;
    s.counters["bytes"] = double(QFile(caminhoArquivoSMH).size());
}
BENCHMARK(BM_GeraConsulta)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Sqlite3Exporta(benchmark::State& s) {
    auto& inst = instalacao();
    const std::string saida = (inst.tmp.path() + QStringLiteral("/exporta.txt")).toStdString();
    // Each line is joined to its note by Lote and Tmp. Only seeded rows are selected, in the order
    // they were inserted.
    const std::string sql =
        "SELECT d.Numero, l.Sequencia, l.Matricula, l.Dia, l.Nome FROM NotaDes d JOIN NotaLan25 "
        "l ON l.Lote = d.Lote AND l.Tmp = d.Tmp WHERE d.Tmp = 0 AND d.TR = 25 ORDER BY "
        "l.Lote, l.Sequencia";
    // The time recorded by BM_GeraConsulta is passed in. That benchmark must run first in the same
    // process, both to seed the rows and to leave a nonzero time for the ratio.
    apoio_bench::MedeSqlite3Exporta(s, inst.banco, sql, saida, inst.segundosGeracao);
}
BENCHMARK(BM_Sqlite3Exporta)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
