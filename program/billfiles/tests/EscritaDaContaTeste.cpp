// The bill writer's reading of what it writes: the month and day of a line's start date in
// every stored form, and the header's count of lines (the progress maximum) taken only from the
// marked bills' stored lines.
#include "program/billfiles/tests/ApoioConta.h"

using namespace zub;
using namespace zub::teste;

namespace {

namespace Cab = smh::Cabecalho;
namespace Lan = smh::LancamentoConta;

class EscritaDaConta : public ContaSemeada {
protected:
    static QByteArray Campo(const QByteArray& linha, const smh::Campo& c) {
        return linha.mid(c.inicio - 1, c.largura);
    }
};

TEST_F(EscritaDaConta, MesEDiaDoInicioEmCadaFormaGuardada) {
    // The first fee line's DataInicio as stored; the field is what the database's
    // strftime('%m%d') makes of it, zeros where it makes nothing.
    const struct {
        Valor guardado;
        const char* esperado;
    } casos[] = {
        {QStringLiteral("2026-10-04"), "1004"},
        {QStringLiteral("2024-02-29"), "0229"},
        {QStringLiteral("2026-10-04T10:30:00"), "1004"},
        {QStringLiteral("2026-10-04 "), "1004"},
        // A zone moves the moment to the next day: the date is not cut from the text.
        {QStringLiteral("2026-10-04T23:30:00-03:00"), "1005"},
        // A Julian day number.
        {2461318.5, "1005"},
        {QStringLiteral(" 2026-10-04"), "0000"},
        {QStringLiteral("2026-13-04"), "0000"},
        {QStringLiteral("04/10/2026"), "0000"},
        {QStringLiteral(""), "0000"},
        {Valor(), "0000"},
    };
    semeia();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado.comoSql().toStdString());
        bdPrestador.executa(
            QStringLiteral("UPDATE HonorariosHosp SET DataInicio = ? WHERE Numero = 12 AND Sequencia = 1"),
            {c.guardado});
        progresso().bCancel = false;
        ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
        const QList<QByteArray> ls = linhas();
        ASSERT_GE(ls.size(), 4);
        EXPECT_EQ(Campo(ls[2], Lan::PeriodoInicio), QByteArray(c.esperado));
        // The second fee line keeps its own date.
        EXPECT_EQ(Campo(ls[3], Lan::PeriodoInicio), QByteArray("1005"));
    }
}

TEST_F(EscritaDaConta, ContagemDoCabecalhoSoDasLinhasDasContasMarcadas) {
    semeia(); // bill 12: two fee lines, two expense lines, one service line
    // Bill 13, not marked: none of its lines count.
    conta(13, false);
    honorario(13, 1, QStringLiteral("10101012"), 1.0);
    despesa(13, 1, 1, QStringLiteral("00000019"), 1.0);
    // Bill 14: a fee line of sequence 0 is not a line of the file; its expense line is.
    conta(14);
    honorario(14, 0, QStringLiteral("10101012"), 1.0);
    despesa(14, 1, 1, QStringLiteral("00000019"), 2.0);
    // Lines of marked numbers without a stored bill, before and after the stored ones, and an
    // edited copy (Tmp 1) of a line of bill 12, count for nothing and are not written.
    disco.itens << ItemConta{11, true} << ItemConta{15, true};
    honorario(11, 1, QStringLiteral("10101012"), 4.0);
    servico(15, 1, 1, QStringLiteral("32200005"), 3.0);
    bdPrestador.executa(QStringLiteral(
        "INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, CodigoHonorario, Dias, "
        "OcorrDia, CGCCPF, Auxiliar, ViasAcesso, Urgencia, Valor) VALUES (1, 2026, 10, 12, 3, "
        "'2026-10-06', '10101012', 1, 1, 11222333000181, 0, 1, 0, 9.0)"));
    // A bill of another month with the same number is not the marked one.
    bdPrestador.executa(QStringLiteral(
        "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, Matricula, MotivoCobranca, "
        "GuiaAtendimento, CID, Transmitido) VALUES (0, 2026, 9, 12, 3, '2026-09-09', 1, '1', 1, 'J18', 0)"));
    bdPrestador.executa(QStringLiteral(
        "INSERT INTO DespesasHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, CodigoDespesa, "
        "Dias, OcorrDia, Valor, Urgencia) VALUES (0, 2026, 9, 12, 1, 1, '2026-09-05', '00000019', 1, 2, "
        "1.0, 0)"));

    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    const QList<QByteArray> ls = linhas();
    ASSERT_FALSE(ls.isEmpty());
    EXPECT_EQ(Campo(ls[0], Cab::QuantLanc), QByteArray("00006"));
    EXPECT_EQ(progresso().maximo(), 6.0);
    // Bill 12 (its designativo, two fee lines, two sheets of two and one lines with theirs),
    // then bill 14 (its designativo, one sheet of one line with its own).
    QList<QByteArray> registros;
    for (const QByteArray& l : ls.sliced(1)) {
        const QByteArray ref = Campo(l, Lan::Ref) + Campo(l, Lan::TR);
        registros << (ref.startsWith("00") ? ref + Campo(l, smh::DesignativoConta::NroNota) : ref);
    }
    EXPECT_EQ(registros, (QList<QByteArray>{"007500012", "0175", "0275", "007600012", "0176", "0276",
                                            "007700012", "0177", "007500014", "007600014", "0176"}));
}

} // namespace
