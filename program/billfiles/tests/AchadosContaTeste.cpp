// The bill critique's findings, each from one planted fault in the generated file of the
// seeded bill, with the exact rows it writes: the designativo checks on the bill and on its
// sheets, the sheet totals, the group and bill ends, the boundaries of the date, sheet-number
// and amount checks (the last value that passes beside the first that fails), and the faults
// whose rows come in a fixed order. The fields that hold digits only go to the error window
// instead.
#include "program/billfiles/tests/ApoioConta.h"

#include <QFileInfo>

using namespace zub;
using namespace zub::teste;

namespace AchadosContaTeste {

// The bill file's record types, where the faults are planted.
namespace Des = smh::DesignativoConta;
namespace Fol = smh::DesignativoFolha;
namespace Lan = smh::LancamentoConta;

// The faults and every row of Ocorrencia they give, in order: TR, Folha, NotaInicial,
// NotaFinal, Referencia, Ocorrencia.
struct Caso {
    const char* nome;
    QList<Troca> trocas;
    QList<QStringList> rows;
};

QStringList Linha(const char* tr, const char* folha, const char* nota, const char* ref, const char* texto) {
    return {QString::fromLatin1(tr),  QString::fromLatin1(folha), QString::fromLatin1(nota), QString(),
            QString::fromLatin1(ref), QString::fromUtf8(texto)};
}
// A row of the bill's designativo, of its expense sheet, of its service sheet (also the rows
// of the bill's end, which carry its last designativo), of a fee line and of the header.
QStringList Conta(const char* texto) {
    return Linha("75", "0", "12", "", texto);
}
QStringList Despesas(const char* texto) {
    return Linha("76", "1", "12", "", texto);
}
QStringList Servicos(const char* texto) {
    return Linha("77", "1", "12", "", texto);
}
QStringList Honorario(const char* ref, const char* texto) {
    return Linha("75", "0", "12", ref, texto);
}
QStringList Cabecalho(const char* texto) {
    return Linha("75", "", "", "", texto);
}
// The one row of a clean file: bill 12 closed.
const QList<QStringList> Limpo = {{"77", "", "12", "0", "", "Fechada."}};

class AchadosConta : public ContaSemeada {
protected:
    void SetUp() override {
        ContaSemeada::SetUp();
        semeia();
        ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
        m_bom = linhas();
        // Lines: 0 header; 1 bill; 2, 3 fees; 4 expense sheet; 5 drug line; 6 plain expense
        // line; 7 service sheet; 8 service line.
        ASSERT_EQ(m_bom.size(), 9);
    }
    // Validates the file with each case's faults planted and compares every row; a case whose
    // rows are those of a clean file must pass, any other must not.
    void confere(const QList<Caso>& casos) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            regrava(Planta(m_bom, c.trocas));
            critica(caminhoArquivoSMH, true);
            EXPECT_FALSE(progresso().bCancel);
            EXPECT_EQ(ocorrencias(), c.rows);
            const bool limpo = c.rows == Limpo;
            EXPECT_EQ(ultimaCritica.modo, limpo ? 1 : 2);
            EXPECT_EQ(QFileInfo::exists(pastaSMH + QStringLiteral("CriticOK.075")), limpo);
            QFile::remove(pastaSMH + QStringLiteral("CriticOK.075"));
        }
    }

    QList<QByteArray> m_bom;
};

TEST_F(AchadosConta, ArquivoSemFalhasPassa) {
    confere({{"sem troca", {}, Limpo}});
}

// The sheet's totals must fill their 13 characters: a blank at either end is a row, for both
// sheet kinds, though the amount reads the same.
TEST_F(AchadosConta, TotaisDaFolhaComBrancos) {
    confere({
        {"total da folha de despesas",
         {{4, Fol::ValorFolha, " 000000001734"}},
         {Despesas("Total de despesas da folha inválido.")}},
        {"total da folha de serviços",
         {{7, Fol::ValorFolha, " 000000000700"}},
         {Servicos("Total de despesas da folha inválido.")}},
        {"material da folha de despesas",
         {{4, Fol::ValorMatMed, " 000000001234"}},
         {Despesas("Total materiais/medic. da folha inválido.")}},
        {"material da folha de serviços",
         {{7, Fol::ValorMatMed, " 000000000700"}},
         {Servicos("Total materiais/medic. da folha inválido.")}},
    });
}

// A start date later than today (12/12/2026) on any designativo; today itself passes. The
// bill then ends on the 31st and the lines fall on the start day, so no other rule fails.
TEST_F(AchadosConta, DataInicialDepoisDeHoje) {
    const QList<Troca> dezembro = {{1, Des::DataFim, "311226"},     {2, Lan::PeriodoInicio, "1212"},
                                   {3, Lan::PeriodoInicio, "1212"}, {5, Lan::PeriodoInicio, "1212"},
                                   {6, Lan::PeriodoInicio, "1212"}, {8, Lan::PeriodoInicio, "1212"}};
    const auto com = [&](QList<Troca> mais) { return dezembro + mais; };
    confere({
        {"conta e folha de despesas hoje",
         com({{1, Des::DataInicio, "121226"}, {4, Fol::DataInicio, "121226"}}), Limpo},
        {"conta e folha de despesas amanhã",
         com({{1, Des::DataInicio, "131226"},
              {4, Fol::DataInicio, "131226"},
              {2, Lan::PeriodoInicio, "1213"},
              {3, Lan::PeriodoInicio, "1213"},
              {5, Lan::PeriodoInicio, "1213"},
              {6, Lan::PeriodoInicio, "1213"}}),
         {Conta("Data Inicial inválida."), Despesas("Data Inicial inválida.")}},
        {"folha de serviços hoje", com({{7, Fol::DataInicio, "121226"}}), Limpo},
        {"folha de serviços amanhã",
         com({{7, Fol::DataInicio, "131226"}, {8, Lan::PeriodoInicio, "1213"}}),
         {Servicos("Data Inicial inválida.")}},
    });
}

// An end date before the start date; the start date itself passes. No line's period can lie
// between the two, so each line gets its own row.
TEST_F(AchadosConta, DataFinalAntesDaInicial) {
    const QList<Troca> dia3 = {{2, Lan::PeriodoInicio, "1003"},
                               {3, Lan::PeriodoInicio, "1003"},
                               {5, Lan::PeriodoInicio, "1003"},
                               {6, Lan::PeriodoInicio, "1003"},
                               {8, Lan::PeriodoInicio, "1003"}};
    confere({
        {"fim no dia do início", dia3 + QList<Troca>{{1, Des::DataFim, "031026"}}, Limpo},
        {"fim na véspera do início",
         dia3 + QList<Troca>{{1, Des::DataFim, "021026"}},
         {Conta("Data Final inválida."), Honorario("1", "Período fora do intervalo."),
          Honorario("2", "Período fora do intervalo."),
          Linha("76", "1", "12", "1", "Período fora do intervalo."),
          Linha("76", "1", "12", "2", "Período fora do intervalo."),
          Linha("77", "1", "12", "1", "Período fora do intervalo.")}},
    });
}

// The bill number: blank on the bill and its sheets (each designativo its row, the number read
// as 0), and a sheet of another number, which ends the bill before it: the bill misses its
// service sheet and totals, the sheet is out of place and counts as a second bill.
TEST_F(AchadosConta, NumeroDaNota) {
    confere({
        {"em branco",
         {{1, Des::NroNota, "     "}, {4, Fol::NroNota, "     "}, {7, Fol::NroNota, "     "}},
         {Linha("75", "0", "0", "", "Número da Nota inválido."),
          Linha("76", "1", "0", "", "Número da Nota inválido."),
          Linha("77", "1", "0", "", "Número da Nota inválido.")}},
        {"folha de outra nota",
         {{7, Fol::NroNota, "00013"}},
         {Despesas("Número de folhas de Serviços incorreto."),
          Despesas("Total de Serviços informado incorreto."),
          Despesas("Valor Total da Nota informado incorreto."),
          Linha("77", "1", "13", "", "Tipo de registro inválido."),
          Linha("77", "1", "13", "", "Número da Nota diferente da Nota de Hnorários."),
          Cabecalho("Quantidade de Notas informada incorreta.")}},
    });
}

// The bill's amounts and sheet ranges, each beside the value that passes. A check of several
// conditions writes its rows in the order of the checks: the range before the amount that
// depends on it, the bill total before the fees total, then the group end and the bill end.
TEST_F(AchadosConta, ValoresEFolhasDaConta) {
    confere({
        {"total zero com lançamentos declarados",
         {{1, Des::ValorTotal, "0000000000000"}},
         {Conta("Valor Total informado inválido."), Servicos("Valor Total da Nota informado incorreto.")}},
        {"total de um centavo",
         {{1, Des::ValorTotal, "0000000000001"}},
         {Servicos("Valor Total da Nota informado incorreto.")}},
        {"total zero sem lançamentos declarados",
         {{1, Des::ValorTotal, "0000000000000"}, {1, Des::QuantLanc, "00"}},
         {Conta("Quantidade de lançamentos informada incorreta."),
          Servicos("Valor Total da Nota informado incorreto.")}},
        {"folha inicial de despesas -1",
         {{1, Des::FolDespIni, "-1"}},
         {Conta("Número da Folha Inicial de Despesas informado inválido."),
          Conta("Valor de Despesas informado inválido.")}},
        {"folha inicial de despesas 0",
         {{1, Des::FolDespIni, "00"}},
         {Conta("Valor de Despesas informado inválido.")}},
        {"folha final de despesas antes da inicial",
         {{1, Des::FolDespFim, "00"}},
         {Conta("Número da Folha Final de Despesas informado inválido."),
          Despesas("Número de folhas informado incorreto.")}},
        {"folha final de despesas -1",
         {{1, Des::FolDespFim, "-1"}},
         {Conta("Número da Folha Final de Despesas informado inválido."),
          Despesas("Número de folhas informado incorreto.")}},
        {"folhas de despesas de -1 a -2",
         {{1, Des::FolDespIni, "-1"}, {1, Des::FolDespFim, "-2"}},
         {Conta("Número da Folha Inicial de Despesas informado inválido."),
          Conta("Número da Folha Final de Despesas informado inválido."),
          Conta("Valor de Despesas informado inválido."), Despesas("Número de folhas informado incorreto.")}},
        {"despesas zero com folha",
         {{1, Des::TotalDespesas, "0000000000000"}},
         {Conta("Valor de Despesas informado inválido."),
          Servicos("Total de Despesas informado incorreto.")}},
        {"folha inicial de serviços -1",
         {{1, Des::FolServIni, "-1"}},
         {Conta("Número da Folha Inicial de Serviços informado inválido."),
          Conta("Valor Serviços informado inválido.")}},
        {"folha inicial de serviços 0",
         {{1, Des::FolServIni, "00"}},
         {Conta("Valor Serviços informado inválido.")}},
        {"folha final de serviços antes da inicial",
         {{1, Des::FolServFim, "00"}},
         {Conta("Número da Folha Final de Serviços informado inválido."),
          Servicos("Número de folhas informado incorreto.")}},
        {"serviços zero com folha",
         {{1, Des::TotalServicos, "0000000000000"}},
         {Conta("Valor Serviços informado inválido."), Servicos("Total de Serviços informado incorreto.")}},
        {"honorários zero",
         {{1, Des::ValorHonorarios, "0000000000000"}, {1, Des::ValorTotal, "0000000002434"}},
         {Conta("Valor de Honorários informado inválido."),
          Conta("Valor de Honorarios informado incorreto.")}},
        {"honorários de um centavo",
         {{1, Des::ValorHonorarios, "0000000000001"}, {1, Des::ValorTotal, "0000000002435"}},
         {Conta("Valor de Honorarios informado incorreto.")}},
        {"honorários zero com um lançamento declarado",
         {{1, Des::ValorHonorarios, "0000000000000"},
          {1, Des::ValorTotal, "0000000002434"},
          {1, Des::QuantLanc, "01"}},
         {Conta("Valor de Honorários informado inválido."),
          Conta("Quantidade de lançamentos informada incorreta."),
          Conta("Valor de Honorarios informado incorreto.")}},
        {"total zero com um lançamento declarado",
         {{1, Des::ValorTotal, "0000000000000"}, {1, Des::QuantLanc, "01"}},
         {Conta("Valor Total informado inválido."), Conta("Quantidade de lançamentos informada incorreta."),
          Servicos("Valor Total da Nota informado incorreto.")}},
        {"honorários zero sem lançamentos declarados",
         {{1, Des::ValorHonorarios, "0000000000000"},
          {1, Des::ValorTotal, "0000000002434"},
          {1, Des::QuantLanc, "00"}},
         {Conta("Quantidade de lançamentos informada incorreta."),
          Conta("Valor de Honorarios informado incorreto.")}},
        {"total e honorários zero, na ordem das verificações",
         {{1, Des::ValorTotal, "0000000000000"}, {1, Des::ValorHonorarios, "0000000000000"}},
         {Conta("Valor Total informado inválido."), Conta("Valor de Honorários informado inválido."),
          Conta("Valor de Honorarios informado incorreto."),
          Servicos("Valor Total da Nota informado incorreto.")}},
    });
}

// The sheet's own checks: the four sheet ranges of the bill must be blank on a sheet, each
// its row in a fixed order; a sheet total of 0.
TEST_F(AchadosConta, ValoresEFolhasDaFolha) {
    confere({
        {"quatro faixas na folha de despesas",
         {{4, Des::FolDespIni, "01"},
          {4, Des::FolDespFim, "01"},
          {4, Des::FolServIni, "01"},
          {4, Des::FolServFim, "01"}},
         {Despesas("Número da Folha Inicial de Despesas informado inválido."),
          Despesas("Número da Folha Final de Despesas informado inválido."),
          Despesas("Número da Folha Inicial de Serviços informado inválido."),
          Despesas("Número da Folha Final de Serviços informado inválido.")}},
        {"folha de despesas zerada",
         {{4, Fol::ValorFolha, "0000000000000"}},
         {Despesas("Valor de Despesas informado inválido."),
          Despesas("Valor de Despesas informado incorreto."),
          Servicos("Total de Despesas informado incorreto."),
          Servicos("Valor Total da Nota informado incorreto.")}},
        {"folha de serviços zerada",
         {{7, Fol::ValorFolha, "0000000000000"}},
         {Servicos("Valor de Serviços informado inválido."),
          Servicos("Total de Serviços informado incorreto."),
          Servicos("Valor Total da Nota informado incorreto.")}},
    });
}

// The group and bill ends: the service sheet's sum against its total and its material sum, the
// last sheets read against the bill's ranges, the sheets' sums against the bill's totals.
TEST_F(AchadosConta, FimDaFolhaEDaConta) {
    // The bill's services and total follow the sheet total of 7.01.
    const QList<Troca> total701 = {{7, Fol::ValorFolha, "0000000000701"},
                                   {1, Des::TotalServicos, "0000000000701"},
                                   {1, Des::ValorTotal, "0000000017485"}};
    confere({
        // A service code outside the material list: the lines' sum 7.00 is neither the total
        // 7.01 nor the material sum 0.
        {"serviços: soma difere do total e do material",
         total701 + QList<Troca>{{8, Lan::Codigo, "10101012"}, {7, Fol::ValorMatMed, "0000000000000"}},
         {Servicos("Valor de Serviços informado incorreto.")}},
        // A material code: the lines' sum equals the material sum, which is enough.
        {"serviços: soma igual ao material", total701, Limpo},
        {"serviços: material declarado difere",
         {{7, Fol::ValorMatMed, "0000000000699"}},
         {Servicos("Valor Materiais e Medicamentos incorreto.")}},
        // The expense sheet's sum before its material sum, then the bill's ends.
        {"despesas: total e material declarados diferem",
         {{4, Fol::ValorFolha, "0000000000001"}, {4, Fol::ValorMatMed, "0000000000001"}},
         {Despesas("Valor de Despesas informado incorreto."),
          Despesas("Valor Materiais e Medicamentos incorreto."),
          Servicos("Total de Despesas informado incorreto."),
          Servicos("Valor Total da Nota informado incorreto.")}},
        {"folhas de despesas a menos",
         {{1, Des::FolDespFim, "02"}},
         {Servicos("Número de folhas de Despesas incorreto.")}},
        {"folhas de serviços a menos",
         {{1, Des::FolServFim, "02"}},
         {Servicos("Número de folhas de Serviços incorreto.")}},
        {"total de serviços da conta",
         {{1, Des::TotalServicos, "0000000000701"}},
         {Servicos("Total de Serviços informado incorreto.")}},
        {"totais de despesas e de serviços da conta",
         {{1, Des::TotalDespesas, "0000000000001"}, {1, Des::TotalServicos, "0000000000701"}},
         {Servicos("Total de Despesas informado incorreto."),
          Servicos("Total de Serviços informado incorreto.")}},
    });
}

// The highest sequence of a line (52 fees, 25 expenses, 23 services) and the most lines a
// designativo may declare (the parametrised 52 of a bill, 25 of an expense sheet, 23 of a
// service sheet, at least 1 on a sheet), each beside the first value past it. A declared count
// that differs from the lines read has its own row at the group's end.
TEST_F(AchadosConta, LimitesDeSequenciaEDeLancamentos) {
    confere({
        {"honorário de sequência 52", {{3, Lan::Ref, "52"}}, Limpo},
        {"honorário de sequência 53", {{3, Lan::Ref, "53"}}, {Honorario("1", "Referência inválida.")}},
        {"despesa de sequência 25", {{6, Lan::Ref, "25"}}, Limpo},
        {"despesa de sequência 26",
         {{6, Lan::Ref, "26"}},
         {Linha("76", "1", "12", "1", "Referência inválida.")}},
        {"serviço de sequência 23", {{8, Lan::Ref, "23"}}, Limpo},
        {"serviço de sequência 24",
         {{8, Lan::Ref, "24"}},
         {Linha("77", "1", "12", "0", "Referência inválida.")}},
        // The rows before the sequence check carry the sequence of the line before.
        {"início inválido no segundo honorário",
         {{3, smh::Parte(Lan::Espacos, 0, 1), "X"}},
         {Honorario("1", "Caracteres inválidos no início do registro.")}},
        {"conta declara 52",
         {{1, Des::QuantLanc, "52"}},
         {Conta("Quantidade de lançamentos informada incorreta.")}},
        {"conta declara 53",
         {{1, Des::QuantLanc, "53"}},
         {Conta("Quantidade de lançamentos informada inválida."),
          Conta("Quantidade de lançamentos informada incorreta.")}},
        {"folha de despesas declara 25",
         {{4, Fol::QuantLanc, "25"}},
         {Despesas("Quantidade de lançamentos informada incorreta.")}},
        {"folha de serviços declara 23",
         {{7, Fol::QuantLanc, "23"}},
         {Servicos("Quantidade de lançamentos informada incorreta.")}},
        {"folha de serviços declara 24",
         {{7, Fol::QuantLanc, "24"}},
         {Servicos("Quantidade de lançamentos informada inválida."),
          Servicos("Quantidade de lançamentos informada incorreta.")}},
        {"folha de serviços declara 0",
         {{7, Fol::QuantLanc, "00"}},
         {Servicos("Quantidade de lançamentos informada inválida."),
          Servicos("Quantidade de lançamentos informada incorreta.")}},
    });
}

// The days of a fee line below 0; 0 passes.
TEST_F(AchadosConta, DiasDoLancamento) {
    confere({
        {"dias -1", {{2, Lan::Dias, "-1"}}, {Honorario("1", "Quantidade de ocorrências inválida.")}},
        {"dias 0", {{2, Lan::Dias, "00"}}, Limpo},
    });
}

// The occurrences per day and the sheet's material total are amounts: digits only, so a minus
// sign never reaches their below-zero checks but stops the critique in the error window, which
// names the field; giving up there ends the run without an outcome.
TEST_F(AchadosConta, SinalNumCampoDeQuantiaVaiParaAJanelaDeErro) {
    const struct {
        Troca troca;
        const char* campo;
    } casos[] = {
        {{2, Lan::OcorrDias, "-0001"}, "OcorrDias 48,5"},
        {{4, Fol::ValorMatMed, "-000000001234"}, "ValorMatMed 133,13"},
        {{7, Fol::ValorMatMed, "-000000000700"}, "ValorMatMed 133,13"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        regrava(Planta(m_bom, {c.troca}));
        dialogos().limpa();
        dialogos().respondeErro(false);
        critica(caminhoArquivoSMH, true);
        EXPECT_TRUE(progresso().bCancel);
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_TRUE(dialogos().exibidas().first().erro.campo.startsWith(QString::fromLatin1(c.campo) + u' '))
            << dialogos().exibidas().first().erro.campo.toStdString();
        EXPECT_EQ(ultimaCritica.modo, 0);
        EXPECT_EQ(ocorrencias(), QList<QStringList>());
        EXPECT_FALSE(QFileInfo::exists(pastaSMH + QStringLiteral("CriticOK.075")));
    }
}

} // namespace AchadosContaTeste
