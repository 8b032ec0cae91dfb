// Validation of 1,000,000 document numbers: CPF and CNPJ as typed (with their masks, a
// fifth of them with a wrong check digit) through ValidaCPFCGC, and 13-digit beneficiary
// numbers (a tenth wrong) through ValidaMatricula, under the Brazilian settings. Each routine
// gets a copy of the text, as the forms pass one (both write a cleaned form back).
#include "plataforma/Regional.h"
#include "program/core/rotinas/FuncoesDigitos.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {
// Both generated lists hold this many entries, and SetItemsProcessed multiplies it by the
// iteration count.
constexpr int Quantidade = 1'000'000;

// A xorshift step with a fixed nonzero seed, so every run builds the same documents; a zero state
// would stay zero forever.
struct Gerador {
    std::uint64_t s = 0x2545F4914F6CDD1Dull;
    int digito() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<int>(s % 10);
    }
};

// Each digit is multiplied by a weight that starts at peso0 and falls to 2. For a CPF the weights
// never wrap: nine digits from 10, or ten from 11, end at 2 exactly. A remainder of 0 or 1 gives
// 0; for example, a sum of 105 leaves 6, giving 5.
int Mod11(const std::vector<int>& d, int peso0) { // weights peso0 down to 2, cycling at 9 for CNPJ
    int soma = 0;
    int peso = peso0;
    for (int x : d) {
        soma += x * peso;
        peso = peso == 2 ? (peso0 > 9 ? 9 : peso0) : peso - 1;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

QString Texto(const std::vector<int>& d) {
    QString s;
    for (int x : d)
        s += QChar(u'0' + x);
    return s;
}

// The wrong variant adds one, mod 10, to the last check digit, so it always differs (for example,
// 9 becomes 0). The result is masked as 000.000.000-00.
QString Cpf(Gerador& g, bool errado) {
    std::vector<int> d;
    for (int i = 0; i < 9; ++i)
        d.push_back(g.digito());
    d.push_back(Mod11(d, 10));
    d.push_back(Mod11(d, 11));
    if (errado)
        d[10] = (d[10] + 1) % 10;
    const QString t = Texto(d);
    return t.left(3) + '.' + t.mid(3, 3) + '.' + t.mid(6, 3) + '-' + t.right(2);
}

// An eight-digit root is followed by the branch 0001. The weights fall from 5 or 6 to 2 and then
// restart at 9. The wrong variant changes only the second check digit.
QString Cnpj(Gerador& g, bool errado) {
    std::vector<int> d;
    for (int i = 0; i < 8; ++i)
        d.push_back(g.digito());
    d.insert(d.end(), {0, 0, 0, 1});
    const auto dv = [&] {
        int soma = 0;
        int peso = static_cast<int>(d.size()) - 7; // 5 then 6 for the second digit
        for (int x : d) {
            soma += x * peso;
            peso = peso == 2 ? 9 : peso - 1;
        }
        const int r = soma % 11;
        return r < 2 ? 0 : 11 - r;
    };
    d.push_back(dv());
    d.push_back(dv());
    if (errado)
        d[13] = (d[13] + 1) % 10;
    const QString t = Texto(d);
    return t.left(2) + '.' + t.mid(2, 3) + '.' + t.mid(5, 3) + '/' + t.mid(8, 4) + '-' + t.right(2);
}

QString Matricula(Gerador& g, bool errado) {
    std::vector<int> d;
    // The first digit is 1 to 9, so the number never starts with zero.
    d.push_back(1 + g.digito() % 9);
    for (int i = 0; i < 11; ++i)
        d.push_back(g.digito());
    // Luhn over 17 positions: the digit just before the check digit weighs 2.
    int soma = 0;
    for (int i = 0; i < 12; ++i) {
        // At i = 11 the weight is (12 - 11) % 2 = 1, which selects 2; at i = 10 it selects 1, and
        // so on alternately.
        int p = d[static_cast<size_t>(i)] * ((12 - i) % 2 == 1 ? 2 : 1);
        // Doubled digits above 9 lose 9; for example, 8 * 2 = 16 counts as 7.
        soma += p > 9 ? p - 9 : p;
    }
    // A sum of 43 gives (10 - 3) % 10 = 7, and a sum of 40 gives 0.
    int dv = (10 - soma % 10) % 10;
    if (errado)
        dv = (dv + 1) % 10;
    d.push_back(dv);
    return Texto(d);
}

// The list is built once, on first use. Even indices are CNPJ, spoiled when i % 10 == 0; odd
// indices are CPF, spoiled when i % 10 == 1. That makes two in ten wrong.
const std::vector<QString>& Documentos() {
    static const std::vector<QString> v = [] {
        Gerador g;
        std::vector<QString> r;
        r.reserve(Quantidade);
        for (int i = 0; i < Quantidade; ++i)
            r.push_back(i % 2 ? Cpf(g, i % 10 == 1) : Cnpj(g, i % 10 == 0));
        return r;
    }();
    return v;
}

const std::vector<QString>& Matriculas() {
    static const std::vector<QString> v = [] {
        Gerador g;
        std::vector<QString> r;
        r.reserve(Quantidade);
        for (int i = 0; i < Quantidade; ++i)
            r.push_back(Matricula(g, i % 10 == 0));
        return r;
    }();
    return v;
}

// The Brazilian settings are set before the documents are checked.
void BM_ValidaCPFCGC(benchmark::State& estado) {
    zub::defineRegional(zub::RegionalBrasil());
    const auto& docs = Documentos();
    int validos = 0;
    for (auto _ : estado) {
        // Reset on each pass, so the counter reports the valid count of a single pass over all
        // documents.
        validos = 0;
        for (const QString& d : docs) {
            QString copia = d;
            validos += zub::ValidaCPFCGC(copia) ? 1 : 0;
        }
        // Keeps the validation loop from being discarded as unused work.
        benchmark::DoNotOptimize(validos);
    }
    estado.SetItemsProcessed(estado.iterations() * Quantidade);
    estado.counters["validos"] = validos;
}

void BM_ValidaMatricula(benchmark::State& estado) {
    zub::defineRegional(zub::RegionalBrasil());
    const auto& mats = Matriculas();
    int validos = 0;
    for (auto _ : estado) {
        validos = 0;
        for (const QString& m : mats) {
            QString copia = m;
            validos += zub::ValidaMatricula(copia) ? 1 : 0;
        }
        benchmark::DoNotOptimize(validos);
    }
    estado.SetItemsProcessed(estado.iterations() * Quantidade);
    estado.counters["validos"] = validos;
}

void BM_FormataCPFCGC(benchmark::State& estado) {
    const auto& docs = Documentos();
    for (auto _ : estado) {
        qsizetype total = 0;
        // Summing the sizes keeps each formatted result in use.
        for (const QString& d : docs)
            total += zub::FormataCPFCGC(d).size();
        benchmark::DoNotOptimize(total);
    }
    estado.SetItemsProcessed(estado.iterations() * Quantidade);
}
} // namespace

BENCHMARK(BM_ValidaCPFCGC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidaMatricula)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormataCPFCGC)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
