// The line reader over a disease-code list of 200,000 lines, its names accented near their
// start (Windows-1252 and UTF-8): read whole without the junk check, the yardstick, and with
// it, as every import reads; and over an expense table of 100,000 lines in UTF-8 without the
// mark, warm (the spelling dictionary loaded before the timing) and as a session's first import
// (its loading timed); and over a table of 100,000 distinct words each looked up in the
// dictionary. The counter "custo_lixo" is the share of the reading the check adds:
// (with - without) / without; "ms_por_200000" the time of a reading per 200,000 lines.
//
// Instructions, repeatable where time is not: `leitor_bench --uma=<case>` reads a case once in
// UmaLeitura (the undecided cases in UmaLeituraGuardada) and nothing else there, for
//   valgrind --tool=callgrind
//     --toggle-collect='(anonymous namespace)::UmaLeitura(QString const&, bool)'
//     build/ci/bin/leitor_bench --uma=<case>
// and for the undecided cases
//     --toggle-collect='(anonymous namespace)::UmaLeituraGuardada(QString const&)'
// each function named whole: a pattern such as '*UmaLeitura*' matches the lambdas inside them
// too (the guard each line is weighed by), and entering one toggles the count off, so that their
// calls are left out. Neither function is inlined nor cloned, so that the names stay these.
// cases: lista-cp1252, lista-utf8 (the list, small letters accented), tabela-utf8 (the expense
// table, accented capitals), palavras (the distinct words); the dictionary loaded before, out of
// the count. Each prints its lines.
// And the readings of a table of 200,000 lines its bytes cannot decide, as an import reads it:
// each line weighed both ways for what the import can store (a GuardaLinha), asked about
// (answered UTF-8) and read whole: indecisa (every line holds a pair both encodings read),
// indecisa-decididas (the lines decided by their words, one in a hundred not).
// Against an earlier version: check that version out in a worktree of its own
// (`git worktree add ../base <commit>`), copy this file into its bench/, build leitor_bench
// there with the same preset and run the same callgrind line in both; the cases use only what
// both versions have.
#include "program/core/LeitorLinhas.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>
#include <utility>

using namespace zub;

namespace {

QTemporaryDir& Pasta() {
    static QTemporaryDir d;
    return d;
}

// 200,000 lines of a code and a name whose first accent is its eighth character.
QString Lista(bool utf8) {
    const QString caminho =
        Pasta().path() + (utf8 ? QStringLiteral("/utf8.txt") : QStringLiteral("/cp1252.txt"));
    if (QFile::exists(caminho))
        return caminho;
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i) {
        const QByteArray linha = QByteArray(1, char('A' + i % 26)) +
                                 QByteArray::number(i / 26).rightJustified(5, '0') +
                                 ";Descri\xE7\xE3o da doen\xE7"
                                 "a infecciosa n\xFAmero " +
                                 QByteArray::number(i) + " de evolu\xE7\xE3o lenta\r\n";
        bytes += utf8 ? QString::fromLatin1(linha).toUtf8() : linha;
    }
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::exit(1);
    return caminho;
}

// 100,000 lines of an expense table in UTF-8 without the mark, as an editor saves one: a code
// and a description in capitals, most accented, some with words whose UTF-8 bytes Windows-1252
// reads as a word closing in "Ã" and a sign ("SÓDIO", "SÃO", "LÂMINA", "MANHÃ").
QString TabelaUtf8() {
    const QString caminho = Pasta().path() + QStringLiteral("/despesas-utf8.txt");
    if (QFile::exists(caminho))
        return caminho;
    const char* descricoes[] = {
        "CLORETO DE S\xC3\x93"
        "DIO 0,9% SOLU\xC3\x87\xC3\x83O INJET\xC3\x81VEL",
        "DIPIRONA S\xC3\x93"
        "DICA 500MG/ML AMPOLA",
        "L\xC3\x82MINA DE BISTURI 23",
        "PLACA DE TIT\xC3\x82NIO 4 FUROS",
        "FERRO S\xC3\x89RICO DOSAGEM",
        "CURATIVO TURNO MANH\xC3\x83",
        "SERINGA DESCART\xC3\x81VEL 10ML",
        "GAZE EST\xC3\x89RIL PACOTE",
        "AVALIA\xC3\x87\xC3\x83O CL\xC3\x8DNICA",
        "EQUIPO MACROGOTAS",
    };
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i)
        bytes +=
            QByteArray::number(10000000 + i) + descricoes[i % 10] + ' ' + QByteArray::number(i % 97) + "\r\n";
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::exit(1);
    return caminho;
}

// 100,000 lines of a code and a word of its own in which each encoding reads a pair ("SÓ" and
// letters in UTF-8, "SÃ“" and a sign glued inside a word in Windows-1252), which only a word can
// decide: a table of as many distinct words, each looked up in the dictionary.
QString TabelaPalavrasDistintas() {
    const QString caminho = Pasta().path() + QStringLiteral("/palavras-utf8.txt");
    if (QFile::exists(caminho))
        return caminho;
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i) {
        QByteArray palavra = "S\xC3\x93";
        for (int n = i; palavra.size() < 6 || n > 0; n /= 26)
            palavra += char('A' + n % 26);
        bytes += QByteArray::number(10000000 + i) + " CLORETO " + palavra + " 10ML\r\n";
    }
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::exit(1);
    return caminho;
}

// 200,000 lines of a table no byte decides: a code and a description holding "SÓD." in UTF-8,
// which Windows-1252 reads as "SÃ“D.", a word of capitals and a sign as much as UTF-8's is; with
// `decididas`, the descriptions of TabelaUtf8 (decided UTF-8 by their words) and one line in a
// hundred of those.
QString TabelaIndecisa(bool decididas) {
    const QString caminho = Pasta().path() + (decididas ? QStringLiteral("/indecisa-decididas.txt")
                                                        : QStringLiteral("/indecisa.txt"));
    if (QFile::exists(caminho))
        return caminho;
    const QByteArray indecisa = "CLORETO S\xC3\x93"
                                "D. 0,9% AMPOLA 10ML";
    QByteArray bytes;
    QFile modelo(TabelaUtf8());
    if (!modelo.open(QIODevice::ReadOnly))
        std::exit(1);
    const QList<QByteArray> decididasUtf8 = modelo.readAll().split('\n');
    for (int i = 0; i < 200000; ++i) {
        if (!decididas || i % 100 == 50)
            bytes += QByteArray::number(10000000 + i) + indecisa + ' ' + QByteArray::number(i % 97) + "\r\n";
        else
            bytes += decididasUtf8[i % 100000] + '\n';
    }
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::exit(1);
    return caminho;
}

// The lines of a reader, read to its end, and their characters.
std::pair<qint64, qint64> Todas(LeitorLinhas& leitor) {
    QString l;
    qint64 n = 0, linhas = 0;
    while (leitor.proxima(l)) {
        n += l.size();
        ++linhas;
    }
    return {linhas, n};
}

// An undecided table read whole as the expense and fee import reads it: what it can store of
// each line weighed both ways before the question, answered UTF-8.
int perguntas = 0;
[[gnu::noinline, gnu::noclone]] std::pair<qint64, qint64> UmaLeituraGuardada(const QString& caminho) {
    LeitorLinhas leitor(
        caminho,
        [](const LeiturasDuvidosas&) {
            ++perguntas;
            return std::optional(Codificacao::Utf8);
        },
        [](const QString& linha) { return leitor_linhas::LixoNoTexto(linha, true); });
    leitor.recusaLixo({.tabulacaoELixo = true, .fimDeArquivoDos = true});
    return Todas(leitor);
}

// A file read whole, as an import reads it: its lines and their characters; a file the words
// cannot decide read as UTF-8, as the clerk answers.
[[gnu::noinline, gnu::noclone]] std::pair<qint64, qint64> UmaLeitura(const QString& caminho, bool lixo) {
    LeitorLinhas leitor(caminho, [](const LeiturasDuvidosas&) { return std::optional(Codificacao::Utf8); });
    if (lixo)
        leitor.recusaLixo({.tabulacaoELixo = true, .fimDeArquivoDos = true});
    return Todas(leitor);
}

double segundos[2][2] = {};

void BM_LeituraLista(benchmark::State& s) {
    const bool utf8 = s.range(0) != 0;
    const bool lixo = s.range(1) != 0;
    const QString c = Lista(utf8);
    double total = 0;
    for (auto _ : s) {
        QElapsedTimer t;
        t.start();
        LeitorLinhas leitor(c);
        if (lixo)
            leitor.recusaLixo({});
        QString l;
        qint64 n = 0;
        while (leitor.proxima(l))
            n += l.size();
        benchmark::DoNotOptimize(n);
        total += double(t.nsecsElapsed()) / 1e9;
    }
    segundos[utf8][lixo] = total / double(s.iterations());
    s.counters["ms_por_200000"] = 1000 * segundos[utf8][lixo];
    if (lixo && segundos[utf8][0] > 0)
        s.counters["custo_lixo"] = (segundos[utf8][1] - segundos[utf8][0]) / segundos[utf8][0];
    s.SetItemsProcessed(s.iterations() * 200000);
}

// The expense table read whole with the junk check, as its import reads it; once before the
// timing, which loads the spelling dictionary its words are looked up in, once a process.
void BM_LeituraTabelaUtf8(benchmark::State& s) {
    const QString c = TabelaUtf8();
    const auto le = [&] {
        LeitorLinhas leitor(c);
        leitor.recusaLixo({.tabulacaoELixo = true, .fimDeArquivoDos = true});
        QString l;
        qint64 n = 0;
        while (leitor.proxima(l))
            n += l.size();
        benchmark::DoNotOptimize(n);
    };
    le();
    double total = 0;
    for (auto _ : s) {
        QElapsedTimer t;
        t.start();
        le();
        total += double(t.nsecsElapsed()) / 1e9;
    }
    s.counters["ms_por_200000"] = 2 * 1000 * total / double(s.iterations());
    s.SetItemsProcessed(s.iterations() * 100000);
}

// The table of 100,000 distinct words read whole, the dictionary loaded before: each word looked
// up once in the dictionary, at its first reading, however many there are.
void BM_LeituraPalavrasDistintas(benchmark::State& s) {
    const QString c = TabelaPalavrasDistintas();
    const QString dicionario = leitor_linhas::DicionarioPtBr();
    for (auto _ : s) {
        s.PauseTiming();
        // The answers kept for the words dropped, the dictionary loaded again out of the timing.
        leitor_linhas::UsaDicionarioPtBr(dicionario);
        leitor_linhas::DicionarioInstalado();
        s.ResumeTiming();
        benchmark::DoNotOptimize(UmaLeitura(c, true));
    }
    s.SetItemsProcessed(s.iterations() * 100000);
}

// The same table read as the first import of a session reads it: the spelling dictionary put
// away before each reading (out of the timing), so that each loads it again at its first word.
void BM_PrimeiraLeituraTabelaUtf8(benchmark::State& s) {
    const QString c = TabelaUtf8();
    const QString dicionario = leitor_linhas::DicionarioPtBr();
    for (auto _ : s) {
        s.PauseTiming();
        leitor_linhas::UsaDicionarioPtBr(dicionario);
        s.ResumeTiming();
        LeitorLinhas leitor(c);
        leitor.recusaLixo({.tabulacaoELixo = true, .fimDeArquivoDos = true});
        QString l;
        qint64 n = 0;
        while (leitor.proxima(l))
            n += l.size();
        benchmark::DoNotOptimize(n);
    }
    s.SetItemsProcessed(s.iterations() * 100000);
}

// The undecided tables read whole as an import reads them (see UmaLeituraGuardada).
void BM_LeituraIndecisa(benchmark::State& s) {
    const QString c = TabelaIndecisa(s.range(0) != 0);
    UmaLeituraGuardada(c);
    for (auto _ : s)
        benchmark::DoNotOptimize(UmaLeituraGuardada(c));
    s.SetItemsProcessed(s.iterations() * 200000);
}

} // namespace

BENCHMARK(BM_LeituraTabelaUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrimeiraLeituraTabelaUtf8)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LeituraPalavrasDistintas)->Unit(benchmark::kMillisecond)->Iterations(2);
// {decided lines}: every line undecided, then one in a hundred.
BENCHMARK(BM_LeituraIndecisa)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// {UTF-8, junk checked}: each encoding without the check first, the yardstick of the run.
BENCHMARK(BM_LeituraLista)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]).starts_with("--uma=")) {
        const std::string_view caso = std::string_view(argv[1]).substr(6);
        const bool indecisa = caso.starts_with("indecisa");
        const QString c = caso == "lista-cp1252"         ? Lista(false)
                          : caso == "lista-utf8"         ? Lista(true)
                          : caso == "tabela-utf8"        ? TabelaUtf8()
                          : caso == "palavras"           ? TabelaPalavrasDistintas()
                          : caso == "indecisa"           ? TabelaIndecisa(false)
                          : caso == "indecisa-decididas" ? TabelaIndecisa(true)
                                                         : QString();
        if (c.isEmpty())
            return 2;
        // The dictionary loaded before, out of the count.
        leitor_linhas::PalavraPortuguesa(QStringLiteral("SÓDIO"));
        const auto [linhas, caracteres] = indecisa ? UmaLeituraGuardada(c) : UmaLeitura(c, true);
        std::printf("%s: %lld linhas, %lld caracteres, %d perguntas\n", argv[1], linhas, caracteres,
                    perguntas);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
