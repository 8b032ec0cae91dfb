// Opening a provider database: the version check and the upgrade checks must cost the same
// whatever the database holds. Compares the empty template with a database of 100,000
// notes and their lines, both at a later opening (already up to date) and at the first
// opening of a copy that still has every upgrade to run.
#include "bench/ApoioBench.h"
#include "bench/ProgramaBench.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zub;

namespace {

constexpr int kNotas = 100000;

struct Instalacao {
    QTemporaryDir tmp;
    QString vazio, cheio;             // provider databases already brought up to date
    QString vazioAntigo, cheioAntigo; // the same before their first opening

    Instalacao() {
        apoio_bench::InstalaPrograma(tmp.path() + QStringLiteral("/programa/"));
        {
            ConexaoAvulsa c(ModeloConfiguracao(), false);
            c.executa(
                QStringLiteral("INSERT INTO Prestadores (Numero, Nome, Atual) VALUES ('000001', 'Vazio', 0), "
                               "('000002', 'Cheio', 0)"));
        }
        vazio = prestador(QStringLiteral("000001"));
        cheio = prestador(QStringLiteral("000002"));
        {
            ConexaoAvulsa c(cheio, false);
            c.executa(QStringLiteral("BEGIN"));
            for (int lote = 1; lote <= kNotas; ++lote) {
                const int tr = lote % 3 == 0 ? 25 : lote % 3 == 1 ? 35 : 55;
                c.executa(
                    QStringLiteral(
                        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, ValorMatMed, "
                        "CtrDatAlt) VALUES (0, ?, 2026, ?, ?, ?, 150.25, 10.5, '2026-12-12T10:30:00.000')"),
                    {tr, lote % 12 + 1, lote % 99999 + 1, lote});
                const QString tabela = QStringLiteral("NotaLan%1").arg(tr);
                for (int seq = 1; seq <= 3; ++seq)
                    c.executa(
                        QStringLiteral("INSERT INTO ") + tabela +
                            QStringLiteral(
                                " (Tmp, Lote, Sequencia, Nome, Matricula, Dia) VALUES (0, ?, ?, ?, ?, ?)"),
                        {lote, seq, QStringLiteral("Beneficiário Número %1").arg(lote),
                         1234567890123.0 + lote, seq * 7 % 28 + 1});
            }
            c.executa(QStringLiteral("COMMIT"));
        }
        vazioAntigo = vazio + QStringLiteral(".antigo");
        cheioAntigo = cheio + QStringLiteral(".antigo");
        QFile::copy(vazio, vazioAntigo);
        QFile::copy(cheio, cheioAntigo);
        // Bring both up to date once.
        for (const QString& n : {QStringLiteral("000001"), QStringLiteral("000002")}) {
            atual(n);
            if (!AbreBD())
                qFatal("abertura falhou");
            FechaBancos();
        }
    }

    QString prestador(const QString& numero) {
        const QString pasta = PastaDados() + QStringLiteral("Cod") + numero + QLatin1Char('/');
        QDir().mkpath(pasta);
        const QString arquivo = pasta + QStringLiteral("ZubWin.Mdb");
        QFile::copy(ModeloPrestador(), arquivo);
        ConexaoAvulsa c(arquivo, false);
        c.executa(
            QStringLiteral(
                "INSERT INTO Prestador (Numero, Nome, Tipo, CGC, TipoRelat, Endereco, Telefone, Cidade) "
                "VALUES (?, 'Prestador', 2, 11222333000181, 0, 'R. Um', '1133334444', 'São Paulo')"),
            {numero.toInt()});
        return arquivo;
    }

    static void atual(const QString& numero) {
        ConexaoAvulsa c(ModeloConfiguracao(), false);
        c.executa(QStringLiteral("UPDATE Prestadores SET Atual = (Numero = ?)"), {numero});
    }
};

Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

// A later opening: the database is up to date, every check finds what it looks for.
void BM_AbreBD(benchmark::State& s) {
    auto& inst = instalacao();
    const bool cheio = s.range(0) != 0;
    Instalacao::atual(cheio ? QStringLiteral("000002") : QStringLiteral("000001"));
    for (auto _ : s) {
        if (!AbreBD())
            s.SkipWithError("abertura falhou");
        FechaBancos();
    }
    s.SetLabel(cheio ? "100 mil notas" : "modelo vazio");
    (void)inst;
}
BENCHMARK(BM_AbreBD)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first opening of a copy that still has every upgrade to run.
void BM_PrimeiraAbertura(benchmark::State& s) {
    auto& inst = instalacao();
    const bool cheio = s.range(0) != 0;
    const QString arquivo = cheio ? inst.cheio : inst.vazio;
    const QString antigo = cheio ? inst.cheioAntigo : inst.vazioAntigo;
    Instalacao::atual(cheio ? QStringLiteral("000002") : QStringLiteral("000001"));
    for (auto _ : s) {
        s.PauseTiming();
        QFile::remove(arquivo);
        QFile::copy(antigo, arquivo);
        s.ResumeTiming();
        if (!AbreBD())
            s.SkipWithError("abertura falhou");
        FechaBancos();
    }
    s.SetLabel(cheio ? "100 mil notas" : "modelo vazio");
}
BENCHMARK(BM_PrimeiraAbertura)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
