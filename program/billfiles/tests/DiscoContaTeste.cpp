// The bill billing file: the writer byte for byte from a seeded bill (against
// referencia/SMH00125.075), its full-disk failure, and the critique: a clean file, one planted
// fault per header, bill and line rule, the code lookups, the clean runs, cancellation, the two
// modes, the marker and the sent flag.
#include "plataforma/Texto.h"
#include "program/arquivos/MensagensCritica.h"
#include "program/billfiles/ConsultasCritica.h"
#include "program/billfiles/tests/ApoioConta.h"
#include "testsupport/Referencia.h"

#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

using namespace zub;
using namespace zub::teste;

namespace {

// The bill file's record types, where the faults are planted.
namespace Cab = smh::Cabecalho;
namespace Des = smh::DesignativoConta;
namespace Fol = smh::DesignativoFolha;
namespace Lan = smh::LancamentoConta;

class DiscoContaTeste : public ContaSemeada {};

TEST_F(DiscoContaTeste, GeraOArquivoByteAByte) {
    semeia();
    conta(13, false); // not marked
    honorario(13, 1, QStringLiteral("10101012"), 1.0);
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    // The header, the marked bill's designativo and fee lines, then its expense sheet and its
    // service sheet, each its designativo and its lines; every record 160 long.
    EXPECT_TRUE(ComparaReferencia(le(caminhoArquivoSMH), QStringLiteral("SMH00125.075")));
    for (const QByteArray& l : linhas())
        EXPECT_EQ(l.size(), 160);
    EXPECT_EQ(progresso().maximo(), 5.0);
}

TEST_F(DiscoContaTeste, VariasContasTrazemCadaUmaSuasPropriasLinhas) {
    // Bills of different shapes written together: after the header, each bill's records are
    // those it has when written alone, in the order of the bills.
    semeia();
    conta(14);
    for (int seq = 1; seq <= 3; ++seq)
        honorario(14, seq, QStringLiteral("1010100%1").arg(seq), 10.0 * seq);
    despesa(14, 1, 1, QStringLiteral("00000019"), 1.5);
    despesa(14, 2, 1, QStringLiteral("00008001"), 2.25, QStringLiteral("9876543210"), QStringLiteral("002"));
    despesa(14, 2, 2, QStringLiteral("00000027"), 3.0);
    conta(15);
    servico(15, 1, 1, QStringLiteral("32200005"), 4.0);
    servico(15, 2, 1, QStringLiteral("32200013"), 5.5);
    conta(16); // without lines
    const QList<int> numeros = {12, 14, 15, 16};
    QList<QByteArray> sozinhas;
    for (int n : numeros) {
        for (ItemConta& it : disco.itens)
            it.marcado = it.numero == n;
        ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH)) << n;
        sozinhas += linhas().mid(1);
    }
    for (ItemConta& it : disco.itens)
        it.marcado = true;
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    const QList<QByteArray> juntas = linhas();
    ASSERT_FALSE(juntas.isEmpty());
    EXPECT_EQ(juntas.mid(1), sozinhas);
    EXPECT_EQ(juntas.size(), 1 + 23);
    EXPECT_EQ(progresso().maximo(), 13.0) << "o máximo do progresso é o número de lançamentos";
}

TEST_F(DiscoContaTeste, CriticaDoArquivoGeradoFechaAContaEMarcaEnviada) {
    semeia();
    QSet<QString> enviadas;
    disco.marcaEnviadas = [&](const QSet<QString>& s) { enviadas = s; };
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    critica(caminhoArquivoSMH, false);
    EXPECT_EQ(ultimaCritica.modo, 1);
    // The closing row carries the record type of the last designativo of the bill.
    const QList<QStringList> esperado = {{"77", "", "12", "0", "", "Fechada."}};
    EXPECT_EQ(ocorrencias(), esperado);
    EXPECT_TRUE(QFileInfo::exists(pastaSMH + QStringLiteral("CriticOK.075")));
    EXPECT_EQ(bdPrestador.escalar(QStringLiteral("SELECT Transmitido FROM ContaHospitalar WHERE Numero = 12"))
                  .toInt(),
              1);
    EXPECT_EQ(enviadas, QSet<QString>{QStringLiteral("202610 - 00012")});
    EXPECT_EQ(ultimaCritica.enviadas, QStringList{QStringLiteral("202610 - 00012")});
    EXPECT_TRUE(ultimaCritica.naoMarcadas.isEmpty());
    EXPECT_EQ(ultimaCritica.notas, 1);
    EXPECT_EQ(ultimaCritica.lancamentos, 5);
    EXPECT_TRUE(
        ultimaCritica.mensagem.startsWith(QStringLiteral("Gerado o arquivo ") + caminhoArquivoSMH +
                                          QStringLiteral(" com 0001 notas e 00005 lançamentos.\r\n")));
    EXPECT_EQ(bdPrestador.escalar(QStringLiteral("SELECT Arquivo FROM Ocorrencia")).toString(),
              caminhoArquivoSMH);
}

// Called directly: the result comes back, clean or refused.
TEST_F(DiscoContaTeste, CriticaChamadaDiretoDevolveSeuResultado) {
    semeia();
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    const QByteArray gerado = le(caminhoArquivoSMH);
    const ResultadoCritica r = disco.critica(caminhoArquivoSMH, true);
    EXPECT_EQ(r.modo, 1);
    EXPECT_FALSE(r.cancelado);
    EXPECT_EQ(r.notas, 1);
    EXPECT_EQ(r.lancamentos, 5);
    EXPECT_EQ(r.enviadas, QStringList{QStringLiteral("202610 - 00012")});
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Gerado o arquivo ") + caminhoArquivoSMH));
    EXPECT_EQ(disco.resultado().modo, 0); // kept only by the progress window's call

    // The header's document with a wrong check digit: refused with a row, nothing marked.
    bdPrestador.executa(QStringLiteral("UPDATE ContaHospitalar SET Transmitido = 0"));
    QByteArray ruim = gerado;
    ruim[16] = ruim[16] == '9' ? '0' : char(ruim[16] + 1);
    grava(caminhoArquivoSMH, ruim);
    const ResultadoCritica recusa = disco.critica(caminhoArquivoSMH, true);
    EXPECT_EQ(recusa.modo, 2);
    EXPECT_FALSE(recusa.cancelado);
    EXPECT_EQ(recusa.mensagem, MensagemInconsistencias(caminhoArquivoSMH));
    EXPECT_TRUE(recusa.enviadas.isEmpty());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CGC ou CPF do Prestador não é válido.")});
    EXPECT_EQ(bdPrestador.escalar(QStringLiteral("SELECT Transmitido FROM ContaHospitalar WHERE Numero = 12"))
                  .toInt(),
              0);
}

TEST_F(DiscoContaTeste, ValidarUmArquivoLimpoNaoMarcaNada) {
    semeia();
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    critica(caminhoArquivoSMH, true);
    EXPECT_EQ(ultimaCritica.modo, 1);
    EXPECT_TRUE(QFileInfo::exists(pastaSMH + QStringLiteral("CriticOK.075")));
    EXPECT_EQ(bdPrestador.escalar(QStringLiteral("SELECT Transmitido FROM ContaHospitalar WHERE Numero = 12"))
                  .toInt(),
              0);
    EXPECT_EQ(ultimaCritica.mensagem.left(ultimaCritica.mensagem.indexOf(QLatin1Char('\r'))),
              QStringLiteral("O arquivo ") + caminhoArquivoSMH +
                  QStringLiteral(" não apresenta inconsistências."));
}

struct Caso {
    const char* nome;
    QList<Troca> trocas;
    QStringList linhas; // the messages of the rows other than closed runs, in order
};

TEST_F(DiscoContaTeste, CadaRegraDaCriticaDaSuaLinha) {
    semeia();
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    const QList<QByteArray> bom = linhas();
    // Lines: 0 header; 1 bill; 2, 3 fees; 4 expense sheet; 5 drug line; 6 plain expense line;
    // 7 service sheet; 8 service line.
    const QList<Caso> casos = {
        {"sistema do cabeçalho", {{0, Cab::Sistema, "SMX"}}, {"Cabeçalho do arquivo não é válido."}},
        {"CGC ou CPF do cabeçalho",
         {{0, Cab::CgcCpf, "11222333000182"}},
         {"CGC ou CPF do Prestador não é válido."}},
        {"notas do cabeçalho zeradas",
         {{0, Cab::QuantNotas, "0000"}},
         {"Quantidade de Notas informada inválida."}},
        {"lançamentos do cabeçalho zerados",
         {{0, Cab::QuantLanc, "00000"}},
         {"Quantidade de Lançamentos informada inválida."}},
        {"notas do cabeçalho", {{0, Cab::QuantNotas, "0002"}}, {"Quantidade de Notas informada incorreta."}},
        {"lançamentos do cabeçalho",
         {{0, Cab::QuantLanc, "00006"}},
         {"Quantidade de Lançamentos informada incorreta."}},
        {"início da conta não branco",
         {{1, Des::Espacos, "X"}},
         {"Caracteres inválidos no início do registro."}},
        {"referência da conta", {{1, Des::Ref, "01"}}, {"Registro de designativo não encontrado."}},
        // The fee lines then differ from their designativo's sheet as well.
        {"folha da conta",
         {{1, Des::Folha, "01"}},
         {"Número de folha inválido.", "Número de Folha inválido.", "Número de Folha inválido."}},
        {"matrícula da conta",
         {{1, Des::Matricula, "0000000000001"},
          {4, Fol::Matricula, "0000000000001"},
          {7, Fol::Matricula, "0000000000001"}},
         {"Número de Matrícula inválido.", "Número de Matrícula inválido.", "Número de Matrícula inválido."}},
        {"matrícula da folha diferente da conta",
         {{4, Fol::Matricula, "0000000000001"}},
         {"Número de Matrícula inválido.", "Mtrícula diferente do cabeçalho de honorário."}},
        {"CID da conta", {{1, Des::CID, "Z99"}}, {"Código do CID inválido."}},
        {"CID da folha", {{4, Des::CID, "J18"}}, {"Código do CID inválido."}},
        {"código do prestador",
         {{1, Des::CodigoPrest, "000124"}, {4, Fol::CodigoPrest, "000124"}, {7, Fol::CodigoPrest, "000124"}},
         {"Código do Prestador de Serviços inválido."}},
        {"código do prestador da folha diferente da conta",
         {{7, Fol::CodigoPrest, "000124"}},
         {"Código do Prestador diferente da Nota de Honorários."}},
        {"tipo de prestador",
         {{1, Des::TP, "03"}, {4, Fol::TP, "03"}, {7, Fol::TP, "03"}},
         {"Tipo de Prestador de Serviço inválido."}},
        {"tipo de prestador da folha diferente da conta",
         {{4, Fol::TP, "03"}},
         {"Tipo de Prestador diferente da Nota de Honorários."}},
        {"motivo da cobrança da conta", {{1, Des::MC, "9"}}, {"Motivo da Cobrança inválido."}},
        {"motivo da cobrança da folha", {{4, Des::MC, "1"}}, {"Motivo da Cobrança inválido."}},
        {"número da GA da conta", {{1, Des::NroGA, "00000 "}}, {"Número da GA inválido."}},
        {"brancos da folha de serviços",
         {{7, smh::Parte(Fol::Brancos56, 4, 1), "X"}},
         {"Caracteres inválidos na posição de 56 a 67."}},
        {"folha inicial de despesas na folha",
         {{4, Des::FolDespIni, "01"}},
         {"Número da Folha Inicial de Despesas informado inválido."}},
        {"folha final de serviços na folha",
         {{7, Des::FolServFim, "01"}},
         {"Número da Folha Final de Serviços informado inválido."}},
        {"número de folhas da conta",
         {{4, Fol::Folha, "02"}, {5, Lan::Folha, "02"}, {6, Lan::Folha, "02"}},
         {"Número de folhas informado incorreto."}},
        // With no start date the lines have no period and the expense sheet no date to match.
        {"data inicial",
         {{1, Des::DataInicio, "321026"}},
         {"Data inicial inválida.", "Período inválido.", "Período inválido.",
          "Dt inicial TR76/86 diferente da TR75/85."}},
        {"data inicial da folha",
         {{4, Fol::DataInicio, "021026"}},
         {"Dt inicial TR76/86 diferente da TR75/85."}},
        // With no end date no period of the bill's five lines lies within it.
        {"data final",
         {{1, Des::DataFim, "091326"}},
         {"Data final inválida.", "Período fora do intervalo.", "Período fora do intervalo.",
          "Período fora do intervalo.", "Período fora do intervalo.", "Período fora do intervalo."}},
        {"quantidade da folha",
         {{4, Fol::QuantLanc, "03"}},
         {"Quantidade de lançamentos informada incorreta."}},
        {"total da folha",
         {{4, Fol::ValorFolha, "0000000001735"}},
         {"Valor de Despesas informado incorreto.", "Total de Despesas informado incorreto.",
          "Valor Total da Nota informado incorreto."}},
        {"material da folha",
         {{4, Fol::ValorMatMed, "0000000001233"}},
         {"Valor Materiais e Medicamentos incorreto."}},
        {"total da conta",
         {{1, Des::ValorTotal, "0000000017485"}},
         {"Valor Total da Nota informado incorreto."}},
        {"início do lançamento não branco",
         {{2, Lan::Espacos, "X"}},
         {"Caracteres inválidos no início do registro."}},
        {"referência do lançamento", {{3, Lan::Ref, "01"}}, {"Referência inválida."}},
        {"folha do lançamento", {{2, Lan::Folha, "01"}}, {"Número de Folha inválido."}},
        {"período do lançamento", {{2, Lan::PeriodoInicio, "1310"}}, {"Período inválido."}},
        {"período do lançamento fora do intervalo",
         {{2, Lan::PeriodoInicio, "1201"}},
         {"Período fora do intervalo."}},
        {"CGC ou CPF do lançamento",
         {{2, Lan::CGCCPF, "00000000000000"}},
         {"CGC ou CPF no lançamento inválido."}},
        {"código de honorário", {{2, smh::Parte(Lan::Codigo, 7, 1), "3"}}, {"Código de Honorário inválido."}},
        {"unidade de medida sem Brasíndice",
         {{2, Lan::UnidadeMedida, "001"}},
         {"Unid medida em lançamento sem Brasindice."}},
        {"unidade de medida do medicamento",
         {{5, Lan::UnidadeMedida, "002"}},
         {"Unidade de medida inválida."}},
        {"médico auxiliar do honorário", {{2, Lan::Aux, "02"}}, {"Médico Auxiliar inválido."}},
        {"vias de acesso do honorário",
         {{2, Lan::ViasAcesso, "09"}},
         {"Indicador de Vias de Acesso inválido."}},
        {"auxiliares e vias de acesso do serviço",
         {{8, Lan::Aux, "01"}},
         {"Indicador de Auxiliares e de Vias de Acesso inválidos."}},
        {"urgência do serviço", {{8, Lan::Urgencia, "09"}}, {"Indicador de Urgência inválido."}},
        {"Brasíndice do medicamento",
         {{5, Lan::Brasindice, "0009999999999"}},
         {"Código do BrasIndice não existe."}},
        {"Brasíndice fora de medicamento",
         {{6, Lan::Brasindice, "0000000000001"}},
         {"Caracteres inválidos no final do registro."}},
        {"final do lançamento não branco",
         {{6, smh::Parte(Lan::Filler, 64, 1), "X"}},
         {"Caracteres inválidos no final do registro."}},
        {"valor do lançamento zero",
         {{2, Lan::Valor, "00000000000"}},
         {"Valor de lançamento inválido.", "O valor do lançamento é zero.",
          "Valor de Honorarios informado incorreto."}},
        {"quantidade de lançamentos da folha acima do limite",
         {{4, Fol::QuantLanc, "26"}},
         {"Quantidade de lançamentos informada inválida.", "Quantidade de lançamentos informada incorreta."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        regrava(Planta(bom, c.trocas));
        critica(caminhoArquivoSMH, true);
        EXPECT_EQ(mensagens(), c.linhas);
        EXPECT_EQ(ultimaCritica.modo, 2);
        EXPECT_TRUE(QFileInfo::exists(caminhoArquivoSMH)); // never deleted
    }
    // The auxiliary inactive in the configuration passes on the fee line of sequence 2.
    regrava(Planta(bom, {{3, Lan::Aux, "02"}}));
    critica(caminhoArquivoSMH, true);
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(ultimaCritica.modo, 1);
}

TEST_F(DiscoContaTeste, LinhaDaRegraLevaFolhaNotaEReferencia) {
    semeia();
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    regrava(Planta(linhas(), {{6, smh::Parte(Lan::Filler, 64, 1), "X"}})); // expense sheet 1, sequence 2
    critica(caminhoArquivoSMH, true);
    const QList<QStringList> esperado = {
        {"76", "1", "12", "", "2", "Caracteres inválidos no final do registro."}};
    EXPECT_EQ(ocorrencias(), esperado);
}

// Before the disease-code list is imported the critique does not call the bill's code
// invalid: its row says that the table is not installed and where to import it.
TEST_F(DiscoContaTeste, TabelaDeCIDNaoInstalada) {
    semeia();
    bdPrestador.executa(QStringLiteral("DELETE FROM CodCID"));
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    critica(caminhoArquivoSMH, true);
    QStringList textos;
    for (const QStringList& o : ocorrencias())
        textos << o.last();
    EXPECT_EQ(textos,
              QStringList{"A tabela de CID não está instalada. Importe a lista de códigos em Ferramentas > "
                          "Importação de Tabelas > Atualiza Tabela de CID."});
    EXPECT_NE(ultimaCritica.modo, 1);
}

TEST_F(DiscoContaTeste, FaixasDeContasLimpasEContaComProblema) {
    for (int n : {1, 2, 3, 5}) {
        conta(n);
        honorario(n, 1, QStringLiteral("10101012"), 10.0);
    }
    conta(6, true, QStringLiteral("X99"));
    honorario(6, 1, QStringLiteral("10101012"), 10.0);
    conta(7);
    honorario(7, 1, QStringLiteral("10101012"), 10.0);
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    critica(caminhoArquivoSMH, false);
    const QList<QStringList> esperado = {{"75", "", "1", "3", "", "Fechadas."},
                                         {"75", "", "5", "0", "", "Fechada."},
                                         {"75", "0", "6", "", "", "Código do CID inválido."},
                                         {"75", "", "7", "0", "", "Fechada."}};
    EXPECT_EQ(ocorrencias(), esperado);
    EXPECT_EQ(ultimaCritica.modo, 2);
    EXPECT_TRUE(QFileInfo::exists(caminhoArquivoSMH));
    EXPECT_FALSE(QFileInfo::exists(pastaSMH + QStringLiteral("CriticOK.075")));
    EXPECT_EQ(bdPrestador.escalar(QStringLiteral("SELECT SUM(Transmitido) FROM ContaHospitalar")).toInt(), 0);
}

// The disease code, the provider's code and the provider type of each bill are checked for
// that bill, whatever the bill before held: a fault in the middle bill of three, and a fault in
// the first bill only, give their rows on those bills alone.
TEST_F(DiscoContaTeste, CamposDeCadaContaConferidosNaPropriaConta) {
    for (int n : {1, 2, 3}) {
        conta(n);
        honorario(n, 1, QStringLiteral("10101012"), 10.0);
    }
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    // Lines: 0 header; 1 bill 1; 2 its fee; 3 bill 2; 4 its fee; 5 bill 3; 6 its fee.
    const QList<QByteArray> bom = linhas();
    ASSERT_EQ(bom.size(), 7);
    const auto naConta = [](const char* nota, const char* texto) {
        return QStringList{"75", "0", nota, "", "", QString::fromUtf8(texto)};
    };
    const struct {
        const char* nome;
        QList<Troca> trocas;
        QList<QStringList> rows;
    } casos[] = {
        {"na do meio",
         {{3, Des::CID, "Z99"}, {3, Des::CodigoPrest, "000124"}, {3, Des::TP, "03"}},
         {{"75", "", "1", "0", "", "Fechada."},
          naConta("2", "Código do CID inválido."),
          naConta("2", "Código do Prestador de Serviços inválido."),
          naConta("2", "Tipo de Prestador de Serviço inválido."),
          {"75", "", "3", "0", "", "Fechada."}}},
        {"na primeira",
         {{1, Des::CID, "Z99"}, {1, Des::CodigoPrest, "000124"}, {1, Des::TP, "03"}},
         {naConta("1", "Código do CID inválido."),
          naConta("1", "Código do Prestador de Serviços inválido."),
          naConta("1", "Tipo de Prestador de Serviço inválido."),
          {"75", "", "2", "3", "", "Fechadas."}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        regrava(Planta(bom, c.trocas));
        critica(caminhoArquivoSMH, true);
        EXPECT_EQ(ocorrencias(), c.rows);
        EXPECT_EQ(ultimaCritica.modo, 2);
    }
}

TEST_F(DiscoContaTeste, NumeroDeContaRepetido) {
    for (int n : {1, 2}) {
        conta(n);
        honorario(n, 1, QStringLiteral("10101012"), 10.0);
    }
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    // Lines: 0 header; 1 bill 1; 2 its fee; 3 bill 2.
    regrava(Planta(linhas(), {{3, Des::NroNota, "00001"}}));
    critica(caminhoArquivoSMH, true);
    // Right after the bill of the same number, the second one is also out of place, and both
    // count as one bill.
    EXPECT_EQ(mensagens(), (QStringList{"Tipo de registro inválido.", "Número da Nota repetido.",
                                        "Quantidade de Notas informada incorreta."}));
}

// The ambulatory kind: its tables, record types, extension and marker.
TEST_F(DiscoContaTeste, ContaAmbulatorial) {
    bdPrestador.executa(
        QStringLiteral("INSERT INTO ContaAmbulatorial (Tmp, Ano, Mes, Numero, Dia, DataFim, Matricula, "
                       "MotivoCobranca, GuiaAtendimento, CID, Transmitido) VALUES (0, 2026, 10, 7, 3, "
                       "?, ?, '1', 77, 'K35', 0)"),
        {QDate(2026, 10, 9), MatriculaConta.toDouble()});
    bdPrestador.executa(
        QStringLiteral("INSERT INTO ServicosAmbu (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                       "CodigoServico, Dias, OcorrDia, Valor, Urgencia, CGCCPF) VALUES (0, 2026, 10, 7, "
                       "1, 1, ?, '32200005', 1, 1, 3.5, 0, 11222333000181)"),
        {QDate(2026, 10, 4)});
    // The ambulatory lists: those of the hospital kind, ten record types up.
    bdCustomiza.executa(QStringLiteral("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) "
                                       "SELECT TR + 10, DescrDado, Valor, Descricao, Flag FROM ConfigDados"));
    disco.defineTipo(1);
    disco.itens = {ItemConta{7, true}};
    caminhoArquivoSMH = pastaSMH + NomeArquivoSMH(lNumeroPrestador, disco.extensao());
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    const QList<QByteArray> ls = linhas();
    ASSERT_EQ(ls.size(), 4);
    constexpr smh::Campo RefTRFolha = smh::Ate(Des::Ref, Des::Folha, "RefTRFolha");
    EXPECT_EQ(CampoDe(ls[1], RefTRFolha), "008500");
    EXPECT_EQ(CampoDe(ls[2], RefTRFolha), "008701");
    EXPECT_EQ(CampoDe(ls[3], RefTRFolha), "018701");
    critica(caminhoArquivoSMH, false);
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(ultimaCritica.modo, 1);
    EXPECT_TRUE(QFileInfo::exists(pastaSMH + QStringLiteral("CriticOK.085")));
    EXPECT_EQ(
        bdPrestador.escalar(QStringLiteral("SELECT Transmitido FROM ContaAmbulatorial WHERE Numero = 7"))
            .toInt(),
        1);
}

// A bill without any line written last: the critique still counts it.
TEST_F(DiscoContaTeste, ContaSemLancamentosNoFimDoArquivoEContada) {
    conta(1);
    honorario(1, 1, QStringLiteral("10101012"), 10.0);
    conta(2);
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    critica(caminhoArquivoSMH, true);
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(ultimaCritica.modo, 1);
}

TEST_F(DiscoContaTeste, CriticaCanceladaGuardaAsLinhasENaoDaResultado) {
    semeia();
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    // An earlier clean check: its outcome is not this run's, so a cancelled run never shows
    // it.
    critica(caminhoArquivoSMH, true);
    ASSERT_EQ(disco.resultado().modo, 1);
    VistaCancela vista;
    vista.n = 3;
    progresso().defineVista(&vista);
    critica(caminhoArquivoSMH, false);
    EXPECT_EQ(ultimaCritica.modo, 0);
    EXPECT_TRUE(ultimaCritica.mensagem.isEmpty());
    EXPECT_TRUE(ultimaCritica.cancelado);
    EXPECT_TRUE(ultimaCritica.enviadas.isEmpty());
    EXPECT_EQ(disco.resultado().modo, 0);
    EXPECT_FALSE(QFileInfo::exists(pastaSMH + QStringLiteral("CriticOK.075")));
    EXPECT_EQ(bdPrestador.escalar(QStringLiteral("SELECT Transmitido FROM ContaHospitalar WHERE Numero = 12"))
                  .toInt(),
              0);
}

// Cancel pressed when the progress reaches its end: the header's counts were compared before,
// so their row stays with the cancelled run (and the clean bill's run is not closed).
TEST_F(DiscoContaTeste, CancelarNoFimGuardaALinhaDasContagens) {
    semeia();
    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    regrava(Planta(linhas(), {{0, Cab::QuantNotas, "0002"}}));
    // A whole run counts the progress window's steps; the last is the progress at its end.
    VistaCancela contagem;
    progresso().defineVista(&contagem);
    critica(caminhoArquivoSMH, false);
    ASSERT_EQ(ultimaCritica.modo, 2);
    VistaCancela vista;
    vista.n = contagem.passos;
    progresso().defineVista(&vista);
    critica(caminhoArquivoSMH, false);
    EXPECT_TRUE(ultimaCritica.cancelado);
    EXPECT_EQ(ultimaCritica.modo, 0);
    EXPECT_EQ(ocorrencias(),
              (QList<QStringList>{{"75", "", "", "", "", "Quantidade de Notas informada incorreta."}}));
}

TEST_F(DiscoContaTeste, DiscoCheioApagaOArquivoEAvisa) {
    for (int n = 1; n <= 60; ++n) {
        conta(n);
        for (int s = 1; s <= 10; ++s)
            honorario(n, s, QStringLiteral("10101012"), 10.0);
    }
    dialogos().responde(Resposta::OK);
    struct rlimit antes {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = antes;
    limite.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    const bool ok = disco.Seleciona(caminhoArquivoSMH);
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(progresso().bCancel);
    EXPECT_FALSE(QFileInfo::exists(caminhoArquivoSMH));
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    const Exibicao& e = dialogos().exibidas()[0];
    EXPECT_EQ(e.texto, QStringLiteral("A unidade selecionada não comporta o arquivo gerado.\r\n"
                                      "Use outra unidade ou selecion menos notas."));
    EXPECT_EQ(e.titulo, QStringLiteral("Unidade Destino"));
    EXPECT_EQ(e.icone, Icone::Critico);
}

TEST_F(DiscoContaTeste, GeracaoCanceladaGuardaOArquivoAnterior) {
    semeia();
    // A cancelled run never leaves a cut file under the name: the earlier file stays whole.
    grava(caminhoArquivoSMH, "anterior\r\n");
    VistaCancela vista;
    vista.n = 2;
    progresso().defineVista(&vista);
    EXPECT_FALSE(disco.Seleciona(caminhoArquivoSMH));
    EXPECT_EQ(le(caminhoArquivoSMH), QByteArray("anterior\r\n"));
    EXPECT_EQ(QDir(pastaSMH).entryList(QDir::Files | QDir::Hidden), QStringList{disco.NomArq});
}

// The lookups: Brasíndice codes of every length, laboratories by their number, the 10-character
// code zero-filled to 13, disease codes without case and trailing blanks, units.
TEST(TabelasCodigosTeste, Consultas) {
    TabelasCodigos t;
    t.adicionaBrasIndice(QStringLiteral("12"), QStringLiteral("34567"), QStringLiteral("8901 "));
    t.adicionaBrasIndice(QStringLiteral("123"), QStringLiteral("4567"), QStringLiteral("ab0"));
    t.adicionaCID(QStringLiteral("j18 "));
    t.adicionaUnidade(QStringLiteral("001"));
    const struct {
        const char* codigo;
        bool existe;
        const char* aparado;
    } casos[] = {
        {"012345678901", true, "012345678901"},      {"0012345678901", true, "0012345678901"},
        {" 1234567AB0 ", true, "1234567AB0"},        {"0001234567ab0", true, "0001234567ab0"},
        {"01234567890", false, "01234567890"},       {"", false, ""},
        {"00123456789012", false, "00123456789012"}, {"X12345678901", false, "X12345678901"},
        {"0012345678902", false, "0012345678902"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        QString codigo = QString::fromLatin1(c.codigo);
        EXPECT_EQ(t.ExisteBrasIndice(codigo), c.existe);
        EXPECT_EQ(codigo, QString::fromLatin1(c.aparado));
    }
    EXPECT_TRUE(t.ExisteCID(QStringLiteral("J18   ")));
    EXPECT_FALSE(t.ExisteCID(QStringLiteral(" J18")));
    EXPECT_FALSE(t.ExisteCID(QStringLiteral("J19")));
    EXPECT_TRUE(t.ExisteUnidade(1));
    EXPECT_FALSE(t.ExisteUnidade(1000));
}

} // namespace
