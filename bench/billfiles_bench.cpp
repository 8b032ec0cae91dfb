// The bill billing file. The critique of a hospital file of 1,000,021 lines (9,524 bills of
// 105 records: the bill, 2 fee lines, 4 expense sheets of 24 lines and a service sheet of one
// line) in validate-only mode, against `wc -l` of the same file (goal: within 4 times,
// "razao_wc"); the critique of a file of 100,000 lines (952 bills) beside it shows that the
// peak memory does not grow with the file ("pico_MB"). Both files are made by the writer from
// the seeded database; the line count of the large file does not fit the header's five digits,
// so its critique ends with that one header row ("ocorrencias"). The writer of 20,000 marked
// bills of 21 records (2 fee lines, an expense sheet of 15 lines, a service sheet of one),
// against the sqlite3 shell exporting the same rows to a file (goal: within 1.5 times its time,
// "razao_sqlite3").
#include "bench/ApoioBench.h"
#include "bench/CriticaBench.h"
#include "bench/ProgramaBench.h"

#include "program/billfiles/DiscoConta.h"
#include "program/core/Globais.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "program/core/rotinas/FuncoesDigitos.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

using namespace zub;

namespace {

constexpr int kRegistrosPorConta = 105;
constexpr int kContasGeracao = 20000;
constexpr int kMesGeracao = 10;
constexpr int kAno = 2025;

// A valid 13-digit beneficiary number.
double Matricula() {
    for (int d = 0; d <= 9; ++d) {
        QString m = QStringLiteral("000001234567") + QString::number(d);
        QString c = m;
        if (ValidaMatricula(c))
            return m.toDouble();
    }
    return 0;
}

struct Instalacao {
    QTemporaryDir tmp;
    QString banco;
    double segundosCritica = 0;
    double segundosGeracao = 0;

    Instalacao() {
        banco = apoio_bench::InstalaPrestador(tmp.path() + QStringLiteral("/programa/"));
        if (!AbreBD())
            qFatal("abertura falhou");
        lNumeroPrestador = 125; // a code whose check digit passes
        const QStringList config = {
            "INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR75) VALUES ('02', 'Hospital', 1, 1, "
            "1)",
            "INSERT INTO Geral (TR, Campo, Valor) VALUES (75, 'Sequencia', 52)",
            "INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) VALUES (75, 'MotCobr', '1', "
            "'Alta', 1), "
            "(75, 'Auxiliar', '00', '', 1), (75, 'ViasAcesso', '01', '', 1), (75, 'Urgencia', '00', '', 1), "
            "(76, 'HonMtMd', '00008001', '', 1), (77, 'HonMtMd', '32200005', '', 1)",
        };
        for (const QString& c : config)
            bdCustomiza.executa(c);
        bdPrestador.executa(QStringLiteral("INSERT INTO CodCID (CodCID) VALUES ('J18')"));
        progresso().carrega();
    }

    // `contas` bills of month `mes`, each of 2 fee lines, `folhas` expense sheets of `porFolha`
    // lines and one service line, inserted by the database itself.
    void semeia(int mes, int contas, int folhas, int porFolha) {
        Transacao t(wsPadrao);
        const QString n =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
        bdPrestador.executa(
            n + QStringLiteral("INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, "
                               "Matricula, MotivoCobranca, GuiaAtendimento, CID, Transmitido) "
                               "SELECT 0, ?, ?, i, 3, ?, ?, '1', 4455, 'J18', 0 FROM n"),
            {contas, kAno, mes, QDate(kAno, mes, 20), Matricula()});
        bdPrestador.executa(
            n + QStringLiteral(
                    "INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, "
                    "CodigoHonorario, Dias, OcorrDia, CGCCPF, Auxiliar, ViasAcesso, Urgencia, Valor) "
                    "SELECT 0, ?, ?, i, s.j, ?, '10101012', 1, 1, 11222333000181, 0, 1, 0, 100.0 FROM n, "
                    "(SELECT 1 AS j UNION ALL SELECT 2) s"),
            {contas, kAno, mes, QDate(kAno, mes, 4)});
        bdPrestador.executa(
            n + QStringLiteral(
                    "INSERT INTO DespesasHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                    "CodigoDespesa, Dias, OcorrDia, Valor, Urgencia, BI_Labo, BI_Medi, BI_Apre, CGCCPF, "
                    "unidadeMedida) SELECT 0, ?, ?, n.i, f.k, s.j, ?, CASE WHEN s.j % 2 = 0 THEN "
                    "'00008001' ELSE '00000019' END, 1, 2, 10.25, 0, '', '', '', '', '' FROM n, "
                    "(WITH RECURSIVE f(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM f WHERE k < ?) "
                    "SELECT k FROM f) f, "
                    "(WITH RECURSIVE s(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM s WHERE j < ?) "
                    "SELECT j FROM s) s"),
            {contas, kAno, mes, QDate(kAno, mes, 5), folhas, porFolha});
        bdPrestador.executa(
            n + QStringLiteral(
                    "INSERT INTO ServicosHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                    "CodigoServico, Dias, OcorrDia, Valor, Urgencia, CGCCPF) SELECT 0, ?, ?, i, 1, 1, ?, "
                    "'32200005', 1, 1, 7.0, 0, 11222333000181 FROM n"),
            {contas, kAno, mes, QDate(kAno, mes, 6)});
        t.confirma();
    }

    DiscoConta discoDe(int mes, int contas) {
        DiscoConta d(0);
        d.mes = mes;
        d.ano = QString::number(kAno);
        for (int i = 1; i <= contas; ++i)
            d.itens << ItemConta{i, true};
        return d;
    }

    // The file of `contas` bills, written by the writer (month 11 or 12).
    QString arquivo(int contas) {
        const QString pasta = tmp.path() + QStringLiteral("/%1").arg(contas);
        const QString c = pasta + QStringLiteral("/SMH00125.075");
        if (QFile::exists(c))
            return c;
        QDir().mkpath(pasta);
        const int mes = contas > 5000 ? 11 : 12;
        semeia(mes, contas, 4, 24);
        DiscoConta d = discoDe(mes, contas);
        caminhoArquivoSMH = c;
        progresso().carrega();
        progresso().bCancel = false;
        if (!d.Seleciona(caminhoArquivoSMH))
            qFatal("a geração do arquivo de crítica falhou");
        return c;
    }
};

Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

void BM_CriticaConta(benchmark::State& s) {
    auto& inst = instalacao();
    const int contas = int(s.range(0));
    const QString arq = inst.arquivo(contas);
    DiscoConta disco(0);
    disco.NomArq = QStringLiteral("SMH00125.075");
    const double segundos = apoio_bench::MedeCritica(
        s, disco, arq, [&] { return disco.resultado().modo == 1 || disco.resultado().modo == 2; });
    const double linhas = double(contas) * kRegistrosPorConta + 1;
    if (linhas >= 900000)
        inst.segundosCritica = segundos;
    apoio_bench::ContadoresCritica(s, linhas);
}
BENCHMARK(BM_CriticaConta)->Arg(952)->Arg(9524)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WcL(benchmark::State& s) {
    auto& inst = instalacao();
    const std::string arq = inst.arquivo(9524).toStdString();
    const double wc = apoio_bench::MedeExecucao(s, {"wc", "-l", arq}, "/dev/null", "wc falhou");
    if (inst.segundosCritica > 0)
        s.counters["razao_wc"] = inst.segundosCritica / wc;
}
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_GeraConta(benchmark::State& s) {
    auto& inst = instalacao();
    inst.semeia(kMesGeracao, kContasGeracao, 1, 15);
    DiscoConta disco = inst.discoDe(kMesGeracao, kContasGeracao);
    caminhoArquivoSMH = inst.tmp.path() + QStringLiteral("/SMH00125.075");
    inst.segundosGeracao = apoio_bench::MedeGeracao(s, disco);
    s.counters["contas"] = kContasGeracao;
    s.counters["bytes"] = double(QFile(caminhoArquivoSMH).size());
}
BENCHMARK(BM_GeraConta)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Sqlite3Exporta(benchmark::State& s) {
    auto& inst = instalacao();
    const std::string saida = (inst.tmp.path() + QStringLiteral("/exporta.txt")).toStdString();
    // The same rows the writer reads: the bills and their fee, expense and service lines.
    const std::string onde = " WHERE Tmp = 0 AND Ano = 2025 AND Mes = 10";
    const std::string sql =
        "SELECT Numero, Dia, DataFim, Matricula, MotivoCobranca, GuiaAtendimento, CID FROM ContaHospitalar" +
        onde +
        " ORDER BY Numero; SELECT Numero, Sequencia, DataInicio, CGCCPF, CodigoHonorario, Dias, OcorrDia, "
        "Auxiliar, ViasAcesso, Urgencia, Valor FROM HonorariosHosp" +
        onde +
        " ORDER BY Numero, Sequencia; SELECT Numero, Sequencia, DataInicio, CGCCPF, CodigoDespesa, Dias, "
        "OcorrDia, "
        "Urgencia, Valor, Folha, BI_Labo, BI_Medi, BI_Apre, unidadeMedida FROM DespesasHosp" +
        onde +
        " ORDER BY Numero, Folha, Sequencia; SELECT Numero, Sequencia, DataInicio, CGCCPF, CodigoServico, "
        "Dias, "
        "OcorrDia, Urgencia, Valor, Folha FROM ServicosHosp" +
        onde + " ORDER BY Numero, Folha, Sequencia;";
    apoio_bench::MedeSqlite3Exporta(s, inst.banco, sql, saida, inst.segundosGeracao);
}
BENCHMARK(BM_Sqlite3Exporta)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return apoio_bench::Principal<QCoreApplication>(argc, argv);
}
