// A month of many notes and bills, of every shape a row may take (lines stored out of their
// order, texts without value or empty, accents, whole numbers kept as reals, dates with and
// without a time, with and without seconds, rows of the month beside rows outside it and report
// copies), archived into exactly the bytes this program has always written for it: the size and
// digest below are those of the archive that the archiving wrote for this month when it read
// every note and every bill by a query of its own, less the notes and bills never sent (a sent
// flag of 0 or without value on their headers, a half of them), which stay in the database.
#include "program/backup/Arquivamento.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/bd/Bancos.h"

#include <QCryptographicHash>
#include <QFile>

namespace zub::teste {
namespace {

constexpr int kNotas = 300;  // per kind
constexpr int kContas = 200; // per kind

// Fills the open provider database with the month: `n` numbers 1..N through a recursive series.
void SemeiaMes() {
    const auto serie = [](int n) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
            .arg(n);
    };
    const auto sql = [](const QString& s, const Parametros& p = {}) { bdPrestador.executa(s, p); };
    const QString carimbo = QStringLiteral(
        "CASE i % 6 WHEN 0 THEN NULL WHEN 1 THEN '2019-06-' || printf('%02d', 1 + i % 28) || 'T10:30:00.123' "
        "WHEN 2 THEN '2019-07-01 10:00' WHEN 3 THEN '2019-06-05' WHEN 4 THEN '2019-06-05 23:59:59' "
        "ELSE '2018-11-04T00:15:00' END");
    const QString data = QStringLiteral(
        "CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN '2019-06-03' WHEN 2 THEN '2019-06-03 10:00' "
        "WHEN 3 THEN '2019-06-' || printf('%02d', 1 + i % 30) || 'T12:00:00' ELSE '2019-06-09 00:00:00' END");
    const QString nome = QStringLiteral(
        "CASE i % 7 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN 'Ana D''Ávila ' || i "
        "WHEN 3 THEN 'JOÃO CONCEIÇÃO' WHEN 4 THEN 'Zoë Müller' ELSE 'José da Silva ' || i END");
    const QString sinal =
        QStringLiteral("CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN 1 WHEN 2 THEN 0 ELSE -1 END");
    const QString real =
        QStringLiteral("CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN i * 0.01 WHEN 2 THEN i WHEN 3 THEN -i * 1.25 "
                       "ELSE 10000000000 + i * 0.5 END");
    const int tipos[3] = {25, 35, 55};
    for (int k = 0; k < 3; ++k) {
        const int tr = tipos[k], base = 1000 + k * 1000;
        // June, a few of July, and a report copy of some.
        sql(serie(kNotas) +
                QStringLiteral(
                    "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorMatMed, ValorTotal, "
                    "Transmitido, CtrDatAlt, DataTeste) SELECT 0, ?, 2019, CASE WHEN i % 17 = 0 THEN 7 "
                    "ELSE 6 END, i, ? + i, ") +
                real + QStringLiteral(", i * 3.3, ") + sinal + QStringLiteral(", ") + carimbo +
                QStringLiteral(", ") + data + QStringLiteral(" FROM n ORDER BY i DESC"),
            {tr, base});
        sql(serie(kNotas) +
                QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) SELECT 1, ?, "
                               "2019, 6, i, ? + i FROM n WHERE i % 3 = 0"),
            {tr, base});
        // Lines stored out of their order; a lot whose lines all fall outside the month stays.
        for (int s : {3, 1, 2}) {
            const QString dia =
                QStringLiteral("CASE WHEN i % 11 = 0 THEN 31 ELSE 1 + (i * %1) % 31 END").arg(s);
            QString colunas, valores;
            if (tr == 25) {
                colunas = QStringLiteral("Nome, Matricula, Dia, Transmitido");
                valores = nome +
                          QStringLiteral(", CASE WHEN i % 9 = 0 THEN 12.5 ELSE 1234567890123 + i END, ") +
                          dia + QStringLiteral(", ") + sinal;
            } else if (tr == 35) {
                colunas = QStringLiteral(
                    "Nome, Matricula, Dia, TipoSolic, CodigoSolic, CodigoAtend, Quantidade, Transmitido, "
                    "arquivoPDF");
                valores = nome + QStringLiteral(", 5556667778889, ") + dia +
                          QStringLiteral(
                              ", i % 3, 1234 + i, 40301, CASE WHEN i % 8 = 0 THEN 2.0 ELSE i % 4 END, ") +
                          sinal +
                          QStringLiteral(", CASE i % 3 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE 'laudo ' || i || "
                                         "'.pdf' END");
            } else {
                colunas = QStringLiteral(
                    "Nome, Matricula, Dia, CodigoAtend, Quantidade, ValorMatMed, CGC, Transmitido");
                valores = nome + QStringLiteral(", 4445556667778, ") + dia + QStringLiteral(", 10014, 1, ") +
                          real + QStringLiteral(", CASE WHEN i % 2 = 0 THEN NULL ELSE 11222333000181 END, ") +
                          sinal;
            }
            sql(serie(kNotas) + QStringLiteral("INSERT INTO NotaLan%1 (Tmp, Lote, Sequencia, ").arg(tr) +
                    colunas + QStringLiteral(") SELECT 0, ? + i, ?, ") + valores + QStringLiteral(" FROM n"),
                {base, s});
            sql(serie(kNotas) +
                    QStringLiteral("INSERT INTO NotaLan%1 (Tmp, Lote, Sequencia, Nome, Dia) SELECT 1, "
                                   "? + i, ?, 'Cópia', 5 FROM n WHERE i % 3 = 0")
                        .arg(tr),
                {base, s});
        }
    }
    for (const QString& k : {QStringLiteral("Hosp"), QStringLiteral("Ambu")}) {
        const QString conta = k == QLatin1String("Hosp") ? QStringLiteral("ContaHospitalar")
                                                         : QStringLiteral("ContaAmbulatorial");
        // Stored from the last number down; the 31st of a month is outside June.
        sql(serie(kContas) + QStringLiteral("INSERT INTO ") + conta +
            QStringLiteral(
                " (Tmp, Ano, Mes, Numero, Dia, DataFim, Quantidade, Matricula, Nome, TipoEntidade, "
                "CrmCro, MotivoCobranca, GuiaAtendimento, CID, Transmitido, CtrDatAlt) SELECT 0, 2019, "
                "6, 1000 + i, 1 + i % 31, ") +
            data + QStringLiteral(", CASE WHEN i % 3 = 0 THEN NULL ELSE i % 5 END, 1234567890123 + i, ") +
            nome +
            QStringLiteral(", i % 3, 52123 + i, CASE WHEN i % 2 = 0 THEN NULL ELSE 'A' END, 4455 + i, "
                           "CASE i % 3 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE 'J18' END, ") +
            sinal + QStringLiteral(", ") + carimbo + QStringLiteral(" FROM n ORDER BY i DESC"));
        sql(serie(kContas) + QStringLiteral("INSERT INTO ") + conta +
            QStringLiteral(
                " (Tmp, Ano, Mes, Numero, Dia, Nome) SELECT 1, 2019, 6, 1000 + i, 1 + i % 31, 'Cópia' FROM n "
                "WHERE i % 4 = 0"));
        for (int s : {2, 3, 1})
            sql(serie(kContas) + QStringLiteral("INSERT INTO Honorarios") + k +
                    QStringLiteral(
                        " (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, CodigoHonorario, Dias, OcorrDia, "
                        "CGCCPF, Auxiliar, ViasAcesso, Urgencia, Valor) SELECT 0, 2019, 6, 1000 + i, ?, ") +
                    data +
                    QStringLiteral(
                        ", printf('%08d', 10014 + i), i % 3, 1, CASE WHEN i % 2 = 0 THEN NULL ELSE "
                        "12345678901 END, 0, 1, NULL, ") +
                    real + QStringLiteral(" FROM n WHERE i % 5 <> 0"),
                {s});
        for (int f : {2, 1})
            for (int s : {2, 1})
                sql(serie(kContas) + QStringLiteral("INSERT INTO Despesas") + k +
                        QStringLiteral(
                            " (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, CodigoDespesa, Dias, "
                            "OcorrDia, Valor, Urgencia, BI_Labo, BI_Medi, BI_Apre, CGCCPF, unidadeMedida) "
                            "SELECT 0, 2019, 6, 1000 + i, ?, ?, ") +
                        data +
                        QStringLiteral(
                            ", '00000701', 1, 2, 25.5 + i, 0, CASE WHEN i % 2 = 0 THEN NULL ELSE '123' "
                            "END, '45678', '', '12345678000190', CASE WHEN i % 3 = 0 THEN NULL ELSE "
                            "'AMP' END FROM n WHERE i % 3 <> 1"),
                    {f, s});
        sql(serie(kContas) + QStringLiteral("INSERT INTO Servicos") + k +
            QStringLiteral(
                " (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, CodigoServico, Dias, OcorrDia, "
                "Valor, Urgencia, CGCCPF) SELECT 0, 2019, 6, 1000 + i, 1, 1, ") +
            data + QStringLiteral(", '00020001', 1, 1, -3 - i, 1, NULL FROM n WHERE i % 2 = 1"));
    }
}

class ArquivamentoMesGrande : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
    }
};

TEST_F(ArquivamentoMesGrande, GravaOsMesmosBytesDeSempre) {
    SemeiaMes();
    const ResultadoArquivamento r = ArquivaPeriodo(QDate(2019, 6, 1), QDate(2019, 6, 30), pasta());
    ASSERT_FALSE(r.arquivo.isEmpty());
    QFile f(r.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_EQ(conteudo.count("\r\n"), 2918);
    EXPECT_EQ(conteudo.size(), 216982);
    EXPECT_EQ(QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex().toStdString(),
              "6db29638f8c0f6e95e400e3d422f77e51e27aba82f8fc63cf9333e9255f32a35");
    const ContadoresArquivamento& c = r.contadores;
    EXPECT_EQ(QList<int>({c.notas25, c.linhas25, c.notas35, c.linhas35, c.notas55, c.linhas55, c.contasHos,
                          c.honHos, c.desHos, c.serHos, c.contasAmb, c.honAmb, c.desAmb, c.serAmb}),
              QList<int>({129, 386, 129, 385, 129, 386, 98, 235, 257, 98, 98, 235, 256, 97}));
}

} // namespace
} // namespace zub::teste
