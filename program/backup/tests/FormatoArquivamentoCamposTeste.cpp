// The record line read by position (as archiving writes it, plain values taken without the
// general conversions) against the line read by name: for values of every kind a column may
// hold, the same bytes, or the same refusal. And the dates and times the database stores
// without seconds archive and come back.
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/backup/Arquivamento.h"
#include "program/backup/FormatoArquivamento.h"
#include "program/backup/RestauraRegistros.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/bd/Bancos.h"

#include <algorithm>

namespace zub::teste {
namespace {

class FormatoArquivamentoCampos : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
    }
};

struct Caso {
    const char* tag;    // the record
    const char* onde;   // the seeded row
    const char* coluna; // the column set
    const char* valor;  // its value, as SQL
    bool recusa;        // the archive cannot hold it
};

// The line of the row by name, and by position: in Windows-1252 bytes, or the refusal.
QByteArray PorNome(const DefinicaoRegistro& d, const Linha& l) {
    try {
        return ParaCp1252(FormataRegistro(d, l));
    } catch (const Erro& e) {
        return "recusa: " + e.descricao().toUtf8();
    }
}

QByteArray PorPosicao(const DefinicaoRegistro& d, const Linha& l) {
    QByteArray b = "antes";
    try {
        AcrescentaRegistro(b, d, l, 0);
        return b.mid(5);
    } catch (const Erro& e) {
        // Nothing of the refused line stays.
        return b == "antes" ? "recusa: " + e.descricao().toUtf8() : "recusa com sobra: " + b;
    }
}

TEST_F(FormatoArquivamentoCampos, PorPosicaoGravaOQuePorNomeGrava) {
    const char* const nota = "Tmp = 0 AND Lote = 45 AND TR = 25";
    const char* const linha = "Tmp = 0 AND Lote = 45 AND Sequencia = 1";
    const char* const hon = "Tmp = 0 AND Numero = 123";
    const QList<Caso> casos = {
        // Change stamps: the stored forms, with or without seconds or thousandths, with blanks,
        // and what is no date.
        {"N25", nota, "CtrDatAlt", "'2019-07-01 10:00'", false},
        {"N25", nota, "CtrDatAlt", "'2019-07-01T10:00'", false},
        {"N25", nota, "CtrDatAlt", "'2019-07-01T10:00:05.123'", false},
        {"N25", nota, "CtrDatAlt", "'2019-07-01T10:00:05.5'", true},
        {"N25", nota, "CtrDatAlt", "' 2019-07-01 '", false},
        {"N25", nota, "CtrDatAlt", "'2019-07-01'", false},
        {"N25", nota, "CtrDatAlt", "'0001-01-01'", false},
        {"N25", nota, "CtrDatAlt", "'2019-02-29'", true},
        {"N25", nota, "CtrDatAlt", "'2019-07-01T24:00'", true},
        {"N25", nota, "CtrDatAlt", "'2019-07-01X10:00'", true},
        {"N25", nota, "CtrDatAlt", "'2019-7-1'", true},
        {"N25", nota, "CtrDatAlt", "'ontem'", true},
        {"N25", nota, "CtrDatAlt", "20190701", true},
        {"N25", nota, "CtrDatAlt", "NULL", false},
        // Day numbers, with the fraction of a time.
        {"N25", nota, "DataTeste", "'2019-06-03 10:00'", false},
        {"N25", nota, "DataTeste", "'2019-06-03T23:59:59.999'", false},
        {"N25", nota, "DataTeste", "'2019-06-03'", false},
        {"N25", nota, "DataTeste", "NULL", false},
        {"N25", nota, "DataTeste", "43619", true},
        {"HonHos", hon, "DataInicio", "'2019-06-05 10:00'", false},
        {"HonHos", hon, "DataInicio", "'2019-06-05 00:00:00'", false},
        {"HonHos", hon, "DataInicio", "CAST('2019-06-05' AS BLOB)", false},
        {"HonHos", hon, "DataInicio", "'05/06/2019'", true},
        // Numbers of both kinds of column.
        {"N25", nota, "ValorTotal", "0.1", false},
        {"N25", nota, "ValorTotal", "-0.0", false},
        {"N25", nota, "ValorTotal", "-3.75", false},
        {"N25", nota, "ValorTotal", "123456789012345.5", false},
        {"N25", nota, "ValorTotal", "9e15", false},
        {"N25", nota, "ValorTotal", "1e300", false},
        {"N25", nota, "ValorTotal", "9e999", true},
        {"N25", nota, "ValorTotal", "'150,5'", true},
        {"N25", nota, "Numero", "5.0", false},
        {"N25", nota, "Numero", "-9223372036854775808", false},
        {"N25", nota, "Numero", "5.5", true},
        {"N25", nota, "Numero", "'cinco'", true},
        {"L25", linha, "Matricula", "12.5", false},
        {"L25", linha, "Matricula", "1234567890123", false},
        // Yes and no.
        {"N25", nota, "Transmitido", "2", false},
        {"N25", nota, "Transmitido", "-1", false},
        {"N25", nota, "Transmitido", "0.0", false},
        {"N25", nota, "Transmitido", "0.5", false},
        {"N25", nota, "Transmitido", "'sim'", true},
        // Texts: plain, empty, without value, accented, numbers kept in a text column, and
        // what the file cannot carry.
        {"L25", linha, "Nome", "'Ana ~ Lia'", false},
        {"L25", linha, "Nome", "''", false},
        {"L25", linha, "Nome", "NULL", false},
        {"L25", linha, "Nome", "'Zoë Müller'", false},
        {"L25", linha, "Nome", "12", false},
        {"L25", linha, "Nome", "1.5", false},
        {"L25", linha, "Nome", "CAST('Ana' AS BLOB)", false},
        {"L25", linha, "Nome", "'a€b'", true},
        {"L25", linha, "Nome", "'a' || char(9) || 'b'", true},
        {"L25", linha, "Nome", "'a' || char(127)", true},
        {"L25", linha, "Nome", "'a' || char(0) || 'b'", true},
        {"L25", linha, "Nome", "'ｘ'", true},
        {"DesHos", hon, "BI_Labo", "NULL", false},
        {"DesHos", hon, "unidadeMedida", "'ÁGUA'", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.coluna + " = " + c.valor);
        const DefinicaoRegistro& d = DefinicaoDe(QString::fromLatin1(c.tag));
        // Each value alone in the seeded rows.
        bdPrestador.executa(QStringLiteral("SAVEPOINT caso"));
        bdPrestador.executa(QStringLiteral("UPDATE ") + d.tabela + QStringLiteral(" SET ") +
                            QString::fromUtf8(c.coluna) + QStringLiteral(" = ") + QString::fromUtf8(c.valor) +
                            QStringLiteral(" WHERE ") + QString::fromLatin1(c.onde));
        int linhas = 0;
        for (const Linha& l :
             bdPrestador.consulta(QStringLiteral("SELECT ") + ColunasSelecao(d) + QStringLiteral(" FROM ") +
                                  d.tabela + QStringLiteral(" WHERE ") + QString::fromLatin1(c.onde))) {
            const QByteArray nome = PorNome(d, l), posicao = PorPosicao(d, l);
            EXPECT_EQ(posicao.toPercentEncoding(" ,-:'"), nome.toPercentEncoding(" ,-:'"));
            EXPECT_EQ(nome.startsWith("recusa: "), c.recusa) << nome.toStdString();
            ++linhas;
        }
        EXPECT_EQ(linhas, 1);
        bdPrestador.executa(QStringLiteral("ROLLBACK TO caso"));
        bdPrestador.executa(QStringLiteral("RELEASE caso"));
    }
}

// A date and time stored without seconds, in a change stamp, a day of a note and the days of a
// bill and its lines: archived (the stamp as stored, the others as day numbers with the
// fraction of 10:00) and restored to the same date and time.
TEST_F(FormatoArquivamentoCampos, DataHoraSemSegundosEArquivadaEVolta) {
    for (const char* sql : {
             "UPDATE NotaDes SET CtrDatAlt = '2019-07-01 10:00', DataTeste = '2019-06-03 10:00' WHERE Tmp = "
             "0 "
             "AND Lote = 45",
             "UPDATE ContaHospitalar SET DataFim = '2019-06-09 10:00', CtrDatAlt = '2019-06-10 08:30' WHERE "
             "Tmp = 0 AND Numero = 123",
             "UPDATE HonorariosHosp SET DataInicio = '2019-06-05 10:00' WHERE Tmp = 0",
         })
        bdPrestador.executa(QString::fromLatin1(sql));
    const ResultadoArquivamento r = ArquivaPeriodo(QDate(2019, 6, 1), QDate(2019, 6, 30), pasta());
    ASSERT_FALSE(r.arquivo.isEmpty());
    const QStringList gravadas = LinhasDoArquivo(r.arquivo);
    const auto tem = [&](const char* inicio, const char* fim) {
        return std::count_if(gravadas.cbegin(), gravadas.cend(), [&](const QString& l) {
            return l.startsWith(QString::fromUtf8(inicio)) && l.endsWith(QString::fromUtf8(fim));
        });
    };
    EXPECT_EQ(tem("N25\u20AC25\u20AC2019\u20AC6\u20AC123\u20AC45\u20AC0\u20AC0\u20AC43619,4166666667\u20AC",
                  "\u20AC2019-07-01 10:00"),
              1)
        << gravadas.join('\n').toStdString();
    EXPECT_EQ(
        tem("Hosp\u20AC2019\u20AC6\u20AC123\u20AC5\u20AC 43625.4166666667\u20AC", "\u20AC2019-06-10 08:30"),
        1);
    EXPECT_EQ(tem("HonHos\u20AC2019\u20AC6\u20AC123\u20AC1\u20AC 43621.4166666667\u20AC", ""), 1);

    EXPECT_EQ(RestauraRegistros(r.arquivo).situacao, ResultadoRestauraRegistros::Restaurado);
    EXPECT_EQ(linhas(arquivoPrestador(),
                     "SELECT CtrDatAlt, datetime(DataTeste) FROM NotaDes WHERE Tmp = 0 AND Lote = 45"),
              (QList<QStringList>{{"2019-07-01 10:00", "2019-06-03 10:00:00"}}));
    EXPECT_EQ(
        linhas(arquivoPrestador(),
               "SELECT datetime(DataFim), CtrDatAlt FROM ContaHospitalar WHERE Tmp = 0 AND Numero = 123"),
        (QList<QStringList>{{"2019-06-09 10:00:00", "2019-06-10 08:30"}}));
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT datetime(DataInicio) FROM HonorariosHosp WHERE Tmp = 0"),
              (QList<QStringList>{{"2019-06-05 10:00:00"}}));
}

} // namespace
} // namespace zub::teste
