// The load of a billing file for its relation report, per kind, into a provider database that
// holds stored records: the temporary rows written, the staging rows, the named values, and the
// failures (corrupt bill file, no data, values out of range) that leave what was there before.
#include "program/core/progresso/Progresso.h"
#include "program/reports/CamposArquivo.h"
#include "program/reports/RelatorioArquivo.h"
#include "program/reports/tests/ArquivosTeste.h"

using namespace zub;
using namespace zub::relatorios;
using namespace zub::teste;

namespace {

// Fixture that surrounds every load with stored rows (Tmp = 0) in each note and bill table, and
// checks in TearDown that none of them changed. It also adds the fee, expense and Brasíndice
// lookups and the per-type mat/med codes of the customization database.
class Carga : public AmbienteRelatorios {
protected:
    void SetUp() override {
        AmbienteRelatorios::SetUp();
        // Stored records of every kind, which no load may touch.
        exec("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal) VALUES (0, 25, 2026, 10, 1, "
             "1, 0)");
        exec("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal) VALUES (0, 35, 2026, 10, 2, "
             "1, 9)");
        // The line tables get stored rows under Lote 1, the same Lote the first loaded note takes,
        // so only Tmp tells the two apart.
        exec("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) VALUES (0, 1, 1, "
             "'GUARDADA', 5, 1)");
        exec("INSERT INTO NotaLan35 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) VALUES (0, 1, 1, "
             "'GUARDADA', 5, 1)");
        exec("INSERT INTO NotaLan55 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) VALUES (0, 1, 1, "
             "'GUARDADA', 5, 1)");
        // This row has the same Ano 2026, Mes 11 and Numero 12 as the bill 00012 that the hospital
        // test loads, so only Tmp keeps the two apart.
        exec(
            "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Nome) VALUES (0, 2026, 11, 12, 'GUARDADA')");
        exec("INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, Valor) VALUES (0, 2026, 11, 12, "
             "1, 5)");
        exec("INSERT INTO ContaAmbulatorial (Tmp, Ano, Mes, Numero, Nome) VALUES (0, 2026, 11, 12, "
             "'GUARDADA')");
        exec("INSERT INTO TabHonorario (CdHonorario, DsHonorario) VALUES ('10101012', 'CONSULTA EM "
             "CONSULTORIO')");
        exec("INSERT INTO TabHonorario (CdHonorario, DsHonorario) VALUES ('20202020', 'ELETROCARDIOGRAMA')");
        exec("INSERT INTO TabDespesa (CdDespesa, DsDespesa) VALUES ('00000123', 'SERINGA')");
        exec("INSERT INTO AbaPrecSol (CodLabo, CodMedi, CodApre) VALUES ('1234', '56789', '0123')");
        exec("INSERT INTO AbaMedi (Med_Codi, Med_Desc) VALUES ('56789', 'DIPIRONA')");
        exec("INSERT INTO AbaApre (Apr_Codi, Apr_Desc) VALUES ('0123', 'AMPOLA 2ML')");
        // The two HonMtMd codes for type 76 come out joined as "CodMatMed76 = 00000123,00000999".
        // Type 77's row has another name, so CodMatMed77 is empty.
        bdCustomiza.executa(
            "INSERT INTO ConfigDados (TR, DescrDado, Valor) VALUES (76, 'HonMtMd', '00000123')");
        bdCustomiza.executa(
            "INSERT INTO ConfigDados (TR, DescrDado, Valor) VALUES (76, 'HonMtMd', '00000999')");
        bdCustomiza.executa("INSERT INTO ConfigDados (TR, DescrDado, Valor) VALUES (77, 'Outro', '1')");
        // The snapshot is taken after every insert, so TearDown compares against the full stored
        // state.
        m_guardados = guardados();
    }
    void TearDown() override {
        // Whatever happened, the stored records are as they were.
        EXPECT_EQ(guardados(), m_guardados);
        progresso().descarrega();
        AmbienteRelatorios::TearDown();
    }
    // Orders each table by its first five columns, so the comparison does not depend on the order
    // the database returns rows.
    QList<QStringList> guardados() {
        QList<QStringList> r;
        for (const char* t : {"NotaDes", "NotaLan25", "NotaLan35", "NotaLan55", "ContaHospitalar",
                              "HonorariosHosp", "ContaAmbulatorial"})
            r += rows(QStringLiteral("SELECT * FROM %1 WHERE Tmp = 0 ORDER BY 1, 2, 3, 4, 5")
                          .arg(QLatin1String(t)));
        return r;
    }
    ResultadoCarga carrega(const QString& nome, const QList<QByteArray>& linhas) {
        return ImportaArquivo(grava(nome, linhas));
    }
    QList<QStringList> m_guardados;
};

// Keeps the order of p.formulas, so tests that compare these lists also check the order of the
// named values.
QStringList Formulas(const PedidoRelatorio& p) {
    QStringList r;
    for (const auto& [n, v] : p.formulas)
        r << n + QStringLiteral(" = ") + v;
    return r;
}

TEST_F(Carga, ConsultasViramNotasTemporariasNumeradasEmOrdemEStagingOrdenado) {
    // The header's 14-digit "00000012345678" is masked as the CPF 000.123.456-78. The two notes
    // get Lote 1 and Lote 2 in file order.
    const auto r = carrega("SMH54321.025",
                           {Cabecalho("00000012345678"), Des25("009", "11"), Lan25("01", "0001234567890"),
                            Lan25("02", "0000000000077"), Des25("003", "10"), Lan25("01", "0009999999999")});
    ASSERT_EQ(r.fim, FimCarga::Carregado);
    // Five lines after the header: two designativos and three lines.
    EXPECT_EQ(r.linhasLidas, 5);
    // Consultation notes store no total, so ValorTotal is empty. The numbers "009" and "003" load
    // as 9 and 3.
    EXPECT_EQ(
        rows(
            "SELECT Lote, Ano, Mes, Numero, ValorTotal FROM NotaDes WHERE Tmp = 1 AND TR = 25 ORDER BY Lote"),
        (QList<QStringList>{{"1", "2026", "11", "9", ""}, {"2", "2026", "10", "3", ""}}));
    // Enrollment "0001234567890" loads as 1234567890. The 45-character name keeps its 24 trailing
    // spaces, and its apostrophe is stored as "´".
    EXPECT_EQ(
        rows("SELECT Lote, Sequencia, Matricula, Nome, Dia FROM NotaLan25 WHERE Tmp = 1 ORDER BY Lote, "
             "Sequencia"),
        (QList<QStringList>{{"1", "1", "1234567890", "JOAO D´AVILA \"JUNIOR\"" + QString(24, ' '), "5"},
                            {"1", "2", "77", "JOAO D´AVILA \"JUNIOR\"" + QString(24, ' '), "5"},
                            {"2", "1", "9999999999", "JOAO D´AVILA \"JUNIOR\"" + QString(24, ' '), "5"}}));
    // By period and number: the October note first; the provider's own CNPJ on every row.
    EXPECT_EQ(rows("SELECT TR, Ano, Mes, Numero, Lote, Sequencia, Matricula, CGC FROM TempRelacao"),
              (QList<QStringList>{{"25", "2026", "10", "3", "2", "1", "9999999999", "11222333000181"},
                                  {"25", "2026", "11", "9", "1", "1", "1234567890", "11222333000181"},
                                  {"25", "2026", "11", "9", "1", "2", "77", "11222333000181"}}));
    EXPECT_EQ(r.relatorio.legenda, "Relação Consultas Médicas");
    EXPECT_EQ(r.relatorio.modelo, "RelacaoConsulta.Rpt");
    // The consultation relation sets zoom 75; the complementary-care one leaves it unset.
    EXPECT_EQ(r.relatorio.zoom, 75);
    EXPECT_FALSE(r.relatorio.selecaoTmp);
    // The file's provider, not the current one; a CPF with the CPF mask.
    EXPECT_EQ(Formulas(r.relatorio),
              (QStringList{"CodPrestador = 654321",
                           "NomePrestador = " + QString("CLINICA DO ARQUIVO").leftJustified(45),
                           "CPFPrestador = 000.123.456-78", "TipoPrestador = 05"}));
}

TEST_F(Carga, AtendimentoComplementarGuardaValoresEContaLancamentosEBeneficiarios) {
    const auto r = carrega("smh54321.txt", {Cabecalho(), Des35("00042"), Lan35("01", "0000000000011"),
                                            Lan35("02", "0000000000022"), Lan35("03", "0000000000011"),
                                            Des35("00043", "0000000000100"), Lan35("01", "0000000000033")});
    ASSERT_EQ(r.fim, FimCarga::Carregado);
    // The second note's total "0000000000100" is 100 cents, stored as 1.
    EXPECT_EQ(rows("SELECT Lote, Numero, ValorTotal, ValorMatMed FROM NotaDes WHERE Tmp = 1 AND TR = 35 "
                   "ORDER BY Lote"),
              (QList<QStringList>{{"1", "42", "123.45", "6.78"}, {"2", "43", "1", "6.78"}}));
    EXPECT_EQ(rows("SELECT TipoSolic, CodigoSolic, Dia, CodigoAtend, Quantidade, arquivoPDF FROM NotaLan35 "
                   "WHERE Tmp = 1 AND Lote = 1 AND Sequencia = 1"),
              (QList<QStringList>{{"1", "123456", "5", "101012", "2", ""}}));
    // Per note, QuantLanc counts lines and QuantMatr counts distinct enrollments. Note 1 has 3
    // lines over enrollments 11, 22 and 11, giving 3 and 2; note 2 gives 1 and 1. The note's
    // totals repeat on each of its staging rows.
    EXPECT_EQ(rows("SELECT Lote, Sequencia, ValorTotal, TotalMatMed, QuantLanc, QuantMatr, Matricula, "
                   "TipoSolicitante, Transmitido FROM TempRelacao"),
              (QList<QStringList>{{"1", "1", "123.45", "6.78", "3", "2", "11", "1", "0"},
                                  {"1", "2", "123.45", "6.78", "3", "2", "22", "1", "0"},
                                  {"1", "3", "123.45", "6.78", "3", "2", "11", "1", "0"},
                                  {"2", "1", "1", "6.78", "1", "1", "33", "1", "0"}}));
    EXPECT_EQ(r.relatorio.modelo, "RelacaoAtendimentoComplementar.Rpt");
    EXPECT_FALSE(r.relatorio.zoom);
    EXPECT_EQ(r.relatorio.formula("CPFPrestador"), "11.222.333/0001-81");
}

TEST_F(Carga, ProntoAtendimentoSomaMatMedDosLancamentosNoStaging) {
    const auto r = carrega("SMH54321.055", {Cabecalho(), Des55("00009"), Lan55("01", "0000000000011"),
                                            Lan55("02", "0000000000011", "0000001000")});
    ASSERT_EQ(r.fim, FimCarga::Carregado);
    // The designativo's own mat/med, 5, is what NotaDes keeps.
    EXPECT_EQ(rows("SELECT Lote, Numero, ValorTotal, ValorMatMed FROM NotaDes WHERE Tmp = 1 AND TR = 55"),
              (QList<QStringList>{{"1", "9", "100", "5"}}));
    EXPECT_EQ(
        rows("SELECT Sequencia, CodigoAtend, Quantidade, ValorMatMed, CGC FROM NotaLan55 WHERE Tmp = 1"),
        (QList<QStringList>{{"1", "101012", "1", "2.5", "12345678901"},
                            {"2", "101012", "1", "10", "12345678901"}}));
    // TotalMatMed is the lines' sum, 2.5 + 10 = 12.5, repeated on each row, while ValorMatMed
    // keeps each line's own value.
    EXPECT_EQ(rows("SELECT Sequencia, TotalMatMed, ValorMatMed, QuantLanc, QuantMatr, CGCLancamento FROM "
                   "TempRelacao"),
              (QList<QStringList>{{"1", "12.5", "2.5", "2", "1", "12345678901"},
                                  {"2", "12.5", "10", "2", "1", "12345678901"}}));
    EXPECT_EQ(r.relatorio.formula("CgcCpf"), "11.222.333/0001-81");
    // CgcCpf is the third named value in the list.
    EXPECT_EQ(r.relatorio.formulas.at(2).first, "CgcCpf");
}

TEST_F(Carga, ContaHospitalarComFolhasDescricoesEListasDeMatMed) {
    // The second bill starts "201226" and ends "020127", crossing into 2027, and has no lines of
    // its own.
    const auto r = carrega(
        "SMH54321.075", {Cabecalho(), DesConta("75", "00012"), Hon("75", "01"), Hon("75", "02"), Folha("76"),
                         Desp("76", "01", "1234567890123", "AMP"), Desp("76", "02", "0123456789012", "AMP"),
                         Desp("76", "03", "123456789012", "UN ", true), Desp("76", "04", "1234567890", "UN "),
                         Desp("76", "05", "             ", "UN "), Folha("77"), Serv("77", "01"),
                         RegistroSMH({{smh::LancamentoConta::Ref, "01"}, {smh::LancamentoConta::TR, "99"}},
                                     ComprimentoConta), // a record of another type is passed over
                         DesConta("75", "00013", "201226", "020127")});
    ASSERT_EQ(r.fim, FimCarga::Carregado);
    // The start date gives Mes and Dia (12 and 20 for bill 13), while DataFim is read whole as
    // 2027-01-02. TP "07" becomes TipoEntidade 7 and guia "000777" becomes 777. No name is
    // written, so the name field is 30 blanks.
    EXPECT_EQ(
        rows("SELECT Ano, Mes, Numero, Dia, DataFim, Quantidade, Matricula, Nome, TipoEntidade, CrmCro, "
             "MotivoCobranca, GuiaAtendimento, CID FROM ContaHospitalar WHERE Tmp = 1 ORDER BY Numero"),
        (QList<QStringList>{{"2026", "11", "12", "5", "2026-11-10", "2", "1234567890", QString(30, ' '), "7",
                             "123456", "1", "777", "A01   "},
                            {"2026", "12", "13", "20", "2027-01-02", "2", "1234567890", QString(30, ' '), "7",
                             "123456", "1", "777", "A01   "}}));
    // The fee period "1105" takes the bill's year, giving 2026-11-05.
    EXPECT_EQ(rows("SELECT Sequencia, DataInicio, CodigoHonorario, Dias, OcorrDia, CGCCPF, Valor FROM "
                   "HonorariosHosp "
                   "WHERE Tmp = 1 ORDER BY Sequencia"),
              (QList<QStringList>{{"1", "2026-11-05", "10101012", "1", "1", "12345678901", "100"},
                                  {"2", "2026-11-05", "10101012", "1", "1", "12345678901", "100"}}));
    // The Brasíndice code in each layout: current (four-digit laboratory, and one with a
    // leading zero), older (nothing from 85 on), ten characters, blank.
    EXPECT_EQ(
        rows("SELECT Sequencia, BI_Labo, BI_Medi, BI_Apre, unidadeMedida FROM DespesasHosp WHERE Tmp = 1 "
             "ORDER BY Sequencia"),
        (QList<QStringList>{{"1", "1234", "56789", "0123", ""},
                            {"2", "123", "45678", "9012", ""},
                            {"3", "123", "45678", "9012", ""},
                            {"4", "123", " 4567", " 890", ""},
                            {"5", "   ", "     ", "    ", ""}}));
    // The service's CGCCPF "00000000000123" is stored as 123, and sheet "01" as 1.
    EXPECT_EQ(rows("SELECT Folha, CodigoServico, CGCCPF FROM ServicosHosp WHERE Tmp = 1"),
              (QList<QStringList>{{"1", "20202020", "123"}}));
    // Fees keep sheet "00" and get DsHonorario. Expenses get DsDespesa SERINGA from code 00000123,
    // but Brasíndice descriptions only for sequence 1, the one code matching the fixture's
    // 1234/56789/0123 row.
    EXPECT_EQ(
        rows("SELECT NroNota, Mes, TR, Folha, Sequencia, MesInicio, DiaInicio, CodigoAtividade, CgcCpf, "
             "Auxiliares, Valor, DsHonorario, DsDespesa, Apr_Desc, Med_Desc FROM TempRelacaoConta "
             "ORDER BY NroNota, TR, Sequencia"),
        (QList<QStringList>{{"12", "11", "75", "00", "1", "11", "5", "10101012", "12345678901", "1", "100",
                             "CONSULTA EM CONSULTORIO", "", "", ""},
                            {"12", "11", "75", "00", "2", "11", "5", "10101012", "12345678901", "1", "100",
                             "CONSULTA EM CONSULTORIO", "", "", ""},
                            {"12", "11", "76", "01", "1", "11", "6", "00000123", "12345678901", "", "25", "",
                             "SERINGA", "DIPIRONA", "AMPOLA 2ML"},
                            {"12", "11", "76", "01", "2", "11", "6", "00000123", "12345678901", "", "25", "",
                             "SERINGA", "", ""},
                            {"12", "11", "76", "01", "3", "11", "6", "00000123", "12345678901", "", "25", "",
                             "SERINGA", "", ""},
                            {"12", "11", "76", "01", "4", "11", "6", "00000123", "12345678901", "", "25", "",
                             "SERINGA", "", ""},
                            {"12", "11", "76", "01", "5", "11", "6", "00000123", "12345678901", "", "25", "",
                             "SERINGA", "", ""},
                            {"12", "11", "77", "01", "1", "11", "7", "20202020", "123", "", "50",
                             "ELETROCARDIOGRAMA", "", "", ""},
                            // A bill without fees still has its one fee row.
                            {"13", "12", "75", "00", "0", "", "", "", "", "", "", "", "", "", ""}}));
    // Bill reports select temporary rows (selecaoTmp 1); the consultation relation does not.
    EXPECT_EQ(r.relatorio.selecaoTmp, 1);
    // TipoPrestador is the bill's TP "07", not the header's "05". The CodMatMed values are given
    // per expense and service type, 76 and 77.
    EXPECT_EQ(Formulas(r.relatorio),
              (QStringList{"CodPrestador = 654321",
                           "NomePrestador = " + QString("CLINICA DO ARQUIVO").leftJustified(45),
                           "CPFPrestador = 11.222.333/0001-81", "TipoPrestador = 07",
                           "CodMatMed76 = 00000123,00000999", "CodMatMed77 = "}));
}

TEST_F(Carga, ContaAmbulatorialLeNumerosEstritosEDatasDeDezembroAJaneiro) {
    // The name's apostrophe, pipe and both double quotes each become a space, so "O'HARA |
    // \"CLINICA\"" turns into "O HARA    CLINICA ", padded to 45.
    const auto r =
        carrega("SMH54321.085", {Cabecalho("00000000000000", "0001", "00001", "O'HARA | \"CLINICA\""),
                                 DesConta("85", "00007", "301226"), Hon("85", "01", "0102")});
    ASSERT_EQ(r.fim, FimCarga::Carregado);
    // A line dated in January under a bill begun in December keeps the bill's year.
    EXPECT_EQ(rows("SELECT Ano, Mes, Numero, DataInicio FROM HonorariosAmbu WHERE Tmp = 1"),
              (QList<QStringList>{{"2026", "12", "7", "2026-01-02"}}));
    EXPECT_EQ(r.relatorio.legenda, "Relação Conta Ambulatorial");
    EXPECT_EQ(r.relatorio.formula("NomePrestador"), QString("O HARA    CLINICA ").leftJustified(45));
    // For ambulatory bills the mat/med names follow the 85 type, so the fifth value is
    // CodMatMed86.
    EXPECT_EQ(r.relatorio.formulas.at(4).first, "CodMatMed86");
}

TEST_F(Carga, AnoDeDoisDigitosViraEm30) {
    // The two-digit year turns at 30: 00 to 30 become 20xx and 31 to 99 become 19xx. Both edges
    // are checked, for a note's year and for a bill's year and end date.
    const struct {
        QByteArray digitos;
        QString ano;
    } casos[] = {{"30", "2030"}, {"31", "1931"}, {"00", "2000"}, {"99", "1999"}};
    for (const auto& c : casos) {
        // Each load of a kind replaces that kind's temporary rows, so each query sees exactly one
        // row.
        ASSERT_EQ(carrega("SMH54321.035", {Cabecalho(), Des35("00001", "0000000000001", c.digitos)}).fim,
                  FimCarga::Carregado);
        EXPECT_EQ(rows("SELECT Ano FROM NotaDes WHERE Tmp = 1 AND TR = 35"), (QList<QStringList>{{c.ano}}))
            << c.digitos.constData();
        ASSERT_EQ(carrega("SMH54321.085",
                          {Cabecalho(), DesConta("85", "00001", "0101" + c.digitos, "0201" + c.digitos)})
                      .fim,
                  FimCarga::Carregado);
        EXPECT_EQ(rows("SELECT Ano, substr(DataFim, 1, 4) FROM ContaAmbulatorial WHERE Tmp = 1"),
                  (QList<QStringList>{{c.ano, c.ano}}))
            << c.digitos.constData();
    }
}

TEST_F(Carga, LimiteDoValorDoProntoAtendimento) {
    // 2147483647 cents, the largest 32-bit signed integer, loads as 21474836.47.
    ASSERT_EQ(carrega("SMH54321.055", {Cabecalho(), Des55("00001", "0002147483647"), Lan55("01", "1")}).fim,
              FimCarga::Carregado);
    EXPECT_EQ(rows("SELECT ValorTotal FROM NotaDes WHERE Tmp = 1 AND TR = 55"),
              (QList<QStringList>{{"21474836.47"}}));
    // Staging is kept so the test can check that the failed load leaves it as it was.
    const auto staging = rows("SELECT * FROM TempRelacao");

    // One cent more cannot be read: the error window, and the user gives up; the load is undone.
    dialogos().respondeErro(false);
    // With one cent more the amount cannot be read, and the scripted answer false gives up at the
    // error window.
    EXPECT_EQ(carrega("SMH54321.055", {Cabecalho(), Des55("00002", "0002147483648"), Lan55("01", "1")}).fim,
              FimCarga::Desistiu);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].tipo, Exibicao::Erro);
    // The window names the routine, the error code and the offending line, here the designativo,
    // which starts with "0055" (Zeros then TR).
    EXPECT_EQ(dialogos().exibidas()[0].erro.rotina, "ImportaDados_Click");
    EXPECT_EQ(dialogos().exibidas()[0].erro.codigo, "6");
    EXPECT_TRUE(dialogos().exibidas()[0].erro.linha.startsWith("0055"))
        << dialogos().exibidas()[0].erro.linha.toStdString();
    // After giving up, both the previous load's note and its staging rows are still there.
    EXPECT_EQ(rows("SELECT Numero, ValorTotal FROM NotaDes WHERE Tmp = 1 AND TR = 55"),
              (QList<QStringList>{{"1", "21474836.47"}}));
    EXPECT_EQ(rows("SELECT * FROM TempRelacao"), staging);
}

TEST_F(Carga, RepetirDepoisDeCorrigirOArquivoNaoServeMasRepeteOPasso) {
    // "Repetir" runs the failed step again; with the same bytes it fails again, then the user
    // gives up, and nothing of the load stays.
    dialogos().respondeErro(true).respondeErro(false);
    // A blank guia fails in an ambulatory bill. The first answer, true, repeats the step on the
    // same bytes; the second, false, gives up, so two windows are shown.
    EXPECT_EQ(
        carrega("SMH54321.085", {Cabecalho(), DesConta("85", "00001", "051126", "101126", "      ")}).fim,
        FimCarga::Desistiu);
    EXPECT_EQ(dialogos().exibidas().size(), 2);
    // Nothing of the given-up load remains.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ContaAmbulatorial WHERE Tmp = 1"), (QList<QStringList>{{"0"}}));
    // The same blank authorisation in a hospital bill loads as 0.
    ASSERT_EQ(
        carrega("SMH54321.075", {Cabecalho(), DesConta("75", "00001", "051126", "101126", "      ")}).fim,
        FimCarga::Carregado);
    EXPECT_EQ(rows("SELECT GuiaAtendimento FROM ContaHospitalar WHERE Tmp = 1"), (QList<QStringList>{{"0"}}));
}

TEST_F(Carga, LinhaAntesDoPrimeiroDesignativoDeContaEhArquivoCorrompido) {
    // First a good load, whose temporary fees and staging the corrupt load below must leave alone.
    ASSERT_EQ(carrega("SMH54321.075", {Cabecalho(), DesConta("75", "00001"), Hon("75", "01")}).fim,
              FimCarga::Carregado);
    const auto antes = rows("SELECT * FROM HonorariosHosp WHERE Tmp = 1");
    const auto staging = rows("SELECT * FROM TempRelacaoConta");
    // A fee line before any bill designativo makes the file corrupt, which ends the load with a
    // message box instead of the error window.
    EXPECT_EQ(carrega("SMH54321.075", {Cabecalho(), Hon("75", "01"), DesConta("75", "00002")}).fim,
              FimCarga::Corrompido);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Arquivo corrompido. Impossível continuar."});
    EXPECT_EQ(dialogos().exibidas().last().titulo, "Relatório de Arquivo Externo");
    EXPECT_EQ(dialogos().exibidas().last().icone, Icone::Critico);
    // The previous load's temporary fees are untouched.
    EXPECT_EQ(rows("SELECT * FROM HonorariosHosp WHERE Tmp = 1"), antes);
    EXPECT_EQ(rows("SELECT * FROM TempRelacaoConta"), staging);
}

TEST_F(Carga, SemDadosAvisaApagaTemporariosEMantemStaging) {
    ASSERT_EQ(carrega("SMH54321.025", {Cabecalho(), Des25("001"), Lan25("01", "1")}).fim,
              FimCarga::Carregado);
    const auto staging = rows("SELECT * FROM TempRelacao");
    ASSERT_EQ(staging.size(), 1);
    // Three cases: header only, lines without a designativo, and a sheet with no bill. Each ends
    // as SemDados with an information message.
    const struct {
        const char* arquivo;
        QList<QByteArray> linhas;
    } casos[] = {{"SMH54321.025", {Cabecalho()}},
                 // Lines before any designativo are kept under Lote 0, but are no note.
                 {"SMH54321.025", {Cabecalho(), Lan25("01", "1"), Lan25("02", "2")}},
                 {"SMH54321.075", {Cabecalho(), Folha("76")}}};
    for (const auto& c : casos) {
        // Cleared for each case, so mensagens() holds only that case's message.
        dialogos().limpa();
        EXPECT_EQ(carrega(c.arquivo, c.linhas).fim, FimCarga::SemDados) << c.arquivo;
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Nenhum dado foi carregado para relatório."});
        EXPECT_EQ(dialogos().exibidas().last().icone, Icone::Informacao);
        EXPECT_EQ(rows("SELECT * FROM TempRelacao"), staging);
    }
    // Staging survives, but the first load's temporary note was erased by the empty loads.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM NotaDes WHERE Tmp = 1"), (QList<QStringList>{{"0"}}));
}

TEST_F(Carga, CadaTipoApagaSoOsSeusTemporarios) {
    ASSERT_EQ(carrega("SMH54321.035", {Cabecalho(), Des35("00001"), Lan35("01", "1")}).fim,
              FimCarga::Carregado);
    ASSERT_EQ(carrega("SMH54321.025", {Cabecalho(), Des25("001"), Lan25("01", "1")}).fim,
              FimCarga::Carregado);
    // Two designativos with the same number "002" both load, as Lote 1 and Lote 2. This
    // consultation load replaces the previous consultation rows but keeps the 035 ones.
    ASSERT_EQ(
        carrega("SMH54321.025", {Cabecalho(), Des25("002"), Lan25("01", "2"), Des25("002"), Lan25("01", "3")})
            .fim,
        FimCarga::Carregado);
    // The second consultation file replaced the first; two notes of one number both load.
    EXPECT_EQ(rows("SELECT Lote, Numero FROM NotaDes WHERE Tmp = 1 AND TR = 25 ORDER BY Lote"),
              (QList<QStringList>{{"1", "2"}, {"2", "2"}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM NotaDes WHERE Tmp = 1 AND TR = 35"), (QList<QStringList>{{"1"}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM NotaLan35 WHERE Tmp = 1"), (QList<QStringList>{{"1"}}));
    // Staging holds only the last load's rows.
    EXPECT_EQ(rows("SELECT Numero, Matricula FROM TempRelacao"),
              (QList<QStringList>{{"2", "2"}, {"2", "3"}}));
}

TEST_F(Carga, LinhaVaziaEncerraALeituraEContaOQueFicou) {
    // Reading stops at the first blank line. Four lines follow it, one of them blank, and three
    // are counted as unread.
    const auto r = carrega("SMH54321.025", {Cabecalho(), Des25("001"), Lan25("01", "1"), "", Des25("002"),
                                            Lan25("01", "2"), "", Lan25("02", "3")});
    ASSERT_EQ(r.fim, FimCarga::Carregado);
    EXPECT_EQ(r.linhasNaoLidas, 3);
    // The count is also handed over, as text, in the named value FormulaLinhasNaoLidas.
    EXPECT_EQ(r.relatorio.formula(FormulaLinhasNaoLidas), "3");
    // Only note 001, the one before the blank line, loads.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM NotaDes WHERE Tmp = 1 AND TR = 25"), (QList<QStringList>{{"1"}}));
}

TEST_F(Carga, ExtensaoSemRegrasNaoCarregaNada) {
    // An extension with no rules loads nothing and shows no window, even when the lines are
    // well-formed consultation records.
    EXPECT_EQ(carrega("SMH54321.099", {Cabecalho(), Des25("001"), Lan25("01", "1")}).fim,
              FimCarga::SemRegras);
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM NotaDes WHERE Tmp = 1"), (QList<QStringList>{{"0"}}));
}

TEST_F(Carga, DuplicataDeChaveVaiAJanelaDeErroESeDesfaz) {
    dialogos().respondeErro(false);
    // Two lines with sequence "01" under one note collide on the key. The error window gets code
    // "3022", and giving up leaves no temporary line.
    EXPECT_EQ(carrega("SMH54321.025", {Cabecalho(), Des25("001"), Lan25("01", "1"), Lan25("01", "2")}).fim,
              FimCarga::Desistiu);
    EXPECT_EQ(dialogos().exibidas().last().erro.codigo, "3022");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM NotaLan25 WHERE Tmp = 1"), (QList<QStringList>{{"0"}}));
}

// Every numeric field of the bill lines with its own value, so a swap of two fields or a read
// one column off shows; and the laboratory at the first four-digit code, 1000, kept whole.
TEST_F(Carga, ContasComCamposDistintosNasLinhas) {
    // Adds a laboratory 1000 row, so the code "1000567890123" resolves whole as 1000 and gets
    // DIPIRONA, while "0999567890123" loads as 999 and matches nothing.
    exec("INSERT INTO AbaPrecSol (CodLabo, CodMedi, CodApre) VALUES ('1000', '56789', '0123')");
    // A fee with every numeric field different: Dias 3, OcorrDias 7, Aux 2, ViasAcesso 4 and
    // Urgencia 1.
    const auto hon = [](const QByteArray& tr) {
        namespace C = smh::LancamentoConta;
        return RegistroSMH({{C::Ref, "01"},
                            {C::TR, tr},
                            {C::Folha, "00"},
                            {C::PeriodoInicio, "1105"},
                            {C::CGCCPF, "00012345678901"},
                            {C::Codigo, "10101012"},
                            {C::Dias, "03"},
                            {C::OcorrDias, "00007"},
                            {C::Aux, "02"},
                            {C::ViasAcesso, "04"},
                            {C::Urgencia, "01"},
                            {C::Valor, "00000010000"}},
                           ComprimentoConta);
    };
    // A service with Ref "02", Dias 5, OcorrDias 9 and Urgencia 1, so its Sequencia 2 differs from
    // the fee's 1.
    const auto serv = [](const QByteArray& tr) {
        namespace C = smh::LancamentoConta;
        return RegistroSMH({{C::Ref, "02"},
                            {C::TR, tr},
                            {C::Folha, "01"},
                            {C::PeriodoInicio, "1107"},
                            {C::CGCCPF, "00000000000123"},
                            {C::Codigo, "20202020"},
                            {C::Dias, "05"},
                            {C::OcorrDias, "00009"},
                            {C::Urgencia, "01"},
                            {C::Valor, "00000005000"}},
                           ComprimentoConta);
    };
    const struct {
        const char* arquivo;
        QByteArray tr;
        const char* sufixo;
    } casos[] = {{"SMH54321.075", "75", "Hosp"}, {"SMH54321.085", "85", "Ambu"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        // Expense and service types follow the bill's type: 75 gives 76 and 77, and 85 gives 86
        // and 87.
        const QByteArray trd = QByteArray::number(c.tr.toInt() + 1);
        const QByteArray trs = QByteArray::number(c.tr.toInt() + 2);
        const auto r = carrega(c.arquivo, {Cabecalho(), DesConta(c.tr, "00012"), hon(c.tr), Folha(trd),
                                           Desp(trd, "01", "1000567890123", "AMP"),
                                           Desp(trd, "02", "0999567890123", "AMP"), Folha(trs), serv(trs)});
        ASSERT_EQ(r.fim, FimCarga::Carregado);
        const QString s = QString::fromLatin1(c.sufixo);
        // The tables are named by kind, with the suffix Hosp or Ambu.
        EXPECT_EQ(
            rows("SELECT Sequencia, Dias, OcorrDia, Auxiliar, ViasAcesso, Urgencia, Valor FROM Honorarios" +
                 s + " WHERE Tmp = 1"),
            (QList<QStringList>{{"1", "3", "7", "2", "4", "1", "100"}}));
        EXPECT_EQ(rows("SELECT Sequencia, Dias, OcorrDia, BI_Labo, BI_Medi, BI_Apre FROM Despesas" + s +
                       " WHERE Tmp = 1 ORDER BY Sequencia"),
                  (QList<QStringList>{{"1", "1", "2", "1000", "56789", "0123"},
                                      {"2", "1", "2", "999", "56789", "0123"}}));
        EXPECT_EQ(
            rows("SELECT Sequencia, Dias, OcorrDia, Urgencia, Valor FROM Servicos" + s + " WHERE Tmp = 1"),
            (QList<QStringList>{{"2", "5", "9", "1", "50"}}));
        // Apr_Desc carries the medicine's description, as the relation layouts read it.
        EXPECT_EQ(
            rows("SELECT TR, Sequencia, NumDias, OcorrDia, Auxiliares, ViasAcesso, Urgencia, Apr_Desc FROM "
                 "TempRelacaoConta ORDER BY TR, Sequencia"),
            (QList<QStringList>{{QString::fromLatin1(c.tr), "1", "3", "7", "2", "4", "1", ""},
                                {QString::fromLatin1(trd), "1", "1", "2", "", "", "0", "DIPIRONA"},
                                {QString::fromLatin1(trd), "2", "1", "2", "", "", "0", ""},
                                {QString::fromLatin1(trs), "2", "5", "9", "", "", "1", ""}}));
    }
}

TEST(CamposArquivo, Conversoes) {
    // Numero trims outer spaces and allows a sign; inner spaces, letters and empty or blank text
    // throw Erro.
    EXPECT_EQ(Numero(" 0012 ", "x"), 12);
    EXPECT_EQ(Numero("-5", "x"), -5);
    for (const char* ruim : {"", "  ", "1 2", "12a", "a"})
        EXPECT_THROW(Numero(ruim, "x"), Erro) << ruim;
    // NumeroLeniente keeps only the digits, so " 1 2a" gives 12 and text without digits gives 0.
    EXPECT_EQ(NumeroLeniente(" 1 2a"), 12);
    EXPECT_EQ(NumeroLeniente("abc"), 0);
    EXPECT_EQ(DigitosLenientes("00012345678901"), "12345678901");
    // Trecho takes 1-based bounds clipped to the text: positions 5 to 9 of "abcdef" give "ef", and
    // a range past the end is empty.
    EXPECT_EQ(Trecho("abcdef", 5, 9), "ef");
    EXPECT_EQ(Trecho("abc", 5, 9), "");
    // Bytes are decoded as Windows-1252, so 0xE9 is é and 0x80 is €.
    EXPECT_EQ(Texto("\xe9\x80"), QString::fromUtf8("é€"));
    // With the flag true the digits are cents; 2147483648 is one past the limit and throws.
    EXPECT_DOUBLE_EQ(Montante("0002147483647", "v", true), 21474836.47);
    EXPECT_THROW(Montante("0002147483648", "v", true), Erro);
    // November has 30 days, and day 0 is never a valid date.
    EXPECT_THROW(DataDe(31, 11, 2026, "d"), Erro);
    EXPECT_THROW(DataDe(0, 11, 2026, "d"), Erro);
    EXPECT_EQ(TipoDoCaminho("/x/SMH12345.Txt"), TipoArquivo::AtendimentoComplementar);
    EXPECT_EQ(TipoDoCaminho("/x/SMH12345.075"), TipoArquivo::ContaHospitalar);
    // Fourteen digits get the CNPJ mask; eleven get the CPF mask and label.
    EXPECT_EQ(DocumentoDoCabecalho("11222333000181").formatado, "11.222.333/0001-81");
    EXPECT_EQ(DocumentoDoCabecalho("12345678909").formatado, "123.456.789-09");
    EXPECT_EQ(DocumentoDoCabecalho("12345678909").rotulo, "CPF");
}

// The load erases deleted rows its own way while it runs; afterwards the database erases them
// as it did before, whether the load finished or was given up.
TEST_F(Carga, DepoisDaCargaOBancoApagaComoAntes) {
    // Reads the provider schema's secure_delete setting, as text.
    const auto apagamento = [] {
        return bdPrestador.escalar(QStringLiteral("PRAGMA \"%1\".secure_delete").arg(bdPrestador.esquema()))
            .toString();
    };
    const QString antes = apagamento();
    ASSERT_EQ(carrega("SMH54321.035", {Cabecalho(), Des35("00001"), Lan35("01", "1")}).fim,
              FimCarga::Carregado);
    // The setting is unchanged after a finished load, and again below after a given-up one.
    EXPECT_EQ(apagamento(), antes);
    dialogos().respondeErro(false);
    EXPECT_EQ(carrega("SMH54321.055", {Cabecalho(), Des55("00002", "0002147483648"), Lan55("01", "1")}).fim,
              FimCarga::Desistiu);
    EXPECT_EQ(apagamento(), antes);
}

} // namespace
