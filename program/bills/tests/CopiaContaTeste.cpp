// The bill copy over a provider database: the next number of the period, header and lines
// with their dates moved, NULLs kept, the checks of the dates, the number limit, and a failure
// part-way leaving no partial bill.
#include "program/bills/CopiaConta.h"

#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/core/bd/Bancos.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <gtest/gtest.h>

using namespace zub;
using namespace zub::teste;

namespace {

// Creates and opens a provider database holding one stored bill with fee, expense and service
// lines. The source bill starts on day 5 and ends on 20 Oct, with Quantidade and CID left NULL to
// check that NULLs survive the copy.
class CopiaContaBanco : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaPrestador();
        ASSERT_TRUE(AbreBD());
        dialogos().limpa();
        // A stored hospital bill 2026/10 number 5 from 05/10 to 20/10: two fee lines, one
        // expense line with a Brasíndice code, one service line; Quantidade and CID missing.
        bdPrestador.executa(
            "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, Quantidade, Matricula, "
            "Nome, TipoEntidade, CrmCro, GuiaAtendimento, CID, MotivoCobranca, Transmitido) VALUES "
            "(0, 2026, 10, 5, 5, '2026-10-20', NULL, 1234567890123, 'Maria d''Ávila', 1, 123456, 260101, "
            "NULL, '1', 1)");
        // The two fee lines take sequences 1 and 2, dated 6 and 7 Oct.
        for (int i = 1; i <= 2; ++i)
            bdPrestador.executa(
                "INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, "
                "CodigoHonorario, Dias, OcorrDia, CGCCPF, Auxiliar, ViasAcesso, Urgencia, Valor) "
                "VALUES (0, 2026, 10, 5, ?, ?, '00000701', 1, 1, 11222333000181, 1, 2, 0, 10.5)",
                {i, QDate(2026, 10, 5 + i)});
        bdPrestador.executa("INSERT INTO DespesasHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                            "CodigoDespesa, Dias, OcorrDia, Valor, Urgencia, BI_Labo, BI_Medi, BI_Apre, "
                            "CGCCPF, unidadeMedida) VALUES (0, 2026, 10, 5, 2, 3, '2026-10-10', '00000701', "
                            "1, 1, 5.5, 0, '123', '45678', '9ABC', '', '12')");
        // The service line is dated 4 Oct, one day before the bill's start, and its CGCCPF is
        // NULL.
        bdPrestador.executa("INSERT INTO ServicosHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                            "CodigoServico, Dias, OcorrDia, Valor, Urgencia, CGCCPF) VALUES "
                            "(0, 2026, 10, 5, 1, 1, '2026-10-04', '00000701', 1, 1, 7, 0, NULL)");
    }

    // The key names 2026/10 number 5. A missing source is recorded as a failure, but a default
    // source is returned so the test goes on.
    OrigemCopia origem() {
        const QString tag = "p2026" + QString(Chr128()) + "10" + Chr128() + "5" + Chr128();
        const auto o = LeOrigemCopia(75, tag);
        EXPECT_TRUE(o);
        return o.value_or(OrigemCopia{});
    }

    // Each row becomes its columns joined with '|'. A null becomes the word NULL, so
    // "15|2026-11-30|NULL|..." tells a NULL apart from an empty string.
    QStringList coluna(const QString& sql, const Parametros& p = {}) {
        QStringList r;
        auto c = bdPrestador.instantaneo(sql, p);
        for (const Linha& l : c) {
            QStringList cols;
            for (int i = 0; i < l.colunas(); ++i)
                cols << (l.valor(i).isNull() ? QStringLiteral("NULL") : l.valor(i).toString());
            r << cols.join('|');
        }
        return r;
    }

    // Counts the rows of the header table and the three line tables together. The failure and
    // refusal tests use this to show nothing was written.
    int linhas() {
        int n = 0;
        for (const char* t : {"ContaHospitalar", "HonorariosHosp", "DespesasHosp", "ServicosHosp"})
            n += bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + t).toInt();
        return n;
    }
};

TEST_F(CopiaContaBanco, CopiaParaUmMesVazioMoveAsDatasDasLinhas) {
    const OrigemCopia o = origem();
    EXPECT_EQ(o.inicio, QDate(2026, 10, 5));
    EXPECT_TRUE(PerguntaCopia(o).startsWith("Deseja copiar as informações da nota 5 de 10/2026 para uma nova "
                                            "nota?\r\n\r\nEsta cópia"));
    ContaCopiada c;
    // New start 10 days later, in November (empty): number 1.
    ASSERT_TRUE(CopiaConta(o, QDate(2026, 11, 15), QDate(2026, 11, 30), c).isEmpty());
    EXPECT_EQ(MensagemContaCopiada(c), "Foi criada a nota 1 de 11/2026.");
    EXPECT_EQ(
        coluna("SELECT Dia, date(DataFim), Quantidade, Nome, CID, GuiaAtendimento, CrmCro, Transmitido, "
               "CtrDatAlt IS NOT NULL FROM ContaHospitalar WHERE Ano = 2026 AND Mes = 11 AND Numero = 1"),
        QStringList{"15|2026-11-30|NULL|Maria d'Ávila|NULL|260101|123456|0|1"});
    // 5 Oct to 15 Nov is 41 days, so the fee lines move from 6 and 7 Oct to 16 and 17 Nov. The
    // expense moves from 10 Oct to 20 Nov, and the service from 4 Oct to 14 Nov.
    EXPECT_EQ(coluna("SELECT Sequencia, date(DataInicio), Auxiliar, ViasAcesso, Valor FROM HonorariosHosp "
                     "WHERE Mes = 11 ORDER BY Sequencia"),
              (QStringList{"1|2026-11-16|1|2|10.5", "2|2026-11-17|1|2|10.5"}));
    EXPECT_EQ(
        coluna("SELECT Folha, Sequencia, date(DataInicio), BI_Labo || BI_Medi || BI_Apre, unidadeMedida "
               "FROM DespesasHosp WHERE Mes = 11"),
        QStringList{"2|3|2026-11-20|123456789ABC|12"});
    EXPECT_EQ(coluna("SELECT date(DataInicio), CGCCPF FROM ServicosHosp WHERE Mes = 11"),
              QStringList{"2026-11-14|NULL"});
    // The source is untouched; a second copy into the same month takes number 2, and one
    // into the source's own month the next after 5, moving the dates back.
    EXPECT_EQ(coluna("SELECT COUNT(*) FROM HonorariosHosp WHERE Mes = 10"), QStringList{"2"});
    ASSERT_TRUE(CopiaConta(o, QDate(2026, 11, 1), QDate(2026, 11, 2), c).isEmpty());
    EXPECT_EQ(c.chave.numero, 2);
    // Into October the next free number after 5 is 6. The start moves from 5 to 1 Oct, 4 days
    // back, so the service date goes from 4 Oct to 30 Sep.
    ASSERT_TRUE(CopiaConta(o, QDate(2026, 10, 1), QDate(2026, 10, 2), c).isEmpty());
    EXPECT_EQ(c.chave.numero, 6);
    EXPECT_EQ(coluna("SELECT date(DataInicio) FROM ServicosHosp WHERE Mes = 10 AND Numero = 6"),
              QStringList{"2026-09-30"});
    // These are the folder columns of the copy: the key "202610 - 00006", start day "01", the
    // formatted end date, beneficiary, name, guide and an empty last cell.
    EXPECT_EQ(ColunasContaCopiada(o, c),
              (QStringList{"202610 - 00006", "01", regional().formataData(QDate(2026, 10, 2)),
                           "1234567890123", "Maria d'Ávila", "260101", ""}));
}

TEST_F(CopiaContaBanco, FalhaNumaLinhaNaoDeixaContaParcial) {
    const OrigemCopia o = origem();
    const int antes = linhas();
    bdPrestador.executa("CREATE TRIGGER \"" + bdPrestador.esquema() +
                        "\".falha BEFORE INSERT ON ServicosHosp WHEN NEW.Mes = 11 "
                        "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END");
    ContaCopiada c;
    // The service insert fails after the header and the other lines are written, and the copy
    // throws Erro. The unchanged row count shows those earlier inserts were undone with it.
    EXPECT_THROW(CopiaConta(o, QDate(2026, 11, 15), QDate(2026, 11, 30), c), Erro);
    EXPECT_EQ(linhas(), antes);
    EXPECT_TRUE(coluna("SELECT * FROM ContaHospitalar WHERE Mes = 11").isEmpty());
}

TEST_F(CopiaContaBanco, NumeroAlemDeCincoDigitosRecusado) {
    // With 99999 already used in 12/2026, the next number would need six digits. The copy returns
    // one refusal instead of throwing, and writes nothing.
    bdPrestador.executa(
        "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia) VALUES (0, 2026, 12, 99999, 1)");
    const int antes = linhas();
    ContaCopiada c;
    const Recusas r = CopiaConta(origem(), QDate(2026, 12, 1), QDate(2026, 12, 2), c);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().mensagem,
              "Não foi possível copiar a nota, pois o período 12/2026 já tem a nota de número 99999.");
    EXPECT_EQ(linhas(), antes);
}

TEST_F(CopiaContaBanco, OrigemQueNaoExiste) {
    // Each gives no source: a number with no bill, the right key under TR 85, and a key not in the
    // expected format.
    EXPECT_FALSE(LeOrigemCopia(75, "p2026" + QString(Chr128()) + "10" + Chr128() + "6" + Chr128()));
    EXPECT_FALSE(LeOrigemCopia(85, "p2026" + QString(Chr128()) + "10" + Chr128() + "5" + Chr128()));
    EXPECT_FALSE(LeOrigemCopia(75, "lixo"));
}

TEST(CopiaConta, DatasVaziasAntesDeInvalidas) {
    const CampoData vazia{};
    const CampoData invalida{"31/02/2026", false, {}};
    const CampoData boa{"01/10/2026", true, QDate(2026, 10, 1)};
    const CampoData antes{"30/09/2026", true, QDate(2026, 9, 30)};
    const CampoData depoisDeHoje{"02/12/2026", true, QDate(2026, 12, 2)};
    const CampoData longe{"01/02/2027", true, QDate(2027, 2, 1)};
    const CampoData inicioAno{"01/01/2026", true, QDate(2026, 1, 1)};
    struct Caso {
        CampoData inicio, fim;
        const char* mensagem;
    } casos[] = {{vazia, vazia, "Informe a data inicial."},
                 {vazia, invalida, "Informe a data inicial."},
                 {invalida, vazia, "Informe a data final."},
                 {invalida, invalida, "Data inicial não é válida."},
                 {boa, invalida, "Data final não é válida."},
                 {boa, boa, ""},
                 // The bill form's own rules of a period.
                 {boa, antes, "Data final não pode ser anterior à data inicial."},
                 {boa, depoisDeHoje, "Data Final não pode ser posterior à atual."},
                 {boa, longe, "Data Final não pode ser posterior à atual."},
                 {inicioAno, boa, "A diferença entra a data inicial e final não deve ultrapassar 120 dias."}};
    // "Today" is fixed at 1 Dec 2026. An empty start is reported before anything else, even with
    // an invalid end, and an empty end before an invalid start. After those come invalid dates,
    // order, dates after today and the 120-day span: 1 Jan to 1 Oct 2026 is 273 days. Only the
    // first refusal is compared, and an empty string stands for none.
    for (const Caso& c : casos) {
        const Recusas r = CriticaDatasCopia(c.inicio, c.fim, QDate(2026, 12, 1));
        EXPECT_EQ(r.isEmpty() ? QString() : r.first().mensagem, QString::fromUtf8(c.mensagem));
    }
}

} // namespace
