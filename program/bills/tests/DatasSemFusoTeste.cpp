// A bill whose end date and line dates fall on days whose midnight the local zone skips (the
// nights summer time began in São Paulo), and dates kept with a time, with or without seconds:
// the bill, its lists and its copy read them as the dates they are, in that zone and in UTC.
#include "program/bills/Conta.h"
#include "program/bills/CopiaConta.h"
#include "program/bills/LinhasConta.h"

#include "plataforma/Texto.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/tests/FusoHorario.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <gtest/gtest.h>

using namespace zub;
using namespace zub::teste;

namespace {

class DatasSemFuso : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaPrestador();
        ASSERT_TRUE(AbreBD());
        dialogos().limpa();
        // The hospital bill 2018/10 number 7, from 20/10/2018 to 04/11/2018.
        bdPrestador.executa(
            "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, Quantidade, Matricula, "
            "Nome, GuiaAtendimento, CID, MotivoCobranca, Transmitido) VALUES "
            "(0, 2018, 10, 7, 20, '2018-11-04', 1, 1234567890123, 'Maria', 181001, 'J18', '1', 0)");
        const char* honorarios[] = {"2018-11-04", "2017-10-15 00:00:00", "1999-10-03T00:30:00",
                                    "2018-11-04 00:30", "2018-10-20"};
        int seq = 0;
        for (const char* d : honorarios)
            bdPrestador.executa(
                "INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, "
                "CodigoHonorario, Dias, OcorrDia, CGCCPF, Auxiliar, ViasAcesso, Urgencia, Valor) "
                "VALUES (0, 2018, 10, 7, ?, ?, '00000701', 1, 1, 11222333000181, 0, 0, 0, 10)",
                {++seq, QString::fromLatin1(d)});
        bdPrestador.executa(
            "INSERT INTO DespesasHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
            "CodigoDespesa, Dias, OcorrDia, Valor, Urgencia, CGCCPF, unidadeMedida) VALUES "
            "(0, 2018, 10, 7, 1, 1, '2018-11-04T00:30:00', '00001015', 1, 1, 5.5, 0, '', '0')");
        bdPrestador.executa("INSERT INTO ServicosHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                            "CodigoServico, Dias, OcorrDia, Valor, Urgencia, CGCCPF) VALUES "
                            "(0, 2018, 10, 7, 1, 1, '2016-10-16T00:00', '00000701', 1, 1, 7, 0, "
                            "11222333000181)");
    }

    // The start dates a bill's list shows, line by line.
    static QStringList datasDaLista(Conta& conta, ListaConta l) {
        ListaLinhasConta& lista = conta.lista(l);
        LeLinhas(conta.tipo(), *conta.chaveGuardada, lista);
        QStringList r;
        for (int i = 0; i < lista.tamanho(); ++i)
            r << lista.linha(i).celula(1);
        return r;
    }

    QStringList textos(const QString& sql) {
        QStringList r;
        for (const Linha& l : bdPrestador.instantaneo(sql))
            r << l.texto(0, QStringLiteral("NULL"));
        return r;
    }
};

TEST_F(DatasSemFuso, CabecalhoLeADataFinalComoGuardada) {
    for (const char* nomeFuso : {kFusoSaoPaulo, "UTC"}) {
        const FusoHorario fuso(nomeFuso);
        SCOPED_TRACE(nomeFuso);
        Conta conta(0, false);
        ASSERT_TRUE(LeConta(conta, {2018, 10, 7}));
        EXPECT_EQ(conta.cabecalho.fim.data, QDate(2018, 11, 4));
        EXPECT_TRUE(conta.cabecalho.fim.valida);
        EXPECT_EQ(conta.cabecalho.fim.texto, "04/11/2018");
        EXPECT_EQ(conta.cabecalho.inicio.texto, "20/10/2018");
    }
}

TEST_F(DatasSemFuso, ListasMostramADataDeInicioDeCadaLinhaComoGuardada) {
    for (const char* nomeFuso : {kFusoSaoPaulo, "UTC"}) {
        const FusoHorario fuso(nomeFuso);
        SCOPED_TRACE(nomeFuso);
        Conta conta(0, false);
        conta.chaveGuardada = ChaveConta{2018, 10, 7};
        EXPECT_EQ(datasDaLista(conta, ListaConta::Honorarios),
                  (QStringList{"04/11/2018", "15/10/2017", "03/10/1999", "04/11/2018", "20/10/2018"}));
        EXPECT_EQ(datasDaLista(conta, ListaConta::Despesas), QStringList{"04/11/2018"});
        EXPECT_EQ(datasDaLista(conta, ListaConta::Servicos), QStringList{"16/10/2016"});
    }
}

// Copied to start on 04/11/2018, 15 days later: each line moves by those days, and the line that
// started with the bill now starts on the skipped midnight's day.
TEST_F(DatasSemFuso, CopiaMoveAsDatasDasLinhasComoGuardadasEVoltaLegivel) {
    int copias = 0;
    for (const char* nomeFuso : {kFusoSaoPaulo, "UTC"}) {
        const FusoHorario fuso(nomeFuso);
        SCOPED_TRACE(nomeFuso);
        const auto o = LeOrigemCopia(75, "p2018" + QString(Chr128()) + "10" + Chr128() + "7" + Chr128());
        ASSERT_TRUE(o);
        ContaCopiada c;
        ASSERT_TRUE(CopiaConta(*o, QDate(2018, 11, 4), QDate(2018, 11, 4), c).isEmpty());
        ++copias;
        EXPECT_EQ(c.chave.numero, copias);
        const QString onde = QStringLiteral(" WHERE Ano = 2018 AND Mes = 11 AND Numero = %1").arg(copias);
        EXPECT_EQ(textos("SELECT DataFim FROM ContaHospitalar" + onde), QStringList{"2018-11-04"});
        EXPECT_EQ(textos("SELECT DataInicio FROM HonorariosHosp" + onde + " ORDER BY Sequencia"),
                  (QStringList{"2018-11-19", "2017-10-30", "1999-10-18", "2018-11-19", "2018-11-04"}));
        EXPECT_EQ(textos("SELECT DataInicio FROM DespesasHosp" + onde), QStringList{"2018-11-19"});
        EXPECT_EQ(textos("SELECT DataInicio FROM ServicosHosp" + onde), QStringList{"2016-10-31"});
        EXPECT_EQ(ColunasContaCopiada(*o, c).value(2), "04/11/2018");

        // The copy reads back as the bill it is.
        Conta copia(0, false);
        ASSERT_TRUE(LeConta(copia, c.chave));
        EXPECT_EQ(copia.cabecalho.fim.texto, "04/11/2018");
        EXPECT_EQ(copia.cabecalho.inicio.texto, "04/11/2018");
        EXPECT_EQ(datasDaLista(copia, ListaConta::Honorarios),
                  (QStringList{"19/11/2018", "30/10/2017", "18/10/1999", "19/11/2018", "04/11/2018"}));
    }
}

} // namespace
