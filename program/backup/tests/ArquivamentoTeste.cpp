/*
 * Tests how a period is archived and how an archive is restored. ArquivaPeriodo writes the chosen
 * records of the provider database to a text file under pasta() and then deletes them.
 * RestauraRegistros reads such a file back into the tables. The format helpers turn numbers, dates
 * and counters into the text of the file and of the message. Each fixture opens the seeded data in
 * SetUp before its test runs, and RestauraRegistrosTeste then removes the Tmp = 0 notes and
 * consultation lines, so that whatever it restores comes only from the file it writes. Tests take
 * a tabelas() snapshot before and after each step to show what was deleted or put back, and they
 * check that wsPadrao's transaction level is back at 0 after a failure.
 */
#include "plataforma/Texto.h"
#include "program/backup/Arquivamento.h"
#include "program/backup/FormatoArquivamento.h"
#include "program/backup/RestauraRegistros.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/tests/FusoHorario.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace zub::teste {
namespace {

// June 2019 is the period most tests archive. kNome is the name the first archive of that period
// gets in an empty folder; a second archive of the same dates gets " (2)" added to it.
const QDate kInicio(2019, 6, 1), kFim(2019, 6, 30);
const QString kNome = QStringLiteral("Arquivamento de 01-06-2019 à 30-06-2019.txt");

// Reg builds the bytes of one record from its fields, and the expected files are sums of these.
// The "linha cortada" case below shows the shape: fields joined by the byte 0x80 and the line
// closed by "\r\n".
constexpr auto Reg = LinhaArquivo;

// The fixture for archiving tests. It opens the seeded database, so June holds notes 45, 50 and 60
// and bills 123 and 7, and July holds the lot 46 and bill 124 that must stay.
class ArquivamentoTeste : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
    }
    // Lists only the files whose names begin with "Arquivamento", sorted by name, so support files
    // written into the same folder do not count.
    QStringList arquivosDaPasta() {
        QStringList l = QDir(pasta()).entryList({QStringLiteral("Arquivamento*")}, QDir::Files, QDir::Name);
        return l;
    }
};

// One archive of June is checked byte for byte. The test then checks what the database keeps, and
// that a restore returns the tables exactly to the snapshot taken before.
TEST_F(ArquivamentoTeste, ArquivaOMesNoFormatoEApagaSoOsRegistrosEscolhidos) {
    // The snapshot is compared twice: at the end it must differ (rows were deleted), and after the
    // restore it must be equal again.
    const auto antes = tabelas();
    const ResultadoArquivamento r = ArquivaPeriodo(kInicio, kFim, pasta());
    EXPECT_EQ(r.arquivo, pasta() + kNome);
    // The order the file must follow: the three note headers, then their lines by kind, then the
    // hospital bill followed by its fee, expense and service lines, and last the ambulatory bill
    // and its fee line. Numbers use a decimal comma ("10,25"), and flags are written as
    // "Verdadeiro"/"Falso". Dates are day numbers: where the field is a date and time it carries a
    // leading space, and " 43625" is 2019-06-09, six days after 43619 = 2019-06-03.
    const QByteArray esperado =
        Reg({"N25", "25", "2019", "6", "123", "45", "0", "0", "0", "Verdadeiro", "2019-07-01T10:00:00"}) +
        Reg({"N35", "35", "2019", "6", "7", "50", "10,25", "150,5", "43619", "Verdadeiro", ""}) +
        Reg({"N55", "55", "2019", "6", "8", "60", "12,34", "99", "0", "Verdadeiro", ""}) +
        Reg({"L25", "45", "1", "José da Silva", "1234567890123", "30", "Verdadeiro"}) +
        Reg({"L25", "45", "2", "Ana D'Ávila", "9876543210987", "1", "Falso"}) +
        Reg({"L35", "50", "1", "Paula Souza", "5556667778889", "1", "1234", "3", "40301", "2", "Falso",
             "laudo 1.pdf"}) +
        Reg({"L55", "60", "1", "Caio Prado", "4445556667778", "15", "10014", "1", "12,34", "", "Falso"}) +
        Reg({"L55", "60", "2", "Caio Prado", "4445556667778", "31", "10014", "1", "0", "11222333000181",
             "Verdadeiro"}) +
        Reg({"Hosp", "2019", "6", "123", "5", " 43625", "", "1234567890123", "Maria Silva", "1", "52123", "A",
             "4455", "J18", "Verdadeiro", "2019-06-10T08:30:00"}) +
        Reg({"HonHos", "2019", "6", "123", "1", " 43621", "00010014", "1", "1", "12345678901", "0", "1", "",
             "350,75"}) +
        Reg({"DesHos", "2019", "6", "123", "1", "1", " 43622", "00000701", "1", "2", "25,5", "0", "123",
             "45678", "0012", "12345678000190", "AMP", ""}) +
        Reg({"SerHos", "2019", "6", "123", "1", "1", " 43623", "00020001", "1", "1", "-3", "1", ""}) +
        Reg({"Ambu", "2019", "6", "7", "30", "", "", "3334445556667", "Beto Reis", "", "", "", "", "",
             "Verdadeiro", "", "#TNN"}) +
        Reg({"HonAmb", "2019", "6", "7", "1", " 43646", "00010073", "", "", "", "", "", "", "80"});
    // Both sides are percent-encoded before comparing, so a mismatch in the 0x80 separators, the
    // accents or the line ends shows up readably in the failure output. Spaces, commas, hyphens,
    // colons and apostrophes stay as they are.
    const QByteArray gravado = leArquivo(kNome);
    EXPECT_EQ(QString::fromLatin1(gravado.toPercentEncoding(" ,-:'")),
              QString::fromLatin1(esperado.toPercentEncoding(" ,-:'")));

    // The message is built from the counters alone, so it must agree with what the file holds.
    EXPECT_EQ(TextoEstatistica(r.contadores), EstatisticaJunho2019());

    // What stays: the note and the bill of July, and every report copy.
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Tmp, Lote FROM NotaDes ORDER BY Tmp, Lote"),
              (QList<QStringList>{{"0", "46"}, {"1", "45"}}));
    // The line of lot 46 stays with its July note. Lot 45's Tmp = 1 line is a report copy and is
    // left in place, while its Tmp = 0 lines went to the file.
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Tmp, Lote, Sequencia FROM NotaLan25 ORDER BY Tmp, Lote"),
              (QList<QStringList>{{"0", "46", "1"}, {"1", "45", "1"}}));
    // Bill 124 is of month 7 and stays. Bill 123 leaves only its Tmp = 1 report copy behind.
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Tmp, Mes, Numero FROM ContaHospitalar ORDER BY Tmp"),
              (QList<QStringList>{{"0", "7", "124"}, {"1", "6", "123"}}));
    // Only the report copy of the fee lines remains. Every Tmp = 0 fee line belonged to bill 123.
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Tmp FROM HonorariosHosp"), (QList<QStringList>{{"1"}}));
    // These tables held nothing but June rows with Tmp = 0, so archiving must leave them empty.
    for (const char* t :
         {"NotaLan35", "NotaLan55", "DespesasHosp", "ServicosHosp", "ContaAmbulatorial", "HonorariosAmbu"})
        EXPECT_TRUE(linhas(arquivoPrestador(), QStringLiteral("SELECT * FROM ") + t).isEmpty()) << t;
    EXPECT_NE(antes, tabelas());

    // The restore puts back every column, stamps and sent flags included.
    const ResultadoRestauraRegistros rr = RestauraRegistros(r.arquivo);
    // The restore reads the file just written, so any field the archive drops or reshapes would
    // show as a difference from the snapshot.
    EXPECT_EQ(rr.situacao, ResultadoRestauraRegistros::Restaurado);
    // 14 is the count of Reg records in the expected file: 3 note headers, 5 note lines, 2 bill
    // headers and 4 bill lines.
    EXPECT_EQ(rr.registros, 14);
    EXPECT_EQ(tabelas(), antes);

    // A second restore is refused at its first record and changes nothing.
    const ResultadoRestauraRegistros r2 = RestauraRegistros(r.arquivo);
    EXPECT_EQ(r2.situacao, ResultadoRestauraRegistros::Duplicado);
    EXPECT_EQ(r2.linhaFalha, 1);
    EXPECT_EQ(tabelas(), antes);
}

// A write that breaks partway must leave the database as it was, and must leave no .txt that could
// later be restored as if it were whole.
TEST_F(ArquivamentoTeste, UmaGravacaoQueFalhaNaoApagaNada) {
    const auto antes = tabelas();
    // A disk that fills up after 300 bytes, and a write that fails outright.
    for (const int limite : {300, 0}) {
        qint64 gravado = 0;
        // The hook replaces the low-level write the archiving uses, so the test can make it fall
        // short or fail without a real full disk.
        GanchosArquivamento g;
        // A worked case with limite 300: writes pass until the one that would cross 300 bytes.
        // That write gets only the part that fits and reports the short count, and the next call
        // finds no room left and fails with ENOSPC. With limite 0, the very first call fails with
        // EIO.
        g.escreve = [&](int fd, const char* d, size_t n) -> ssize_t {
            if (gravado + qint64(n) > limite) {
                const size_t parte = size_t(limite - gravado);
                if (parte > 0) {
                    gravado += ::write(fd, d, parte);
                    return ssize_t(parte);
                }
                errno = limite == 0 ? EIO : ENOSPC;
                return -1;
            }
            gravado += qint64(n);
            return ::write(fd, d, n);
        };
        try {
            // The hooks go in as the fourth argument, and the other arguments match the normal
            // June run.
            ArquivaPeriodo(kInicio, kFim, pasta(), g);
            FAIL() << "o arquivamento devia falhar";
        } catch (const Erro& e) {
            // The errno the hook sets decides the error: ENOSPC must be reported as DiscoCheio and
            // EIO as AcessoNegado.
            EXPECT_EQ(e.numero(), limite == 0 ? erros::AcessoNegado : erros::DiscoCheio);
        }
        // The snapshot is checked after each of the two failures, so neither a short write nor a
        // refused write may delete a row.
        EXPECT_EQ(tabelas(), antes);
    }
    // Nothing that could be taken for an archive.
    for (const QString& f : arquivosDaPasta())
        EXPECT_FALSE(f.endsWith(QLatin1String(".txt"))) << f.toStdString();
    // The transaction opened for the deletion must be closed again after the failure.
    EXPECT_EQ(wsPadrao.nivelTransacao(), 0);
}

TEST_F(ArquivamentoTeste, UmTextoQueOArquivoNaoGuardaRecusaOArquivamento) {
    // Three names the archive refuses: one with a euro sign, one with a line break inside, and one
    // with a CJK character.
    for (const QString& nome :
         {QStringLiteral("Rui \u20AC Lima"), QStringLiteral("Rui\r\nLima"), QStringLiteral("Rui \u4E2D")}) {
        // The same row of lot 45 is overwritten in each iteration and never restored, so each
        // iteration sees only its own name.
        bdPrestador.executa(
            QStringLiteral("UPDATE NotaLan25 SET Nome = ? WHERE Tmp = 0 AND Lote = 45 AND Sequencia = 2"),
            {nome});
        // The snapshot is taken after the update, so only the refused archiving is compared and it
        // must change nothing.
        const auto antes = tabelas();
        EXPECT_EQ(erroDe([&] { ArquivaPeriodo(kInicio, kFim, pasta()); }), erros::TipoIncompativel);
        EXPECT_EQ(tabelas(), antes);
    }
}

// Archives the same dates twice. The second file must get a new name and leave the first
// byte-identical.
TEST_F(ArquivamentoTeste, UmSegundoArquivamentoDasMesmasDatasNaoSobrescreveOPrimeiro) {
    const ResultadoArquivamento r1 = ArquivaPeriodo(kInicio, kFim, pasta());
    const QByteArray primeiro = leArquivo(kNome);
    // The restore puts June back, so the second run has records to archive again.
    ASSERT_EQ(RestauraRegistros(r1.arquivo).situacao, ResultadoRestauraRegistros::Restaurado);
    // Removing note 60's second line makes the second archive differ from the first and leaves
    // linhas55 at 1.
    bdPrestador.executa(QStringLiteral("DELETE FROM NotaLan55 WHERE Sequencia = 2"));
    const ResultadoArquivamento r2 = ArquivaPeriodo(kInicio, kFim, pasta());
    // The suffix " (2)" goes before the extension when a file of the same name already exists.
    EXPECT_EQ(r2.arquivo, pasta() + QStringLiteral("Arquivamento de 01-06-2019 à 30-06-2019 (2).txt"));
    EXPECT_EQ(leArquivo(kNome), primeiro);
    // The second file is read by its own name to prove it holds different bytes from the first.
    EXPECT_NE(leArquivo(QFileInfo(r2.arquivo).fileName()), primeiro);
    EXPECT_EQ(r2.contadores.linhas55, 1);
}

// January 2018 holds no record of the seed, so nothing is written, nothing is deleted and no
// transaction stays open.
TEST_F(ArquivamentoTeste, UmPeriodoSemRegistrosNaoDeixaArquivo) {
    const auto antes = tabelas();
    const ResultadoArquivamento r = ArquivaPeriodo(QDate(2018, 1, 1), QDate(2018, 1, 31), pasta());
    // An empty path in the result is how the caller learns that no file was made.
    EXPECT_TRUE(r.arquivo.isEmpty()) << r.arquivo.toStdString();
    EXPECT_EQ(TextoEstatistica(r.contadores), QStringLiteral("Nenhum registro foi excluído."));
    EXPECT_EQ(tabelas(), antes);
    EXPECT_TRUE(arquivosDaPasta().isEmpty()) << arquivosDaPasta().join(' ').toStdString();
    EXPECT_EQ(wsPadrao.nivelTransacao(), 0);
    // An empty archive (written by earlier versions) restores nothing and succeeds.
    gravaArquivo("vazio.txt", {});
    // A file with no bytes is read as zero records and reported as a success.
    EXPECT_EQ(RestauraRegistros(caminho("vazio.txt")).situacao, ResultadoRestauraRegistros::Restaurado);
    EXPECT_EQ(tabelas(), antes);
}

TEST_F(ArquivamentoTeste, UmDiaSoEscolheOsRegistrosDaquelaData) {
    // June 15: only note 60 (its first line); June 30: note 45 and the ambulatory bill.
    const ResultadoArquivamento r = ArquivaPeriodo(QDate(2019, 6, 15), QDate(2019, 6, 15), pasta());
    // On June 15 only note 60 matches, by its first line, which falls on that day.
    EXPECT_EQ(r.contadores.notas55, 1);
    EXPECT_EQ(r.contadores.linhas55, 2); // the line of the 31st goes with its note
    EXPECT_EQ(r.contadores.notas25 + r.contadores.notas35 + r.contadores.contasHos + r.contadores.contasAmb,
              0);
    // June 30 catches note 45 through its line of day 30, and bill 7, whose day is 30.
    const ResultadoArquivamento r2 = ArquivaPeriodo(QDate(2019, 6, 30), QDate(2019, 6, 30), pasta());
    EXPECT_EQ(r2.contadores.notas25, 1);
    EXPECT_EQ(r2.contadores.contasAmb, 1);
    EXPECT_EQ(r2.contadores.honAmb, 1);
    EXPECT_EQ(r2.contadores.contasHos, 0); // the hospital bill starts on the 5th
}

// The records a statistics message counts: the sum of its numbers (notes and their lines, bills
// and their lines).
int RegistrosDaMensagem(const QString& mensagem) {
    // Adds every run of digits in the message. For example, "3 Notas ... com 6 lançamentos" adds
    // 9. The header line has no digits, so it adds nothing.
    int n = 0;
    // Static, so the pattern is compiled once and reused by every call.
    static const QRegularExpression numero(QStringLiteral("\\d+"));
    for (auto it = numero.globalMatch(mensagem); it.hasNext();)
        n += it.next().captured().toInt();
    return n;
}

// A period that holds bills and no note: the bills are archived (a file with their records,
// the rows out of the database, back with a restore). The message counts every record removed,
// a bill without lines too, as many as the restore of the archive puts back.
TEST_F(ArquivamentoTeste, UmPeriodoSoDeContasEArquivado) {
    // linhas is the number of records the file must hold. It is also the sum the message must show
    // and the count the restore must put back.
    struct Caso {
        const char* nome;
        QStringList sql;
        int contasHos, contasAmb, linhas;
        const char* mensagem;
    };
    // Ambulatory bill 8 of May, day 20. It is paired below with one fee line and one service line.
    const QString ambu = QStringLiteral(
        "INSERT INTO ContaAmbulatorial (Tmp, Ano, Mes, Numero, Dia, Matricula, Nome, Transmitido) "
        "VALUES (0, 2019, 5, 8, 20, 3334445556667, 'Rita Lima', 1)");
    const QString honAmbu = QStringLiteral(
        "INSERT INTO HonorariosAmbu (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, CodigoHonorario, Valor) "
        "VALUES (0, 2019, 5, 8, 1, '2019-05-20', '00010073', 90)");
    const QString serAmbu = QStringLiteral(
        "INSERT INTO ServicosAmbu (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, CodigoServico, "
        "Valor) VALUES (0, 2019, 5, 8, 1, 1, '2019-05-21', '00020001', 12.5)");
    // Hospital bills 3 (day 2) and 4 (day 9). Only bill 3 gets a fee line in the cases that use
    // it.
    const QString hosp = QStringLiteral("INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, Nome, "
                                        "Transmitido) VALUES (0, 2019, 5, 3, 2, "
                                        "'Eva', 1)");
    const QString hosp2 = QStringLiteral("INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, Nome, "
                                         "Transmitido) VALUES (0, 2019, 5, 4, 9, "
                                         "'Ivo', 1)");
    const QString honHosp = QStringLiteral(
        "INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, CodigoHonorario, Valor) "
        "VALUES (0, 2019, 5, 3, 1, '2019-05-02', '00010014', 350)");
    // Each case seeds May from nothing. In the last case, 7 = 2 hospital bills + 1 hospital fee
    // line + 2 ambulatory bills + 1 ambulatory fee line + 1 ambulatory service line. Its
    // ambulatory bill 9 falls on day 31, the last day of May, so it is inside the period. The
    // expected messages show a line for every non-zero counter, each closed by "\r\n" except the
    // service line of the ambulatory bills.
    const QList<Caso> casos = {
        {"contas com linhas",
         {ambu, honAmbu, serAmbu},
         0,
         1,
         3,
         "Foram excluídos os seguintes registros: \r\r\n1 Contas Ambulatoriais\r\n"
         "1 Notas de Honorários Ambulatoriais\r\n1 Notas de Serviços Ambulatoriais"},
        {"só o cabeçalho de uma conta ambulatorial",
         {ambu},
         0,
         1,
         1,
         "Foram excluídos os seguintes registros: \r\r\n1 Contas Ambulatoriais\r\n"},
        {"só o cabeçalho de uma conta hospitalar",
         {hosp},
         1,
         0,
         1,
         "Foram excluídos os seguintes registros: \r\r\n1 Contas Hospitalares\r\n"},
        {"duas contas sem linhas",
         {hosp, hosp2},
         2,
         0,
         2,
         "Foram excluídos os seguintes registros: \r\r\n2 Contas Hospitalares\r\n"},
        {"contas com e sem linhas dos dois tipos",
         {ambu, honAmbu, serAmbu,
          "INSERT INTO ContaAmbulatorial (Tmp, Ano, Mes, Numero, Dia, Nome, Transmitido) VALUES (0, 2019, 5, "
          "9, 31, 'Ana', 1)",
          hosp, honHosp, hosp2},
         2,
         2,
         7,
         "Foram excluídos os seguintes registros: \r\r\n2 Contas Hospitalares\r\n"
         "1 Notas de Honorários Hospitalares\r\n2 Contas Ambulatoriais\r\n"
         "1 Notas de Honorários Ambulatoriais\r\n1 Notas de Serviços Ambulatoriais"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& q : c.sql)
            bdPrestador.executa(q);
        // The snapshot is taken after the case's inserts, so the later comparison shows that the
        // restore gives back exactly those rows.
        const auto antes = tabelas();
        const ResultadoArquivamento r = ArquivaPeriodo(QDate(2019, 5, 1), QDate(2019, 5, 31), pasta());
        ASSERT_FALSE(r.arquivo.isEmpty());
        // LinhasDoArquivo splits the archive into its records, one per line.
        EXPECT_EQ(LinhasDoArquivo(r.arquivo).size(), c.linhas);
        EXPECT_EQ(r.contadores.contasHos, c.contasHos);
        EXPECT_EQ(r.contadores.contasAmb, c.contasAmb);
        EXPECT_EQ(r.contadores.notas25 + r.contadores.notas35 + r.contadores.notas55, 0);
        const QString mensagem = TextoEstatistica(r.contadores);
        EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem));
        // The numbers in the message must add up to the records in the file. A bill with no lines
        // still counts as one record.
        EXPECT_EQ(RegistrosDaMensagem(mensagem), c.linhas);
        EXPECT_NE(tabelas(), antes);
        EXPECT_TRUE(linhas(arquivoPrestador(), "SELECT * FROM ContaAmbulatorial WHERE Mes = 5").isEmpty());
        EXPECT_TRUE(linhas(arquivoPrestador(), "SELECT * FROM ContaHospitalar WHERE Mes = 5").isEmpty());
        // The restore puts back as many records as the message said were removed.
        const ResultadoRestauraRegistros rr = RestauraRegistros(r.arquivo);
        EXPECT_EQ(rr.situacao, ResultadoRestauraRegistros::Restaurado);
        EXPECT_EQ(rr.registros, RegistrosDaMensagem(mensagem));
        EXPECT_EQ(tabelas(), antes);
        // The restore put May back, so the case's rows are removed here. Otherwise the next case
        // would start with them already present and archive them as well.
        for (const char* t :
             {"ContaAmbulatorial", "HonorariosAmbu", "ServicosAmbu", "ContaHospitalar", "HonorariosHosp"})
            bdPrestador.executa(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE Mes = 5"));
    }
}

// Only what was sent is archived, as the window says: a note or a bill goes when its header
// carries a sent flag (any value but 0: 1, or -1 and 2 as older databases may hold), whatever
// the flags of its lines; one never sent (0, or no value) stays whole in the database. The grid:
// every kind of note (with lines) and of bill (with lines and without) under every flag, in one
// period. The archive holds exactly the sent records, the message counts exactly them, and the
// restore puts back exactly them.
TEST_F(ArquivamentoTeste, SoONotasEContasTransmitidasSaoArquivadas) {
    // The flag as stored on the header, and whether such a header counts as sent.
    struct Sinal {
        const char* sql; // the header's flag as stored
        bool enviado;
    };
    // Five flags, three of them sent. NULL is written as SQL so that the column is left without a
    // value.
    const Sinal sinais[] = {{"1", true}, {"-1", true}, {"2", true}, {"0", false}, {"NULL", false}};
    struct Tipo {
        const char* nome;
        const char* tag;   // the header's record
        int tr;            // a note's type; 0 for a bill
        const char* conta; // a bill's kind ("Hosp", "Ambu")
        bool linhas;
    };
    // Seven kinds under five flags give 35 headers, numbered 501 to 535, one number for each pair
    // of kind and flag.
    const Tipo tipos[] = {{"consulta", "N25", 25, "", true},
                          {"atendimento complementar", "N35", 35, "", true},
                          {"pronto atendimento", "N55", 55, "", true},
                          {"conta hospitalar com linhas", "Hosp", 0, "Hosp", true},
                          {"conta hospitalar sem linhas", "Hosp", 0, "Hosp", false},
                          {"conta ambulatorial com linhas", "Ambu", 0, "Ambu", true},
                          {"conta ambulatorial sem linhas", "Ambu", 0, "Ambu", false}};
    // May 2019 (the seed is of June and July): each record numbered apart. Every record's
    // rows as the archive names them ("<tag>:<lot or number>"), and those of the sent ones.
    QSet<QString> todos, enviados;
    // numero serves both as a note's number and lot and as a bill's number, so each record's name
    // is unique within May.
    int numero = 500, semeados = 0;
    for (const Tipo& t : tipos)
        for (const Sinal& s : sinais) {
            ++numero;
            SCOPED_TRACE(QStringLiteral("%1, sinal %2").arg(t.nome, s.sql).toStdString());
            QStringList registros = {QStringLiteral("%1:%2").arg(t.tag).arg(numero)};
            const QString sinal = QString::fromLatin1(s.sql);
            // A note: its header carries the flag under test, with lot = number.
            if (t.tr != 0) {
                bdPrestador.executa(
                    QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, "
                                   "ValorTotal, Transmitido) VALUES (0, ?, 2019, 5, ?, ?, 10, ") +
                        sinal + QStringLiteral(")"),
                    {t.tr, numero, numero});
                // The lines say the opposite of their header: only the header counts.
                for (int seq : {1, 2}) {
                    // Each line's own flag is the opposite of whether its header counts as sent.
                    // If the archiving went by the lines, the sets would swap.
                    bdPrestador.executa(QStringLiteral("INSERT INTO NotaLan%1 (Tmp, Lote, Sequencia, Nome, "
                                                       "Matricula, Dia, Transmitido) VALUES (0, ?, ?, 'Ana', "
                                                       "1234567890123, ?, ?)")
                                            .arg(t.tr),
                                        {numero, seq, 9 + seq, s.enviado ? 0 : 1});
                    // Both lines of a note get the same name "L<tr>:<lot>". This is why the repeat
                    // check below exempts records starting with 'L'.
                    registros << QStringLiteral("L%1:%2").arg(t.tr).arg(numero);
                }
            } else {
                const QString tipo = QString::fromLatin1(t.conta);
                const QString sufixo =
                    tipo == QLatin1String("Hosp") ? QStringLiteral("Hos") : QStringLiteral("Amb");
                const QString tabela = tipo == QLatin1String("Hosp") ? QStringLiteral("ContaHospitalar")
                                                                     : QStringLiteral("ContaAmbulatorial");
                // A bill on May 12, carrying the flag under test on its header.
                bdPrestador.executa(
                    QStringLiteral("INSERT INTO ") + tabela +
                        QStringLiteral(" (Tmp, Ano, Mes, Numero, Dia, Nome, Transmitido) VALUES "
                                       "(0, 2019, 5, ?, 12, 'Rui', ") +
                        sinal + QStringLiteral(")"),
                    {numero});
                // A bill with lines gets one fee, one expense and one service line, all with the
                // bill's number.
                if (t.linhas) {
                    const QString fim =
                        tipo == QLatin1String("Hosp") ? QStringLiteral("Hosp") : QStringLiteral("Ambu");
                    bdPrestador.executa(
                        QStringLiteral("INSERT INTO Honorarios") + fim +
                            QStringLiteral(" (Tmp, Ano, Mes, Numero, Sequencia, CodigoHonorario, "
                                           "Valor) VALUES (0, 2019, 5, ?, 1, '00010014', 80)"),
                        {numero});
                    bdPrestador.executa(
                        QStringLiteral("INSERT INTO Despesas") + fim +
                            QStringLiteral(" (Tmp, Ano, Mes, Numero, Folha, Sequencia, "
                                           "CodigoDespesa, Valor) VALUES (0, 2019, 5, ?, 1, 1, "
                                           "'00000701', 25.5)"),
                        {numero});
                    bdPrestador.executa(
                        QStringLiteral("INSERT INTO Servicos") + fim +
                            QStringLiteral(" (Tmp, Ano, Mes, Numero, Folha, Sequencia, "
                                           "CodigoServico, Valor) VALUES (0, 2019, 5, ?, 1, 1, "
                                           "'00020001', 3)"),
                        {numero});
                    for (const QString& p :
                         {QStringLiteral("Hon"), QStringLiteral("Des"), QStringLiteral("Ser")})
                        registros << QStringLiteral("%1%2:%3").arg(p, sufixo).arg(numero);
                }
            }
            // Counts rows, not names. Each note adds 3, a bill with lines adds 4, and one without
            // adds 1, for 45 + 40 + 10 = 95 in all.
            semeados += int(registros.size());
            for (const QString& r : registros) {
                todos.insert(r);
                if (s.enviado)
                    enviados.insert(r);
            }
        }
    // A record named by its tag and its note's lot or its bill's number.
    const auto nomeDe = [](const QString& registro) {
        // Worked examples: a header Reg("N25", "25", "2019", "6", "123", "45", ...) gives "N25:45"
        // from field 5, its lot. A line "L25…45…" gives "L25:45" from field 1. "HonHos…2019…6…123"
        // gives "HonHos:123" from field 3.
        const QStringList c = DivideCampos(registro);
        const QString tag = c.value(0);
        return tag + QLatin1Char(':') +
               c.value(tag.startsWith(QLatin1Char('N'))   ? 5
                       : tag.startsWith(QLatin1Char('L')) ? 1
                                                          : 3);
    };
    // What the database holds of May (every number above 500; the seed's are below).
    const auto doBanco = [&] {
        // RegistrosDoBanco gives the database's rows in the shape of archive records, so they can
        // be named the same way as the lines of the file.
        QSet<QString> r;
        for (const QString& l : RegistrosDoBanco())
            if (nomeDe(l).section(QLatin1Char(':'), 1).toInt() > 500)
                r.insert(nomeDe(l));
        return r;
    };
    // Confirms that the grid is all in the database before archiving, so the later set differences
    // mean something.
    ASSERT_EQ(doBanco(), todos);
    // The June notes are counted, to show later that a May archive leaves them alone.
    const int junho = linhas(arquivoPrestador(), "SELECT * FROM NotaDes WHERE Mes = 6").size();

    const ResultadoArquivamento r = ArquivaPeriodo(QDate(2019, 5, 1), QDate(2019, 5, 31), pasta());
    ASSERT_FALSE(r.arquivo.isEmpty());
    QSet<QString> noArquivo;
    QStringList repetidos;
    // Each line of the archive is named, and any name other than a note line seen a second time is
    // recorded.
    for (const QString& l : LinhasDoArquivo(r.arquivo)) {
        // A note's two lines share their name; anything else comes once.
        if (noArquivo.contains(nomeDe(l)) && !l.startsWith(QLatin1Char('L')))
            repetidos << nomeDe(l);
        noArquivo.insert(nomeDe(l));
    }
    EXPECT_TRUE(repetidos.isEmpty()) << repetidos.join(' ').toStdString();
    // Exactly the sent records reach the file; any name of an unsent record here would show that a
    // 0 or NULL flag was taken as sent.
    EXPECT_EQ(noArquivo, enviados) << "o arquivo tem só o que foi transmitido";
    // The unsent records must remain whole: header and every line.
    EXPECT_EQ(doBanco(), todos - enviados) << "o que não foi transmitido fica inteiro no banco";
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT * FROM NotaDes WHERE Mes = 6").size(), junho);

    const QString mensagem = TextoEstatistica(r.contadores);
    EXPECT_EQ(mensagem, QStringLiteral("Foram excluídos os seguintes registros: \r\r\n"
                                       "3 Notas de Consultas Médicas com 6 lançamentos\r\n"
                                       "3 Notas de Pronto Atendimentos com 6 lançamentos\r\n"
                                       "3 Notas de Atendimentos Complementares com 6 lançamentos\r\n"
                                       "6 Contas Hospitalares\r\n"
                                       "3 Notas de Honorários Hospitalares\r\n"
                                       "3 Notas de Despesas Hospitalares\r\n"
                                       "3 Notas de Serviços Hospitalares\r\n"
                                       "6 Contas Ambulatoriais\r\n"
                                       "3 Notas de Honorários Ambulatoriais\r\n"
                                       "3 Notas de Despesas Ambulatoriais\r\n"
                                       "3 Notas de Serviços Ambulatoriais"));
    // Three sent flags per kind give 27 note records (3 + 6, for each of three kinds) and 15
    // records per bill kind, so the message's numbers add up to 57. That is the count of lines in
    // the file.
    EXPECT_EQ(RegistrosDaMensagem(mensagem), LinhasDoArquivo(r.arquivo).size());

    // The restore puts back what went, and nothing twice.
    const ResultadoRestauraRegistros rr = RestauraRegistros(r.arquivo);
    EXPECT_EQ(rr.situacao, ResultadoRestauraRegistros::Restaurado);
    // The restore must put back as many records as the message counted, no more and no fewer.
    EXPECT_EQ(rr.registros, RegistrosDaMensagem(mensagem));
    // After the restore the May set is whole again, so no sent record was lost or doubled.
    EXPECT_EQ(doBanco(), todos);

    // Once all is sent, a second run takes the rest.
    for (const char* t : {"NotaDes", "ContaHospitalar", "ContaAmbulatorial"})
        bdPrestador.executa(QStringLiteral("UPDATE ") + t +
                            QStringLiteral(" SET Transmitido = 1 WHERE Tmp = 0 AND Mes = 5"));
    // With every May header now flagged as sent, all records are archived in this second run.
    const ResultadoArquivamento r2 = ArquivaPeriodo(QDate(2019, 5, 1), QDate(2019, 5, 31), pasta());
    EXPECT_TRUE(doBanco().isEmpty());
    // Expects all 95 rows counted by semeados, note lines included, since the message counts rows
    // rather than names.
    EXPECT_EQ(RegistrosDaMensagem(TextoEstatistica(r2.contadores)), semeados)
        << TextoEstatistica(r2.contadores).toStdString();
}

// Dates and times that the local zone skips (in São Paulo, summer time began at the midnight of
// 4 November 2018) are archived as the database holds them and come back as they were: a day
// alone, a time within the skipped hour, and a change stamp within it.
TEST_F(ArquivamentoTeste, DataQueOFusoPulaEArquivadaEVoltaComoEra) {
    // fuso is held for the whole test, so the archive and the restore both run with
    // America/Sao_Paulo in force.
    const FusoHorario fuso("America/Sao_Paulo");
    // A date alone, on the day whose midnight the zone skips.
    bdPrestador.executa(QStringLiteral("UPDATE HonorariosHosp SET DataInicio = '2018-11-04' WHERE Tmp = 0"));
    bdPrestador.executa(
        QStringLiteral("UPDATE DespesasHosp SET DataInicio = '2018-11-04T00:30:00' WHERE Tmp = 0"));
    // The change stamp of note 45, also inside the skipped hour, stored as text.
    bdPrestador.executa(
        QStringLiteral("UPDATE NotaDes SET CtrDatAlt = '2018-11-04T00:15:00' WHERE Tmp = 0 AND Lote = 45"));
    const auto antes = tabelas();
    const ResultadoArquivamento r = ArquivaPeriodo(kInicio, kFim, pasta());
    ASSERT_EQ(r.arquivo, pasta() + kNome);
    const QStringList linhas = LinhasDoArquivo(r.arquivo);
    const auto comeca = [&](const char* inicio) {
        return std::count_if(linhas.cbegin(), linhas.cend(),
                             [&](const QString& l) { return l.startsWith(QString::fromUtf8(inicio)); });
    };
    // 43408 is 2018-11-04: 211 days before 43619 = 2019-06-03. The date is written as the database
    // holds it, without moving to the next valid hour.
    EXPECT_EQ(comeca("HonHos\u20AC2019\u20AC6\u20AC123\u20AC1\u20AC 43408\u20AC"), 1)
        << linhas.join('\n').toStdString();
    // The half hour adds 30 / 1440 = 0.0208333… of a day to the same day number.
    EXPECT_EQ(comeca("DesHos\u20AC2019\u20AC6\u20AC123\u20AC1\u20AC1\u20AC 43408.0208333333\u20AC"), 1);
    // The first line is note 45's header, and its stamp travels as the text stored, without
    // conversion.
    EXPECT_TRUE(linhas.value(0).endsWith(QStringLiteral("\u20AC2018-11-04T00:15:00")))
        << linhas.value(0).toStdString();
    // Both values must come back exactly as stored, even though they lie in the hour the zone
    // skips.
    EXPECT_EQ(RestauraRegistros(r.arquivo).situacao, ResultadoRestauraRegistros::Restaurado);
    EXPECT_EQ(tabelas(), antes);
}

// The fixture for restore tests. SetUp removes every Tmp = 0 note and consultation line, so each
// restored record meets an empty place and any duplicate comes from the file itself.
class RestauraRegistrosTeste : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
        bdPrestador.executa(QStringLiteral("DELETE FROM NotaDes WHERE Tmp = 0"));
        bdPrestador.executa(QStringLiteral("DELETE FROM NotaLan25 WHERE Tmp = 0"));
    }
    // Writes the given bytes to a.txt in the folder and restores that file.
    ResultadoRestauraRegistros restaura(const QByteArray& conteudo) {
        gravaArquivo("a.txt", conteudo);
        return RestauraRegistros(caminho("a.txt"));
    }
    // Counts only the Tmp = 0 notes, the ones a restore would add.
    int notas() {
        return bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM NotaDes WHERE Tmp = 0")).toInt();
    }
};

TEST_F(RestauraRegistrosTeste, ArquivosEstragadosSaoRecusadosSemNadaGravar) {
    // A note header with nine fields. Appended twice, it makes the duplicate case.
    const QByteArray n25 = Reg({"N25", "25", "2019", "6", "123", "45", "0", "0", "0"});
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        ResultadoRestauraRegistros::Situacao situacao;
        int linha;
    };
    // Each case names the line where reading must stop: a first line that is no record, a
    // lowercase tag, "x" where a number goes, a decimal point instead of a comma, a line cut to
    // three fields, a line with two fields too many, and a record repeated in the same file.
    const QList<Caso> casos = {
        {"primeira linha sem registro", "qualquer texto\r\n" + n25, ResultadoRestauraRegistros::Corrompido,
         1},
        {"etiqueta em minúsculas", Reg({"n25", "25", "2019", "6", "1", "9", "0", "0", "0"}),
         ResultadoRestauraRegistros::Corrompido, 1},
        {"número que não converte", n25 + Reg({"L25", "45", "x", "A", "1", "1", "Falso"}),
         ResultadoRestauraRegistros::Corrompido, 2},
        {"número com ponto", Reg({"N25", "25", "2019", "6", "1", "9", "1.5", "0", "0"}),
         ResultadoRestauraRegistros::Corrompido, 1},
        {"linha cortada",
         n25 + QByteArray("L25\x80"
                          "45\x80"
                          "1\r\n"),
         ResultadoRestauraRegistros::Corrompido, 2},
        {"campos a mais", Reg({"L25", "45", "1", "A", "1", "1", "Falso", "x", "y"}),
         ResultadoRestauraRegistros::Corrompido, 1},
        {"registro repetido", n25 + n25, ResultadoRestauraRegistros::Duplicado, 2},
    };
    for (const Caso& c : casos) {
        const ResultadoRestauraRegistros r = restaura(c.conteudo);
        EXPECT_EQ(r.situacao, c.situacao) << c.nome;
        EXPECT_EQ(r.linhaFalha, c.linha) << c.nome;
        EXPECT_EQ(notas(), 0) << c.nome;
        EXPECT_EQ(wsPadrao.nivelTransacao(), 0) << c.nome;
    }
}

TEST_F(RestauraRegistrosTeste, LinhasDesconhecidasDepoisDeUmRegistroSaoPuladasEContadas) {
    // After the header, the extra "\r\n" adds an empty line and "XYZ…1" adds a line with an
    // unknown tag. These are the two lines counted as unknown and skipped, while the L25 line that
    // follows is still read.
    const ResultadoRestauraRegistros r =
        restaura(Reg({"N25", "25", "2019", "6", "123", "45", "0", "0", "0"}) +
                 "\r\nXYZ\x80"
                 "1\r\n" +
                 Reg({"L25", "45", "1", "Ana", "0012", "3", "Sim"}));
    EXPECT_EQ(r.situacao, ResultadoRestauraRegistros::Restaurado);
    EXPECT_EQ(r.registros, 2);
    EXPECT_EQ(r.desconhecidas, 2);
    // A file of the first layout: no sent flag (the default) and "0" as no test date; any
    // word but "Falso" is true.
    EXPECT_EQ(linhas(arquivoPrestador(),
                     "SELECT Transmitido, DataTeste IS NULL, CtrDatAlt IS NULL FROM NotaDes WHERE Tmp = 0"),
              (QList<QStringList>{{"0", "1", "1"}}));
    // "0012" is read as the number 12, and "Sim" counts as true because only "Falso" is false.
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Transmitido, Matricula FROM NotaLan25 WHERE Tmp = 0"),
              (QList<QStringList>{{"1", "12.0"}}));
}

TEST_F(RestauraRegistrosTeste, DespesaDoPrimeiroLeiauteLeSemCGCNemUnidade) {
    // DespesasHosp is emptied first, so the restored row is the only one in the table.
    bdPrestador.executa(QStringLiteral("DELETE FROM DespesasHosp"));
    // A 16-field expense record, without the CGCCPF and unidadeMedida fields that the June archive
    // writes. " 43622" is 2019-06-06, three days after 43619, and the empty Urgencia field is read
    // as no value.
    const ResultadoRestauraRegistros r =
        restaura(Reg({"DesHos", "2019", "6", "123", "1", "1", " 43622", "00000701", "1", "2", "25,5", "",
                      "123", "45678", "0012", ""}));
    EXPECT_EQ(r.situacao, ResultadoRestauraRegistros::Restaurado);
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT DataInicio, CodigoDespesa, Valor, Urgencia IS NULL, CGCCPF "
                                         "IS NULL, unidadeMedida IS NULL "
                                         "FROM DespesasHosp"),
              (QList<QStringList>{{"2019-06-06", "00000701", "25.5", "1", "1", "1"}}));
}

// Numbers must go out with a decimal comma and come back to the same double. Whole numbers have no
// decimal part, and 13 digits are written in full without an exponent.
TEST(FormatoArquivamento, NumerosEDatasNaFormaFixa) {
    struct Caso {
        double v;
        const char* texto;
    };
    for (const Caso& c : {Caso{150.5, "150,5"}, Caso{150, "150"}, Caso{-3.25, "-3,25"}, Caso{0, "0"},
                          Caso{1234567890123.0, "1234567890123"}, Caso{0.1, "0,1"}}) {
        EXPECT_EQ(TextoNumero(c.v), QString::fromLatin1(c.texto));
        EXPECT_DOUBLE_EQ(LeNumero(QString::fromLatin1(c.texto)), c.v);
    }
    // Each of these inputs must throw rather than give a value: empty, a point as separator, a
    // comma without digits on one side, an exponent, a leading space, a doubled sign, or two
    // commas.
    for (const char* ruim : {"", "1.5", "1,", ",5", "1e3", " 1", "--1", "1,2,3"})
        EXPECT_THROW(LeNumero(QString::fromLatin1(ruim)), Erro) << ruim;
    // Day 1 is 1899-12-31, so 43619 lands on 2019-06-03.
    EXPECT_EQ(NumeroDia(QDate(1899, 12, 31)), 1);
    EXPECT_EQ(DataDoNumero(43619), QDate(2019, 6, 3));
    // The file name takes both dates in day-month-year order.
    EXPECT_EQ(NomeArquivoArquivamento(QDate(2019, 1, 1), QDate(2019, 1, 31)),
              QStringLiteral("Arquivamento de 01-01-2019 à 31-01-2019.txt"));
    // The list-text rule: commas when the line has no 0x80.
    EXPECT_EQ(DivideCampos(QStringLiteral("N25,25,2019")), (QStringList{"N25", "25", "2019"}));
}

// Checks the message text against chosen counter values, without touching any database.
TEST(FormatoArquivamento, EstatisticaPorContador) {
    ContadoresArquivamento c;
    c.notas35 = 2;
    c.linhas35 = 5;
    c.serAmb = 3;
    // Only non-zero counters give a line. The note line carries its number of lines, and the
    // service line of ambulatory bills ends without "\r\n".
    EXPECT_EQ(TextoEstatistica(c),
              QStringLiteral("Foram excluídos os seguintes registros: \r\r\n"
                             "2 Notas de Atendimentos Complementares com 5 lançamentos\r\n"
                             "3 Notas de Serviços Ambulatoriais"));
    // All counters at zero give the message used when nothing was deleted.
    EXPECT_EQ(TextoEstatistica({}), QStringLiteral("Nenhum registro foi excluído."));
    // Each counter alone gives its line, a bill without lines included.
    struct LinhaDoContador {
        int ContadoresArquivamento::*contador;
        const char* texto;
    };
    // A note counter alone still writes " com 0 lançamentos". Each line ends with "\r\n" except
    // the last one of the list.
    for (const LinhaDoContador& l :
         {LinhaDoContador{&ContadoresArquivamento::notas25,
                          "3 Notas de Consultas Médicas com 0 lançamentos\r\n"},
          LinhaDoContador{&ContadoresArquivamento::notas55,
                          "3 Notas de Pronto Atendimentos com 0 lançamentos\r\n"},
          LinhaDoContador{&ContadoresArquivamento::notas35,
                          "3 Notas de Atendimentos Complementares com 0 lançamentos\r\n"},
          LinhaDoContador{&ContadoresArquivamento::contasHos, "3 Contas Hospitalares\r\n"},
          LinhaDoContador{&ContadoresArquivamento::honHos, "3 Notas de Honorários Hospitalares\r\n"},
          LinhaDoContador{&ContadoresArquivamento::desHos, "3 Notas de Despesas Hospitalares\r\n"},
          LinhaDoContador{&ContadoresArquivamento::serHos, "3 Notas de Serviços Hospitalares\r\n"},
          LinhaDoContador{&ContadoresArquivamento::contasAmb, "3 Contas Ambulatoriais\r\n"},
          LinhaDoContador{&ContadoresArquivamento::honAmb, "3 Notas de Honorários Ambulatoriais\r\n"},
          LinhaDoContador{&ContadoresArquivamento::desAmb, "3 Notas de Despesas Ambulatoriais\r\n"},
          LinhaDoContador{&ContadoresArquivamento::serAmb, "3 Notas de Serviços Ambulatoriais"}}) {
        ContadoresArquivamento so;
        // The member pointer sets only the counter of this entry, leaving the others at their
        // default.
        so.*l.contador = 3;
        EXPECT_EQ(TextoEstatistica(so), QStringLiteral("Foram excluídos os seguintes registros: \r\r\n") +
                                            QString::fromUtf8(l.texto));
    }
    ContadoresArquivamento grande;
    // 40000 must be written in full, so the counters cannot be held in 16 bits.
    grande.desHos = 40000; // beyond a 16-bit counter
    EXPECT_EQ(TextoEstatistica(grande),
              QStringLiteral(
                  "Foram excluídos os seguintes registros: \r\r\n40000 Notas de Despesas Hospitalares\r\n"));
}

} // namespace
} // namespace zub::teste
