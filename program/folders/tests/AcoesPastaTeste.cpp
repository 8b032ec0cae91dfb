// The folder actions' database work: deleting notes and bills in one transaction, the note
// copy, the staging of the relation reports, and the small rules of the actions (keys from
// tags, the CPF/CNPJ mask, the diskette's billing files, the critique findings of a folder).
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/folders/AcoesPasta.h"
#include "program/folders/ResumoDisquete.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace zub;
using namespace zub::teste;

namespace {

// Separator between the fields of a bill's tag: each of year, month and number is followed by one,
// as in "p2023" + E + "5" + E + "12" + E.
const QString E = QString(Chr128());

// Fixture for the folder actions: each test gets a fresh provider database, opened, with the
// dialog recorder emptied so later checks of shown messages see only this test's.
class AcoesBanco : public AmbientePrograma {
protected:
    // The provider is created before AbreBD opens it; the ASSERT stops the test at once if the
    // open fails, so no helper runs against a closed database.
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaPrestador();
        ASSERT_TRUE(AbreBD());
        dialogos().limpa();
    }

    // Stores a NotaDes header with fixed money values (12.5 and 100.25), which the copy test
    // expects to find unchanged on the new note; tmp 0 is a stored note, tmp 1 a copy loaded from
    // a file.
    void nota(int tr, qint64 lote, int ano, int mes, int numero, int tmp = 0) {
        bdPrestador.executa("INSERT INTO NotaDes (Tmp, TR, Lote, Ano, Mes, Numero, ValorMatMed, ValorTotal) "
                            "VALUES (?, ?, ?, ?, ?, ?, 12.5, 100.25)",
                            {tmp, tr, lote, ano, mes, numero});
    }
    // One line of a consultation note (NotaLan25), tied to its header by lot and told apart by
    // sequence; Matricula and Dia are fixed.
    void linha25(qint64 lote, int seq, const QString& nome, int tmp = 0) {
        bdPrestador.executa("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) "
                            "VALUES (?, ?, ?, ?, 1234567890123, 5)",
                            {tmp, lote, seq, nome});
    }
    // One line of a complementary-care note, always Tmp 0, with CodigoAtend 1234 and the PDF path
    // stored exactly as given, apostrophes included.
    void linha35(qint64 lote, int seq, const QString& nome, const QString& pdf) {
        bdPrestador.executa(
            "INSERT INTO NotaLan35 (Tmp, Lote, Sequencia, Nome, Matricula, Dia, TipoSolic, "
            "CodigoSolic, CodigoAtend, Quantidade, arquivoPDF) VALUES (0, ?, ?, ?, 55, 3, 1, 77, "
            "1234, 2, ?)",
            {lote, seq, nome, pdf});
    }
    // One line of an emergency note; matricula is the beneficiary the relation counts once per
    // lot, and matMed is summed into TotalMatMed.
    void linha55(qint64 lote, int seq, double matricula, double matMed, int tmp = 0) {
        bdPrestador.executa(
            "INSERT INTO NotaLan55 (Tmp, Lote, Sequencia, Nome, Matricula, Dia, CodigoAtend, "
            "Quantidade, ValorMatMed, CGC) VALUES (?, ?, ?, 'X', ?, 1, 10, 1, ?, 11222333000181)",
            {tmp, lote, seq, matricula, matMed});
    }
    // A bill with one fee line, one expense line and one service line (fee lines optional).
    void conta(const QString& sufixo, int ano, int mes, int numero, bool honorario = true) {
        // "Hosp" selects the hospital bill header and any other suffix the ambulatory one; the
        // same suffix names the three detail tables written below.
        const QString cab = sufixo == "Hosp" ? "ContaHospitalar" : "ContaAmbulatorial";
        bdPrestador.executa("INSERT INTO " + cab +
                                " (Tmp, Ano, Mes, Numero, Dia, Nome) VALUES (0, ?, ?, ?, 1, 'B')",
                            {ano, mes, numero});
        // Without the fee line, linhasConta gives 2 instead of 3 for this bill.
        if (honorario)
            bdPrestador.executa("INSERT INTO Honorarios" + sufixo +
                                    " (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, CodigoHonorario, Valor) "
                                    "VALUES (0, ?, ?, ?, 1, '2023-05-02', '10101012', 50)",
                                {ano, mes, numero});
        bdPrestador.executa(
            "INSERT INTO Despesas" + sufixo +
                " (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, CodigoDespesa, Valor, "
                "BI_Labo, BI_Medi, BI_Apre) VALUES (0, ?, ?, ?, 1, 1, '2023-05-03', '99', 7, "
                "'001', '002', '003')",
            {ano, mes, numero});
        bdPrestador.executa(
            "INSERT INTO Servicos" + sufixo +
                " (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, CodigoServico, Valor) "
                "VALUES (0, ?, ?, ?, 1, 1, '2023-05-04', '20202020', 9)",
            {ano, mes, numero});
    }
    // Scalar count as an integer. It shares its name with the bill helper above, but a call with
    // just a query string matches only this overload, since the other needs at least four
    // arguments.
    qint64 conta(const QString& sql, const Parametros& p = {}) {
        return bdPrestador.escalar(sql, p).toLongLong();
    }
    // Sums fee, expense and service lines of one bill number: 3 for a full bill, 0 once deleted;
    // it filters by Numero only, so each test keeps numbers unique within a kind.
    qint64 linhasConta(const QString& sufixo, int numero) {
        qint64 n = 0;
        for (const QString t : {"Honorarios", "Despesas", "Servicos"})
            n += conta("SELECT COUNT(*) FROM " + t + sufixo + " WHERE Numero = ?", {numero});
        return n;
    }
};

// ---------------------------------------------------------------------------------------
// Deletion

TEST_F(AcoesBanco, ExcluirUmaDeTresNotasLevaCabecalhoELinhasSoDasGuardadas) {
    // Lots 1, 2 and 3, each with number equal to its lot and two lines: 3 headers and 6 lines
    // stored.
    for (int lote : {1, 2, 3}) {
        nota(25, lote, 2004, 3, lote);
        linha25(lote, 1, "A");
        linha25(lote, 2, "B");
    }
    // This loaded copy shares lot 2 with the stored note, so it shows whether deletion keeps to
    // Tmp 0 rows.
    nota(25, 2, 2004, 3, 2, 1); // a copy loaded from a file, same lot
    linha25(2, 1, "Externa", 1);

    // For notes the tag is the lot, so "2" deletes the header and the lines of lot 2.
    ExcluiItens("ConsultaMedica", {"2"});

    // Two stored headers remain (lots 1 and 3), and the next checks confirm lot 2 lost its header
    // and both lines.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaDes WHERE Tmp = 0"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaDes WHERE Tmp = 0 AND Lote = 2"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaLan25 WHERE Tmp = 0 AND Lote = 2"), 0);
    // Four stored lines left, two per surviving lot, while the Tmp 1 header and line of lot 2 stay
    // untouched.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaLan25 WHERE Tmp = 0"), 4);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaDes WHERE Tmp = 1"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaLan25 WHERE Tmp = 1"), 1);
}

// Three hospital bills of 05/2023, and an ambulatory bill reusing number 12, to show deletion
// touches only the folder's own tables.
TEST_F(AcoesBanco, ExcluirDuasContasLimpaAsQuatroTabelasDeCada) {
    conta("Hosp", 2023, 5, 12);
    conta("Hosp", 2023, 5, 13);
    conta("Hosp", 2023, 5, 14);
    conta("Ambu", 2023, 5, 12); // the other bill kind keeps its bill of the same key
    // Month with and without its leading zero.
    ExcluiItens("ContaHospitalar", {"p2023" + E + "5" + E + "12" + E, "p2023" + E + "05" + E + "13" + E});

    // Bills 12 and 13 are gone with their lines; bill 14 keeps all three, and the ambulatory bill
    // 12 keeps its three lines too.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ContaHospitalar"), 1);
    EXPECT_EQ(linhasConta("Hosp", 12), 0);
    EXPECT_EQ(linhasConta("Hosp", 13), 0);
    EXPECT_EQ(linhasConta("Hosp", 14), 3);
    EXPECT_EQ(linhasConta("Ambu", 12), 3);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ContaAmbulatorial"), 1);
}

// Two emergency notes with one line each; the trigger below refuses only lot 2's header, so lot 1
// is already deleted when the failure comes.
TEST_F(AcoesBanco, FalhaNoMeioDaExclusaoDeixaOBancoComoEstava) {
    for (int lote : {1, 2}) {
        nota(55, lote, 2004, 3, lote);
        linha55(lote, 1, 1, 1);
    }
    // The second note's header refuses to go, after the first note was already deleted.
    bdPrestador.executa("CREATE TEMP TRIGGER recusa BEFORE DELETE ON NotaDes WHEN OLD.Lote = 2 "
                        "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    // The failure surfaces as Erro, and both headers and both lines are still there: lot 1's
    // deletion was undone along with the rest.
    EXPECT_THROW(ExcluiItens("ProntoAtendimento", {"1", "2"}), Erro);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaDes"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaLan55"), 2);
}

// "1 OR 1=1" is no lot number and a bill tag needs three fields, so both calls raise error 13, and
// lot 1, listed before the bad tag, is not deleted either.
TEST_F(AcoesBanco, TagQueNaoEChaveNaoApagaNada) {
    nota(25, 1, 2004, 3, 1);
    EXPECT_EQ(erroDe([] { ExcluiItens("ConsultaMedica", {"1", "1 OR 1=1"}); }), 13);
    EXPECT_EQ(erroDe([] { ExcluiItens("ContaHospitalar", {"2023" + E + "5" + E}); }), 13);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaDes"), 1);
}

// Leading zeros and spaces in the tag fields are dropped: "05" reads as 5, "00012" as 12, " 42 "
// as 42.
TEST(AcoesPastaChaves, ChaveDaTagDeConta) {
    EXPECT_EQ(ChaveContaDaTag("p2023" + E + "5" + E + "12" + E), (ChaveContaPasta{2023, 5, 12}));
    EXPECT_EQ(ChaveContaDaTag("p2023" + E + "05" + E + "00012" + E), (ChaveContaPasta{2023, 5, 12}));
    EXPECT_EQ(LoteDaTag(" 42 "), 42);
}

// ---------------------------------------------------------------------------------------
// Note copy

TEST_F(AcoesBanco, CopiaDeNotaComApostrofoNumeroDoMesELoteDeTodosOsMeses) {
    // Kind 35 notes of 03/2004 numbered 1, 2 and 7; lot 40 in 2001 is the highest stored lot of
    // the kind, while the loaded copy (lot 90) and the kind 25 note (lot 99) must not count.
    nota(35, 5, 2004, 3, 1);
    nota(35, 6, 2004, 3, 2);
    nota(35, 7, 2004, 3, 7);
    nota(35, 40, 2001, 1, 9);     // an old month holds the highest lot
    nota(35, 90, 2004, 3, 50, 1); // a loaded copy counts for nothing
    nota(25, 99, 2004, 3, 30);    // nor does another record type
    linha35(6, 1, "D'ÁVILA", "/pdf/o'neil.pdf");
    linha35(6, 2, "Zé", "");

    // The source is the note of lot 6 (number 2 of 03/2004), whose two lines carry apostrophes and
    // an empty PDF path.
    const auto origem = LeNotaOrigem(35, 6);
    ASSERT_TRUE(origem);
    EXPECT_TRUE(
        PerguntaCopiaNota(*origem).startsWith("Deseja copiar as informações da nota 2 de 03/2004 para uma "
                                              "nova nota?\r\n\r\nEsta cópia"));

    // Number 8 is the highest number of kind 35 in 03/2004 (7) plus one; lot 41 is the highest
    // stored lot of the kind in any month (40) plus one.
    const NotaCopiada n = CopiaNotaNoBanco(35, 6);
    EXPECT_EQ(n.numero, 8);
    EXPECT_EQ(n.lote, 41);
    EXPECT_EQ(MensagemNotaCopiada(n), "Foi criada a nota 8 de 03/2004.");
    // The columns show year, two-digit month and, for kind 35, a five-digit number.
    EXPECT_EQ(ColunasNotaCopiada(35, n), (QStringList{"2004", "03", "00008"}));
    // The lines land under the new lot with their sequence, apostrophes and empty path kept, and
    // CodigoAtend carried over.
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Sequencia, Nome, arquivoPDF, CodigoAtend FROM NotaLan35 "
                                         "WHERE Lote = 41 ORDER BY Sequencia"),
              (QList<QStringList>{{"1", "D'ÁVILA", "/pdf/o'neil.pdf", "1234"}, {"2", "Zé", "", "1234"}}));
    EXPECT_EQ(
        linhas(arquivoPrestador(), "SELECT ValorMatMed, ValorTotal FROM NotaDes WHERE TR = 35 AND Lote = 41"),
        (QList<QStringList>{{"12.5", "100.25"}}));
    // A lot with no note gives an empty result, not an error.
    EXPECT_FALSE(LeNotaOrigem(35, 1234));
}

TEST_F(AcoesBanco, CopiaQueFalhaNasLinhasNaoDeixaCabecalho) {
    // One kind 25 note, number 5, lot 3; the trigger then refuses any line insert whose lot is not
    // 3, which is the copy's lines only.
    nota(25, 3, 2004, 3, 5);
    linha25(3, 1, "A");
    bdPrestador.executa("CREATE TEMP TRIGGER recusa BEFORE INSERT ON NotaLan25 WHEN NEW.Lote <> 3 "
                        "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    // The copy fails after its header would have been written, yet only the original header
    // remains, so the header goes back with the failed lines.
    EXPECT_THROW(CopiaNotaNoBanco(25, 3), Erro);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaDes"), 1);
    // Tried again once the cause is gone: exactly one copy.
    bdPrestador.executa("DROP TRIGGER recusa");
    // Once the trigger is dropped the retry gets number 6, the failed attempt having used up no
    // number, and kind 25 shows numbers with three digits.
    const NotaCopiada n = CopiaNotaNoBanco(25, 3);
    EXPECT_EQ(n.numero, 6);
    EXPECT_EQ(ColunasNotaCopiada(25, n), (QStringList{"2004", "03", "006"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaDes"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaLan25"), 2);
}

// Each case is a kind with the last number before its limit and that limit as shown in the
// columns.
TEST_F(AcoesBanco, CopiaParaNoUltimoNumeroDaEspecie) {
    struct Caso {
        int tr;
        int penultimo;
        const char* ultimo;
    };
    for (const Caso& c : {Caso{25, 998, "999"}, Caso{55, 99998, "99999"}}) {
        // Each case starts from an empty NotaDes, so the other case's notes do not count.
        bdPrestador.executa("DELETE FROM NotaDes");
        nota(c.tr, 3, 2004, 3, c.penultimo);
        // Lot 4 sits in 04/2004, whose own highest number is only 7.
        nota(c.tr, 4, 2004, 4, 7); // another month has room of its own
        // The last number is reached, shown with the kind's digits.
        const NotaCopiada n = CopiaNotaNoBanco(c.tr, 3);
        EXPECT_TRUE(n.recusa.isEmpty()) << n.recusa.toStdString();
        EXPECT_EQ(ColunasNotaCopiada(c.tr, n).last(), c.ultimo);
        // The next would pass it: nothing copied, and the user told why.
        const NotaCopiada recusada = CopiaNotaNoBanco(c.tr, 3);
        EXPECT_EQ(recusada.recusa,
                  QString("Não foi possível copiar a nota, pois o período 03/2004 já tem a nota de "
                          "número %1, o maior número dessa espécie de nota.")
                      .arg(c.ultimo));
        // Three headers: the two stored plus the one allowed copy, the refusal having added none.
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NotaDes"), 3) << c.tr;
        // Lot 4's period still has room (7 + 1), so the limit is counted per period.
        EXPECT_TRUE(CopiaNotaNoBanco(c.tr, 4).recusa.isEmpty());
    }
}

// ---------------------------------------------------------------------------------------
// Relation staging

TEST_F(AcoesBanco, RelacaoProntoAtendimentoContaLancamentosEBeneficiarios) {
    // The provider's CGC is set to the same value the lines below carry.
    sCGCPrestador = "11222333000181";
    nota(55, 4, 2004, 3, 1);
    // Lot 4 has lines for matriculas 100, 100, 200 and 100, giving 2 beneficiaries, and mat/med
    // 1.5 + 2 + 0.5 + 1 = 5.0.
    linha55(4, 1, 100, 1.5);
    linha55(4, 2, 100, 2);
    linha55(4, 3, 200, 0.5);
    linha55(4, 4, 100, 1);
    // Counted, this Tmp 1 line would make 5 lines, 3 beneficiaries and 104.0.
    linha55(4, 5, 300, 99, 1); // a loaded line of the same lot counts for nothing
    nota(55, 8, 2004, 3, 2);   // a note without lines contributes no row
    // A row left by an earlier report; it must be gone after the staging.
    bdPrestador.executa("INSERT INTO TempRelacao (TR, Lote) VALUES (99, 999)"); // the last report's rows

    // Lot 4 is listed twice, yet the result has four rows, not eight.
    PreparaRelacaoNotas(55, {4, 8, 4});
    // Every line row repeats its lot's totals: 4 lines, 2 beneficiaries, 5.0 mat/med.
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Lote, Sequencia, QuantLanc, QuantMatr, TotalMatMed, CGC "
                                         "FROM TempRelacao ORDER BY Sequencia"),
              (QList<QStringList>{{"4", "1", "4", "2", "5.0", "11222333000181"},
                                  {"4", "2", "4", "2", "5.0", "11222333000181"},
                                  {"4", "3", "4", "2", "5.0", "11222333000181"},
                                  {"4", "4", "4", "2", "5.0", "11222333000181"}}));
}

// A stale row of lot 999 and a trigger that blocks emptying TempRelacao.
TEST_F(AcoesBanco, EsvaziarAPreparacaoQueFalhaEErroSemMisturarLinhas) {
    nota(25, 1, 2004, 3, 1);
    linha25(1, 1, "A");
    bdPrestador.executa("INSERT INTO TempRelacao (TR, Lote) VALUES (25, 999)");
    bdPrestador.executa("CREATE TEMP TRIGGER recusa BEFORE DELETE ON TempRelacao "
                        "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    // Staging fails at the emptying and TempRelacao still holds only lot 999: no row of lot 1 was
    // added next to the old one.
    EXPECT_THROW(PreparaRelacaoNotas(25, {1}), Erro);
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Lote FROM TempRelacao"), (QList<QStringList>{{"999"}}));
}

TEST_F(AcoesBanco, RelacaoDeContasComContaSemHonorariosEDescricoesQueFaltam) {
    // Bill 7 has no fee line; bill 8 has all three kinds, and only its fee code has a description.
    conta("Ambu", 2023, 5, 7, false);
    conta("Ambu", 2023, 5, 8);
    bdPrestador.executa(
        "INSERT INTO TabHonorario (CdHonorario, DsHonorario) VALUES ('10101012', 'Consulta')");
    const ChaveContaPasta sete{2023, 5, 7};
    // Bill 7 listed twice still yields a single set of rows.
    PreparaRelacaoContas("ContaAmbulatorial", {sete, {2023, 5, 8}, sete});
    // TR 85 rows are fees, 86 expenses and 87 services; bill 7 still gets a TR 85 row, with Folha
    // "00", Sequencia 0 and empty dates, and the start dates split into month and day, e.g.
    // '2023-05-03' gives 5 and 3.
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT NroNota, TR, Folha, Sequencia, Mes, MesInicio, DiaInicio, "
                                         "DsHonorario, DsDespesa, Apr_Desc FROM TempRelacaoConta "
                                         "ORDER BY NroNota, TR"),
              (QList<QStringList>{{"7", "85", "00", "0", "05", "", "", "", "", ""},
                                  {"7", "86", "01", "1", "05", "5", "3", "", "", ""},
                                  {"7", "87", "01", "1", "05", "5", "4", "", "", ""},
                                  {"8", "85", "00", "1", "05", "5", "2", "Consulta", "", ""},
                                  {"8", "86", "01", "1", "05", "5", "3", "", "", ""},
                                  {"8", "87", "01", "1", "05", "5", "4", "", "", ""}}));
}

TEST_F(AcoesBanco, FormulasDaRelacaoSaoDadosComMascaraECodigos) {
    // The provider globals feed the first four formulas; the apostrophe and ampersand must come
    // out unchanged.
    lNumeroPrestador = 1234;
    sNomePrestador = "O'Neil & Filhos";
    sCGCPrestador = "12345678901";
    iTipoPrestador = 5;
    // Only TR 76 rows described 'HonMtMd' count: their values join with commas as "111,222", and
    // TR 77 has none, so its formula is empty.
    bdCustomiza.executa("INSERT INTO ConfigDados (TR, DescrDado, Valor) VALUES (76, 'HonMtMd', '111'), "
                        "(76, 'HonMtMd', '222'), (76, 'Outro', '333')");
    // The 11-digit number is shown with the CPF mask.
    const auto f = FormulasRelacao(*AcoesDaPasta("ContaHospitalar"));
    QStringList r;
    for (const auto& x : f)
        r << x.nome + "=" + x.valor;
    EXPECT_EQ(
        r, (QStringList{"CodPrestador=1234", "NomePrestador=O'Neil & Filhos", "CPFPrestador=123.456.789-01",
                        "TipoPrestador=5", "CodMatMed76=111,222", "CodMatMed77="}));
    // The consultation folder gets only the four provider formulas.
    EXPECT_EQ(FormulasRelacao(*AcoesDaPasta("ConsultaMedica")).size(), 4);
}

// 14 digits take the CNPJ mask and 11 the CPF mask; shorter numbers are padded with leading zeros,
// so 9 digits become "00345678901" and 13 become a CNPJ; empty stays empty.
TEST(AcoesPastaMascara, CpfOuCnpjPeloNumeroDeDigitos) {
    const QList<QPair<QString, QString>> casos = {
        {"11222333000181", "11.222.333/0001-81"}, {"12345678901", "123.456.789-01"},
        {"345678901", "003.456.789-01"}, // a CPF stored as a number loses its leading zeros
        {"1222333000181", "01.222.333/0001-81"},  {"", ""},
    };
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(MascaraCpfCnpj(entrada), esperado) << entrada.toStdString();
}

// ---------------------------------------------------------------------------------------
// Critique findings and the diskette

TEST(AcoesPastaCritica, OcorrenciasDosTiposDaPasta) {
    // With a TR value the folder's kinds decide (25 for consultation, 76 and 77 for hospital
    // bills) whatever the file; with a null TR the file's extension decides.
    const DefAcoesPasta& consulta = *AcoesDaPasta("ConsultaMedica");
    const DefAcoesPasta& hospital = *AcoesDaPasta("ContaHospitalar");
    EXPECT_TRUE(OcorrenciaDaPasta(consulta, 25, "x"));
    EXPECT_FALSE(OcorrenciaDaPasta(consulta, 35, "SMH12345.025"));
    EXPECT_TRUE(OcorrenciaDaPasta(consulta, QVariant(), "/x/SMH12345.025"));
    EXPECT_FALSE(OcorrenciaDaPasta(consulta, QVariant(), "/x/SMH12345.035"));
    EXPECT_TRUE(OcorrenciaDaPasta(hospital, 76, ""));
    EXPECT_TRUE(OcorrenciaDaPasta(hospital, 77, ""));
    EXPECT_FALSE(OcorrenciaDaPasta(hospital, 85, ""));
    EXPECT_EQ(TextoSemOcorrencias(hospital),
              "A última crítica não deixou ocorrências de arquivos de Conta Hospitalar.");
}

// Only the last three characters count, case aside, so "ARQ085" without a dot is accepted;
// critique markers are refused in any case, and 045 is no billing kind.
TEST(AcoesPastaDisquete, ArquivosDeFaturamentoAceitos) {
    const QList<QPair<QString, bool>> casos = {
        {"SMH12345.025", true},  {"smh.txt", true},       {"LISTA.TxT", true}, {"ARQ085", true},
        {"CRITICOK.035", false}, {"criticok.txt", false}, {"x.doc", false},    {"SMH.045", false},
    };
    for (const auto& [nome, aceito] : casos)
        EXPECT_EQ(ArquivoFaturamentoAceito(nome), aceito) << nome.toStdString();
}

TEST_F(AcoesBanco, DisqueteListaSoOsArquivosDeFaturamentoOuFalhaSemUnidade) {
    // A temporary folder named with the process id, so parallel test runs do not share it.
    const QString pasta =
        QDir::temp().filePath("disquete-" + QString::number(QCoreApplication::applicationPid()));
    // A subfolder named like a billing file must be skipped, since only files of the root count.
    QDir().mkpath(pasta + "/sub.025");
    for (const QString n : {"SMH12345.025", "CRITICOK.025", "notas.doc", "b.085"}) {
        QFile f(pasta + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Sorted first because the order is the file system's; only the two billing files remain.
    QStringList achados = ArquivosDisquete(pasta);
    achados.sort();
    EXPECT_EQ(achados, (QStringList{"SMH12345.025", "b.085"}));
    // With the folder gone, reading it raises error 71.
    QDir(pasta).removeRecursively();
    EXPECT_EQ(erroDe([&] { ArquivosDisquete(pasta); }), 71);
    // The failure text joins the number and the description after "Ocorreu o erro:".
    EXPECT_EQ(
        TextoFalhaDisquete(71, "Disco não está pronto"),
        "Ocorreu o erro:  71-Disco não está pronto. Este botão tenta abrir o Resumo diretamente a partir do "
        "drive de disquete a:\\. Se o seu arquivo não está neste drive chame o Resumo de Arquivo Externo a "
        "partir do menu Ferramentas.");
}

} // namespace
