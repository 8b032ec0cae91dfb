// The backup and the restore of a data folder as a provider's office keeps it: the configuration
// database, the template, three registered providers with their databases and 1,600 small
// attachments (2 to 10 KB, half of them text that compresses, half bytes that do not). The
// backup (CompactaPastaDados) against `zip -r` of the same folder; the restore over the same
// folder (ExtraiCopia: every file replaced, the databases checked) against `unzip -o` of the
// same archive followed by one `sync -f` of its file system.
#include "bench/ApoioBench.h"
#include "bench/ProgramaBench.h"
#include "program/backup/CopiaSeguranca.h"
#include "program/core/bd/ConexaoAvulsa.h"
#include "program/core/bd/Esquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>
#include <unistd.h>

using namespace zub;

namespace {

constexpr int kAnexos = 1600;
constexpr int kPrestadores = 3;

struct Instalacao {
    QTemporaryDir tmp;
    QString dados, zip, zipR, outra;
    QStringList entradas;

    Instalacao() {
        const QString primeiro = apoio_bench::InstalaPrestador(tmp.path() + QStringLiteral("/programa/"));
        dados = PastaDados();
        for (int p = 2; p <= kPrestadores; ++p) {
            const QString numero = QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'));
            {
                ConexaoAvulsa c(ModeloConfiguracao(), false);
                c.executa(QStringLiteral("INSERT INTO Prestadores (Numero, Nome, Atual) VALUES (?, ?, 0)"),
                          {numero, QStringLiteral("Prestador")});
            }
            const QString pasta = dados + QStringLiteral("Cod") + numero + QLatin1Char('/');
            QDir().mkpath(pasta);
            QFile::copy(primeiro, pasta + QStringLiteral("ZubWin.Mdb"));
            ConexaoAvulsa c(pasta + QStringLiteral("ZubWin.Mdb"), false);
            c.executa(QStringLiteral("UPDATE Prestador SET Numero = ?"), {p});
        }
        std::mt19937 gerador(1600);
        for (int i = 0; i < kAnexos; ++i) {
            const int p = 1 + i % kPrestadores;
            const QString pasta = dados + QStringLiteral("Cod%1/anexos/").arg(p, 6, 10, QLatin1Char('0'));
            QDir().mkpath(pasta);
            QByteArray conteudo(int(2048 + gerador() % 8192), '\0');
            for (char& ch : conteudo)
                ch = i % 2 ? char(gerador()) : char('A' + gerador() % 8);
            QFile f(pasta +
                    QStringLiteral("laudo%1.%2").arg(i, 4, 10, QLatin1Char('0')).arg(i % 2 ? "pdf" : "txt"));
            if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
                qFatal("anexo não gravado");
        }
        QDir().mkpath(tmp.path() + QStringLiteral("/destino"));
        zip = tmp.path() + QStringLiteral("/destino/") + NomeArquivoCopia;
        zipR = tmp.path() + QStringLiteral("/destino/zip-r.zip");
        outra = tmp.path() + QStringLiteral("/unzip/");
        AcompanhaZip a;
        const ResultadoCopia r = CompactaPastaDados(dados, zip, a);
        if (r.codigo != resultadoZip::Sucesso || r.arquivos != kAnexos + kPrestadores + 1)
            qFatal("cópia de referência falhou");
        entradas = ListaCopia(zip).entradas;
    }
};

Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

void BM_Copia(benchmark::State& s) {
    auto& inst = instalacao();
    for (auto _ : s) {
        AcompanhaZip a;
        const ResultadoCopia r = CompactaPastaDados(inst.dados, inst.zip, a);
        if (r.codigo != resultadoZip::Sucesso || r.arquivos != inst.entradas.size())
            s.SkipWithError("a cópia falhou");
    }
    s.counters["arquivos"] = double(inst.entradas.size());
}
BENCHMARK(BM_Copia)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick of the backup: `zip -r` of the same folder (the configuration database left
// out), into a new archive each time.
void BM_ZipR(benchmark::State& s) {
    auto& inst = instalacao();
    const std::string saida = QFile::encodeName(inst.tmp.path() + QStringLiteral("/zip.txt")).toStdString();
    const std::string arquivo = QFile::encodeName(inst.zipR).toStdString();
    for (auto _ : s) {
        ::unlink(arquivo.c_str());
        if (apoio_bench::Executa({"zip", "-r", "-q", arquivo, QFile::encodeName(inst.dados).toStdString(),
                                  "-x", "*ZubCustomiza*"},
                                 saida) != 0) {
            s.SkipWithError("zip falhou");
            break;
        }
    }
}
BENCHMARK(BM_ZipR)->Unit(benchmark::kMillisecond)->UseRealTime();

// The restore over the data folder: every file exists and is replaced.
void BM_Restauracao(benchmark::State& s) {
    auto& inst = instalacao();
    for (auto _ : s) {
        AcompanhaZip a;
        const ResultadoCopia r = ExtraiCopia(inst.zip, inst.dados, inst.entradas, a);
        if (r.codigo != resultadoZip::Sucesso || r.incompleta() || r.arquivos != inst.entradas.size())
            s.SkipWithError("a restauração falhou");
    }
    s.counters["arquivos"] = double(inst.entradas.size());
}
BENCHMARK(BM_Restauracao)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick of the restore: `unzip -o` of the same archive into a folder of its own, then one
// `sync -f` of its file system, so that what it wrote is on disk as the restore's files are.
void BM_UnzipESync(benchmark::State& s) {
    auto& inst = instalacao();
    const std::string saida = QFile::encodeName(inst.tmp.path() + QStringLiteral("/unzip.txt")).toStdString();
    const std::string pasta = QFile::encodeName(inst.outra).toStdString();
    for (auto _ : s) {
        if (apoio_bench::Executa(
                {"unzip", "-o", "-q", QFile::encodeName(inst.zip).toStdString(), "-d", pasta}, saida) != 0 ||
            apoio_bench::Executa({"sync", "-f", pasta}, saida) != 0) {
            s.SkipWithError("unzip ou sync falhou");
            break;
        }
    }
}
BENCHMARK(BM_UnzipESync)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
